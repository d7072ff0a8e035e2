#pragma once
// Threads that run resources' Prepare ahead of their loads. Resources are handed over
// in batches, and each is taken, in order, by the first thread free. The threads are
// made by Start and wait for the first batch; once the queue has run dry they leave, so
// that the memory they allocated from goes to the threads made after them, and a later
// batch brings them back. They hold the pool's shared part, never the pool, so a pool
// given up on while a Prepare still runs is left safely by its last thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/object/Ref.h"
#include "core/resources/Resource.h"
#include "os/kernel32/Handle.h"

class PreparingPool {
 public:
  PreparingPool();
  ~PreparingPool();
  PreparingPool(const PreparingPool&) = delete;
  PreparingPool& operator=(const PreparingPool&) = delete;

  // Makes up to `threads` threads; fewer when no more can be made, none once stopped.
  void Start(size_t threads);
  // Queues the resources, in their order, behind those queued before, and makes the
  // threads again when they have left. Before Start they wait for it; after Stop they
  // are dropped.
  void Add(std::vector<Ref<Resource>> resources);
  // Prepares the queued resources that no thread has begun, one after another on the
  // calling thread, until none is left or `deadline` has passed: a caller about to wait
  // for them gets them sooner than from threads that are slow to wake.
  void PrepareQueuedHere(std::chrono::steady_clock::time_point deadline);
  // Stops the threads after the resource each is on, and waits up to `milliseconds` in
  // all for them to end. Resources still queued are not prepared.
  void Stop(uint32_t milliseconds);

 private:
  struct Shared;
  static uint32_t ThreadMain(void* parameter);
  // Under threadsMutex_.
  void MakeThreads(size_t threads);

  std::shared_ptr<Shared> shared_;
  std::mutex threadsMutex_;
  std::vector<HANDLE> threads_;
  size_t wanted_ = 0;
};

// Orders the resources by the length of their files (StoredFileLength), the largest
// first; those of the same length keep their order.
void SortLargestFirst(std::vector<Ref<Resource>>& resources);
