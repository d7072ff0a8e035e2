#include "core/resources/PreparingPool.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <utility>

#include "core/storage/ReadFileBytes.h"
#include "os/kernel32/Thread.h"

namespace {

void PrepareQuietly(Resource* resource) {
  // A resource whose preparation failed (out of memory on the way) is loaded in full
  // by the loader instead.
  try {
    resource->Prepare();
  } catch (...) {
  }
}

}  // namespace

struct PreparingPool::Shared {
  std::mutex mutex;
  std::condition_variable work;
  std::deque<Ref<Resource>> queue;
  bool stopped = false;
  // Threads made and not yet left.
  size_t live = 0;

  // The next resource to prepare; null once the pool is stopped, or once the queue has
  // run dry after the thread has `served`: then the thread leaves.
  Ref<Resource> Take(bool served) {
    std::unique_lock<std::mutex> lock(mutex);
    work.wait(lock, [&] { return stopped || !queue.empty() || served; });
    Ref<Resource> next = PopLocked();
    if (!next) --live;
    return next;
  }

  // The next resource to prepare, or null when there is none at the moment.
  Ref<Resource> TakeIfAny() {
    std::lock_guard<std::mutex> lock(mutex);
    return PopLocked();
  }

  // Under the mutex: the queue's first resource, or null when stopped or empty.
  Ref<Resource> PopLocked() {
    if (stopped || queue.empty()) return Ref<Resource>();
    Ref<Resource> next = std::move(queue.front());
    queue.pop_front();
    return next;
  }

  void StopAll() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      stopped = true;
      queue.clear();
    }
    work.notify_all();
  }
};

PreparingPool::PreparingPool() : shared_(std::make_shared<Shared>()) {}

PreparingPool::~PreparingPool() {
  shared_->StopAll();
  // Threads still preparing run on by themselves: they hold what they use.
  for (HANDLE thread : threads_) CloseHandle(thread);
}

void PreparingPool::Start(size_t threads) {
  std::lock_guard<std::mutex> lock(threadsMutex_);
  wanted_ = threads;
  MakeThreads(threads);
}

void PreparingPool::MakeThreads(size_t threads) {
  for (size_t i = 0; i < threads; ++i) {
    {
      std::lock_guard<std::mutex> counting(shared_->mutex);
      if (shared_->stopped) return;
      ++shared_->live;
    }
    auto* parameter = new std::shared_ptr<Shared>(shared_);
    HANDLE thread = CreateThread(&PreparingPool::ThreadMain, parameter);
    if (thread == nullptr) {
      delete parameter;
      std::lock_guard<std::mutex> counting(shared_->mutex);
      --shared_->live;
      return;
    }
    threads_.push_back(thread);
  }
}

void PreparingPool::Add(std::vector<Ref<Resource>> resources) {
  bool noThread = false;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    if (shared_->stopped) return;
    for (Ref<Resource>& resource : resources) shared_->queue.push_back(std::move(resource));
    noThread = shared_->live == 0;
  }
  shared_->work.notify_all();
  if (!noThread) return;
  // The threads left when their last batch was done: a new one brings them back.
  std::lock_guard<std::mutex> lock(threadsMutex_);
  MakeThreads(wanted_);
}

void PreparingPool::Stop(uint32_t milliseconds) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  shared_->StopAll();
  std::lock_guard<std::mutex> lock(threadsMutex_);
  for (HANDLE thread : threads_) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    WaitForSingleObject(thread, left > 0 ? static_cast<uint32_t>(left) : 0);
    CloseHandle(thread);
  }
  threads_.clear();
}

void PreparingPool::PrepareQueuedHere(std::chrono::steady_clock::time_point deadline) {
  while (std::chrono::steady_clock::now() < deadline) {
    Ref<Resource> resource = shared_->TakeIfAny();
    if (!resource) return;
    PrepareQuietly(resource.get());
  }
}

uint32_t PreparingPool::ThreadMain(void* parameter) {
  auto* handed = static_cast<std::shared_ptr<Shared>*>(parameter);
  const std::shared_ptr<Shared> shared = std::move(*handed);
  delete handed;
  bool served = false;
  while (Ref<Resource> resource = shared->Take(served)) {
    PrepareQuietly(resource.get());
    served = true;
  }
  return 0;
}

void SortLargestFirst(std::vector<Ref<Resource>>& resources) {
  std::vector<std::pair<uint64_t, Ref<Resource>>> sized;
  for (Ref<Resource>& resource : resources) {
    const uint64_t length = StoredFileLength(resource->File(), resource->GetStorageMode());
    sized.emplace_back(length, std::move(resource));
  }
  std::stable_sort(sized.begin(), sized.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  resources.clear();
  for (auto& entry : sized) resources.push_back(std::move(entry.second));
}
