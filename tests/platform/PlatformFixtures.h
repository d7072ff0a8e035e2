#pragma once
// Shared pieces of the platform tests: a host window, a host interface answering from a
// map, a presenter that keeps the frames shown, and a surface factory that can refuse.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "os/ddraw/DirectDraw.h"
#include "platform/DisplaySurfaces.h"
#include "platform/HostInterface.h"

class FakeHost final : public HostInterface {
 public:
  int32_t CallHost(const char* function, const char* argument) override;
  int32_t GetParameter(const char* name, std::string& buffer) override;

  std::map<std::string, std::string> parameters;
  // Added to the length the host reports, as a host that counts the NUL would.
  int32_t reportExtra = 0;
  std::vector<std::pair<std::string, std::string>> Calls();
  std::vector<size_t> bufferSizes;

 private:
  std::mutex mutex_;
  std::vector<std::pair<std::string, std::string>> calls_;
};

// Keeps the first pixel word and size of every frame shown.
class FramePresenter final : public DirectDrawPresenter {
 public:
  void PresentFrame(const DirectDrawFrame& frame) override;
  int Count();
  uint32_t LastFirstPixel();
  DirectDrawFrame Last();

 private:
  std::mutex mutex_;
  int count_ = 0;
  uint32_t lastFirstPixel_ = 0;
  DirectDrawFrame last_;
};

// Wraps surfaces unless told to refuse the next ones.
class RefusingSurfaceFactory final : public DisplaySurfaceFactory {
 public:
  DisplaySurface* WrapSurface16(IDirectDrawSurface7* surface) override;
  DisplaySurface* WrapSurface32(IDirectDrawSurface7* surface) override;
  DisplayCanvas* CreateCanvas(DisplaySurface* surface) override;

  int refuseWraps = 0;
  bool refuseCanvas = false;
  std::vector<int> wrappedDepths;
};

// Resets every stand-in the display uses and gives each test a host window of 640 x 480
// at (50, 60), the process's window cleared, a presenter and the refusing factory.
class DisplayTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  HWND hostWindow = nullptr;
  FramePresenter presenter;
  RefusingSurfaceFactory factory;
};

// The first 32-bit pixel word of a DirectDraw surface's memory.
uint32_t& FirstPixel(IDirectDrawSurface7* surface);
