#pragma once
// The game's millisecond clock set by the test for the scope of the object.

#include <atomic>
#include <cstdint>

#include "os/winmm/Timer.h"

class ClockForTest {
 public:
  explicit ClockForTest(uint32_t start) : now_(start) {
    SetTimeSourceForTesting([this] { return now_.load(); });
  }
  ~ClockForTest() { SetTimeSourceForTesting(nullptr); }
  ClockForTest(const ClockForTest&) = delete;
  ClockForTest& operator=(const ClockForTest&) = delete;

  void Set(uint32_t ms) { now_ = ms; }
  void Advance(uint32_t ms) { now_ += ms; }

 private:
  std::atomic<uint32_t> now_;
};
