#pragma once
// Threads that run resources' Prepare ahead of their loads. Resources are handed over
// in batches, and each is taken, in order, by the first thread free. The threads are
// made by Start and wait for batches until Stop. They hold the
// pool's shared part, never the pool, so a pool given up on while a Prepare still runs
// is left safely by its last thread.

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
  // Queues the resources, in their order, behind those queued before. Without threads
  // they wait for Start; after Stop they are dropped.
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

  std::shared_ptr<Shared> shared_;
  std::mutex threadsMutex_;
  std::vector<HANDLE> threads_;
};

// Orders the resources by the length of their files (StoredFileLength), the largest
// first; those of the same length keep their order.
void SortLargestFirst(std::vector<Ref<Resource>>& resources);
