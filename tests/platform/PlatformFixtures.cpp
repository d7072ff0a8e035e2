#include "tests/platform/PlatformFixtures.h"

#include <algorithm>
#include <cstring>

#include "os/ddraw/DirectDrawScript.h"
#include "os/kernel32/FailureInjection.h"
#include "os/user32/FailureInjection.h"
#include "os/user32/MessageBox.h"
#include "os/user32/MessageQueue.h"
#include "os/user32/Window.h"
#include "platform/GameWindow.h"
#include "platform/WindowScenes.h"

namespace {

LRESULT HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int32_t FakeHost::CallHost(const char* function, const char* argument) {
  std::lock_guard<std::mutex> lock(mutex_);
  calls_.emplace_back(function, argument);
  return 1;
}

int32_t FakeHost::GetParameter(const char* name, std::string& buffer) {
  bufferSizes.push_back(buffer.size());
  auto found = parameters.find(name);
  if (found == parameters.end()) return 0;
  std::memcpy(buffer.data(), found->second.data(), std::min(buffer.size(), found->second.size()));
  return static_cast<int32_t>(found->second.size()) + reportExtra;
}

std::vector<std::pair<std::string, std::string>> FakeHost::Calls() {
  std::lock_guard<std::mutex> lock(mutex_);
  return calls_;
}

void FramePresenter::PresentFrame(const DirectDrawFrame& frame) {
  std::lock_guard<std::mutex> lock(mutex_);
  ++count_;
  std::memcpy(&lastFirstPixel_, frame.pixels, frame.bitsPerPixel / 8);
  last_ = frame;
  last_.pixels = nullptr;
}

int FramePresenter::Count() {
  std::lock_guard<std::mutex> lock(mutex_);
  return count_;
}

uint32_t FramePresenter::LastFirstPixel() {
  std::lock_guard<std::mutex> lock(mutex_);
  return lastFirstPixel_;
}

DirectDrawFrame FramePresenter::Last() {
  std::lock_guard<std::mutex> lock(mutex_);
  return last_;
}

DisplaySurface* RefusingSurfaceFactory::WrapSurface16(IDirectDrawSurface7* surface) {
  wrappedDepths.push_back(16);
  if (refuseWraps > 0 && refuseWraps--) return nullptr;
  return BuiltInDisplaySurfaceFactory().WrapSurface16(surface);
}

DisplaySurface* RefusingSurfaceFactory::WrapSurface32(IDirectDrawSurface7* surface) {
  wrappedDepths.push_back(32);
  if (refuseWraps > 0 && refuseWraps--) return nullptr;
  return BuiltInDisplaySurfaceFactory().WrapSurface32(surface);
}

DisplayCanvas* RefusingSurfaceFactory::CreateCanvas(DisplaySurface* surface) {
  return refuseCanvas ? nullptr : BuiltInDisplaySurfaceFactory().CreateCanvas(surface);
}

void DisplayTest::SetUp() {
  ResetDirectDrawScript();
  ResetMessageBoxes();
  ResetUser32FailuresForTesting();
  ResetKernel32FailuresForTesting();
  ClearMessageQueueForTesting();
  SetDirectDrawDesktopDepth(32);
  SetScreenSize(1024, 768);
  SetDirectDrawPresenter(&presenter);
  SetDisplaySurfaceFactory(&factory);
  ReleaseGameWindow();
  WNDCLASSA record;
  record.lpfnWndProc = &HostProc;
  record.lpszClassName = "PlatformTestHost";
  RegisterClassA(&record);
  hostWindow = CreateWindowExA(0, "PlatformTestHost", "", 0, 50, 60, 640, 480, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(hostWindow, nullptr);
}

void DisplayTest::TearDown() {
  if (GameWindow* window = TheGameWindow()) window->Shutdown();
  ReleaseGameWindow();
  RegisterWindowScenes(nullptr);
  DestroyWindow(hostWindow);
  UnregisterClassA("PlatformTestHost", nullptr);
  SetDisplaySurfaceFactory(nullptr);
  SetDirectDrawPresenter(nullptr);
  SetDirectDrawDesktopDepth(32);
  ResetDirectDrawScript();
  ResetMessageBoxes();
  ResetUser32FailuresForTesting();
  ResetKernel32FailuresForTesting();
  ClearMessageQueueForTesting();
}

uint32_t& FirstPixel(IDirectDrawSurface7* surface) {
  return *reinterpret_cast<uint32_t*>(surface->Memory());
}
