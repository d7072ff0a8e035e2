#pragma once
// What a resource's load makes, made once: either ahead of the load by Resource::Prepare
// (possibly on another thread) or by the load itself. The maker runs under the holder's
// mutex, so a load that comes while a preparation is at work waits for its result
// instead of making it a second time.

#include <mutex>
#include <utility>

template <class T>
class PreparedResult {
 public:
  // Makes the result unless one is ready or a load has taken one since the last Reset.
  template <class Make>
  void Prepare(Make make) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::kNone) return;
    value_ = make();
    state_ = State::kReady;
  }

  // The prepared result, or one made now; Prepare does nothing after this until Reset.
  template <class Make>
  T Take(Make make) {
    std::lock_guard<std::mutex> lock(mutex_);
    T value = state_ == State::kReady ? std::move(value_) : make();
    value_ = T();
    state_ = State::kTaken;
    return value;
  }

  // Drops a result not yet taken; the next load may be prepared again.
  void Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    value_ = T();
    state_ = State::kNone;
  }

 private:
  enum class State { kNone, kReady, kTaken };

  std::mutex mutex_;
  T value_{};
  State state_ = State::kNone;
};
