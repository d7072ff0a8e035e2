// The display operations of the window: DirectDraw set-up in a window or in full screen,
// the surfaces and their wrappers, presenting and tearing down.

#include <atomic>

#include "os/kernel32/Sleep.h"
#include "os/user32/MessageBox.h"
#include "os/user32/MessageQueue.h"
#include "platform/GameWindow.h"
#include "platform/HostGameExports.h"

namespace {

// Set after a first failed standalone display, so that the other mode is tried once.
std::atomic<bool> g_displayRetry{false};

// Nulls the caller's own pointer as well as giving up its reference, so a second call does nothing
// and PresentFrame can test for a missing surface.
template <class T>
void ReleaseInto(T*& object) {
  if (object != nullptr) object->Release();
  object = nullptr;
}

// Only the caps are marked as given: a primary surface takes its size and pixel format from the
// current display mode.
DDSURFACEDESC2 DescribePrimary(uint32_t caps) {
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = caps;
  return desc;
}

// The two failures that the surface set-up answers by asking for system memory instead.
bool IsVideoShortage(HRESULT result) {
  return result == DDERR_NODIRECTDRAWHW || result == DDERR_OUTOFVIDEOMEMORY;
}

}  // namespace

HRESULT GameWindow::InitDirectDraw() {
  IDirectDraw* first = nullptr;
  HRESULT result = DirectDrawCreate(nullptr, &first, nullptr);
  if (FAILED(result)) return result;
  void* object = nullptr;
  result = first->QueryInterface(IID_IDirectDraw7, &object);
  // The query hands out a reference of its own, so the old interface is released whether or not it
  // succeeded.
  first->Release();
  if (FAILED(result)) return result;
  ReleaseInto(directDraw_);
  directDraw_ = static_cast<IDirectDraw7*>(object);

  DDSURFACEDESC2 mode;
  result = directDraw_->GetDisplayMode(&mode);
  if (FAILED(result)) return result;
  // Whole bytes per pixel: 16 bits give 2 and 32 give 4, the two depths WrapSurface accepts, while
  // 24 bits give 3 and count as unusable.
  int32_t desktopBytes = static_cast<int32_t>(mode.ddpfPixelFormat.dwRGBBitCount / 8);
  const bool usableDesktop = desktopBytes == 2 || desktopBytes == 4;

  if (IsFullScreen()) {
    // Full screen sets a mode of its own, so the desktop's depth need not stop it. On a 24-bit
    // desktop any preference is overwritten with 2 and the game runs in 16 bits.
    if (!usableDesktop) {
      preferredBytesPerPixel_ = 2;
      modeSwitchAllowed_ = false;
      desktopBytes = 2;
    }
    // 0 stands for no preference and 3 has no wrapper, so both give way to the desktop's depth.
    bool preferred = preferredBytesPerPixel_ != 0 && preferredBytesPerPixel_ != 3;
    bytesPerPixel_ = preferred ? preferredBytesPerPixel_ : desktopBytes;
    return SetUpFullScreen();
  }
  if (usableDesktop) {
    bytesPerPixel_ = desktopBytes;
    return SetUpWindowed();
  }
  // A desktop of a depth a window cannot show. The host's window cannot go full screen,
  // and a standalone window tries its own full-screen window once: should that fall back
  // to a window again, the set-up would only come back here.
  if (IsPlugin() || windowedDepthRetried_) return E_FAIL;
  windowedDepthRetried_ = true;
  recreating_ = true;
  // Shutdown drops directDraw_ and the window, so the nested InitDirectDraw starts afresh on the
  // new window. The retry flag stays set across that call to stop a second round, then is cleared
  // so that a later set-up may try again.
  Shutdown();
  fullScreen_ = true;
  SetHwnd(CreateGameWindow());
  recreating_ = false;
  result = IsFullScreen() ? InitDirectDraw() : E_FAIL;
  windowedDepthRetried_ = false;
  return result;
}

// The surfaces must exist before the clipper, which is attached to the primary surface. That
// surface covers the whole desktop, and the clipper keeps blits within the visible part of this
// window.
HRESULT GameWindow::SetUpWindowed() {
  if (FAILED(directDraw_->SetCooperativeLevel(GetHwnd(), DDSCL_NORMAL))) return E_FAIL;
  HRESULT result = CreateSurfaces();
  if (FAILED(result)) return result;
  IDirectDrawClipper* clipper = nullptr;
  result = directDraw_->CreateClipper(0, &clipper, nullptr);
  if (FAILED(result)) return result;
  result = clipper->SetHWnd(GetHwnd());
  if (SUCCEEDED(result)) result = ddPrimary_->SetClipper(clipper);
  // The primary surface holds its own reference to an attached clipper, so the local one is
  // dropped on success and failure alike.
  clipper->Release();
  return result;
}

HRESULT GameWindow::SetUpFullScreen() {
  HRESULT result = directDraw_->SetCooperativeLevel(GetHwnd(), DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  // A window handle that is already set is no obstacle; every other failure ends the set-up before
  // the display mode is touched.
  if (FAILED(result) && result != DDERR_HWNDALREADYSET) return result;
  // Changing the mode needs the exclusive level taken above. The depth is passed in bits, so 2
  // bytes per pixel ask for a 16-bit mode.
  result =
      directDraw_->SetDisplayMode(static_cast<uint32_t>(width_), static_cast<uint32_t>(height_),
                                  static_cast<uint32_t>(bytesPerPixel_) * 8, 0, 0);
  if (FAILED(result)) return result;
  if (SUCCEEDED(CreateFullScreenSurfaces(2))) return DD_OK;
  if (SUCCEEDED(CreateFullScreenSurfaces(1))) return DD_OK;
  // The last resort goes further than the attempts above: it also tries a primary surface with no
  // memory preference, and reports a display held by another program.
  return CreateSurfaces();
}

HRESULT GameWindow::CreatePrimarySurface(uint32_t caps) {
  DDSURFACEDESC2 desc = DescribePrimary(caps);
  IDirectDrawSurface7* surface = nullptr;
  HRESULT result = directDraw_->CreateSurface(&desc, &surface, nullptr);
  if (SUCCEEDED(result)) {
    // The lock covers only the swap, so a paint on the host's thread sees either the old surface
    // or the new one, never a released pointer. On failure the old surface stays in place.
    std::lock_guard<std::mutex> lock(presentMutex_);
    ReleaseInto(ddPrimary_);
    ddPrimary_ = surface;
  }
  return result;
}

HRESULT GameWindow::CreateBackSurface() {
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = static_cast<uint32_t>(width_);
  desc.dwHeight = static_cast<uint32_t>(height_);
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  IDirectDrawSurface7* surface = nullptr;
  HRESULT result = directDraw_->CreateSurface(&desc, &surface, nullptr);
  if (result == DDERR_OUTOFVIDEOMEMORY)
    result = directDraw_->CreateSurface(&desc, &surface, nullptr);
  if (FAILED(result)) return result;
  std::lock_guard<std::mutex> lock(presentMutex_);
  ReleaseInto(ddBack_);
  // The finished frame was sized after the old back surface. Dropping it here makes
  // EnsureFinishedFrame build one that matches the new size at the next Present.
  ReleaseInto(ddFinished_);
  ddBack_ = surface;
  return result;
}

// `surface` is a reference to the member itself, so a failed wrap also nulls ddPrimary_ or
// ddBack_, and PresentFrame then draws nothing.
HRESULT GameWindow::StoreWrapped(IDirectDrawSurface7*& surface, Ref<DisplaySurface>& slot) {
  DisplaySurface* wrapper = WrapSurface(surface);
  if (wrapper == nullptr) {
    std::lock_guard<std::mutex> lock(presentMutex_);
    ReleaseInto(surface);
    return E_FAIL;
  }
  slot = wrapper;
  return DD_OK;
}

HRESULT GameWindow::CreateSurfaces() {
  HRESULT result = CreatePrimarySurface(DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY);
  if (result == DDERR_NOEXCLUSIVEMODE) {
    // Another program holds the display exclusively. Going on would bring a display up
    // after the player was told the game quits, so the set-up fails here.
    MessageBoxA(nullptr, kBusyText, kBusyCaption, MB_OK);
    SetInactive(true);
    return result;
  }
  if (IsVideoShortage(result)) {
    result = CreatePrimarySurface(DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY);
    if (result == DDERR_NODIRECTDRAWHW)
      result = CreatePrimarySurface(DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY | DDSCAPS_ALPHA);
  }
  // Catches whatever is still failing and lets DirectDraw choose the memory. For example, out of
  // video memory leads to the system memory request, and if that fails too, to this one.
  if (FAILED(result)) result = CreatePrimarySurface(DDSCAPS_PRIMARYSURFACE);
  if (FAILED(result)) return result;
  if (FAILED(StoreWrapped(ddPrimary_, primarySurface_))) return E_FAIL;
  result = CreateBackSurface();
  if (FAILED(result)) return result;
  return StoreWrapped(ddBack_, backSurface_);
}

HRESULT GameWindow::CreateFullScreenSurfaces(int32_t) {
  const uint32_t video = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
  HRESULT result = CreatePrimarySurface(video);
  if (IsVideoShortage(result)) {
    result = CreatePrimarySurface(DDSCAPS_PRIMARYSURFACE | DDSCAPS_SYSTEMMEMORY);
  } else if (result == DDERR_NOFLIPHW) {
    result = CreatePrimarySurface(video);
  }
  if (FAILED(result)) return result;
  if (FAILED(StoreWrapped(ddPrimary_, primarySurface_))) return E_FAIL;
  result = CreateBackSurface();
  if (FAILED(result)) return result;
  return StoreWrapped(ddBack_, backSurface_);
}

DisplaySurface* GameWindow::WrapSurface(IDirectDrawSurface7* surface) {
  if (surface == nullptr) return nullptr;
  DisplaySurfaceFactory& factory = TheDisplaySurfaceFactory();
  if (bytesPerPixel_ == 2) return factory.WrapSurface16(surface);
  if (bytesPerPixel_ == 4) return factory.WrapSurface32(surface);
  return nullptr;
}

// Must follow a successful surface set-up, since the canvas draws into the back surface; without
// one the canvas is null.
void GameWindow::CreateCanvas() {
  canvas_ = backSurface_ ? TheDisplaySurfaceFactory().CreateCanvas(backSurface_.get()) : nullptr;
}

// Tries the current mode, then the other one through RecreateDisplay, which calls back into this
// method. g_displayRetry ends the recursion: a window that fails leads to one full-screen attempt,
// and if that fails as well the inner call reports it and ends the game. Success at either level
// clears the flag, so a later failure gets its own second attempt.
HRESULT GameWindow::CreateDisplay() {
  CreateMessageListeners();
  SetHwnd(CreateGameWindow());
  HRESULT result = InitDirectDraw();
  if (SUCCEEDED(result)) {
    CreateCanvas();
    g_displayRetry.store(false);
    SetInactive(false);
    UpdateWindow(GetHwnd());
    return result;
  }
  if (g_displayRetry.load()) {
    // The game cannot show itself in either mode; it ends, the process stays.
    MessageBoxA(nullptr, kFailedText, kFailedCaption, MB_OK);
    g_displayRetry.store(false);
    QuitCurrentGame();
    SetInactive(true);
    return result;
  }
  SetFullScreenFlag(!IsFullScreen());
  g_displayRetry.store(true);
  SetInactive(true);
  result = RecreateDisplay();
  SetForegroundWindow(GetHwnd());
  UpdateWindow(GetHwnd());
  return result;
}

HRESULT GameWindow::RecreateDisplay() {
  // Set only around the teardown, so code that asks IsRecreating while the window goes away can
  // tell a replacement from a real end.
  recreating_ = true;
  Shutdown();
  recreating_ = false;
  HRESULT result = CreateDisplay();
  Show();
  return result;
}

// Called with presentMutex_ held and after PresentFrame has checked directDraw_ and ddBack_, which
// are used here untested. The surface is made at the first Present and kept until the back surface
// is replaced or the display released.
bool GameWindow::EnsureFinishedFrame() {
  if (ddFinished_ != nullptr) return true;
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.dwWidth = ddBack_->Width();
  desc.dwHeight = ddBack_->Height();
  desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  return SUCCEEDED(directDraw_->CreateSurface(&desc, &ddFinished_, nullptr));
}

void GameWindow::BlitToScreen(IDirectDrawSurface7* source) {
  if (waitForVerticalBlank_) directDraw_->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr);
  RECT destination;
  GetClientRect(GetHwnd(), &destination);
  POINT origin;
  ClientToScreen(GetHwnd(), &origin);
  // The primary surface is addressed in screen coordinates, so the client rectangle is moved to
  // the window's place: an origin of 100,50 turns 0,0–640,480 into 100,50–740,530. A client area
  // of another size than the frame gets a stretched picture.
  OffsetRect(&destination, origin.x, origin.y);
  RECT from{0, 0, width_, height_};
  // Full screen waits for a busy blitter. In a window the call returns at once, and a frame that
  // could not be drawn is dropped until the next one.
  HRESULT result = ddPrimary_->Blt(&destination, source, &from, IsFullScreen() ? DDBLT_WAIT : 0);
  // A restored surface has lost its contents and is filled by the next present. If it cannot be
  // restored, the window goes inactive and Present only sleeps until something clears that state.
  if (result == DDERR_SURFACELOST && FAILED(ddPrimary_->Restore())) SetInactive(true);
}

// Shared by the game thread and the host's paint. The lock is held through the copy and the blit,
// so the two never use the finished frame at the same time and ReleaseDisplay cannot free a
// surface in use.
void GameWindow::PresentFrame(bool copyBackSurface) {
  std::lock_guard<std::mutex> lock(presentMutex_);
  if (directDraw_ == nullptr || ddPrimary_ == nullptr || ddBack_ == nullptr) return;
  if (bytesPerPixel_ != 2 && bytesPerPixel_ != 4) return;
  if (!copyBackSurface) {
    if (ddFinished_ != nullptr) BlitToScreen(ddFinished_);
    return;
  }
  if (EnsureFinishedFrame() && SUCCEEDED(ddFinished_->Blt(nullptr, ddBack_, nullptr, 0))) {
    BlitToScreen(ddFinished_);
  } else {
    // Without a finished frame the back surface goes out directly; this is on the game thread,
    // which also does the drawing, so the picture is still complete.
    BlitToScreen(ddBack_);
  }
}

void GameWindow::Present() {
  if (IsInactive()) {
    Sleep(10);  // also paces the game thread while nothing is shown
    return;
  }
  PresentFrame(true);
}

void GameWindow::PresentFinishedFrame() {
  if (!IsInactive()) PresentFrame(false);
}

void GameWindow::ReleaseDisplay() {
  backSurface_ = nullptr;
  primarySurface_ = nullptr;
  canvas_ = nullptr;
  // Waits for a present in progress; a later one finds null pointers and returns.
  std::lock_guard<std::mutex> lock(presentMutex_);
  ReleaseInto(ddBack_);
  ReleaseInto(ddPrimary_);
  ReleaseInto(ddFinished_);
  ReleaseInto(directDraw_);
}

void GameWindow::Shutdown() {
  // Leaves exclusive mode while both the DirectDraw object and the window handle are still there.
  if (directDraw_ != nullptr) directDraw_->SetCooperativeLevel(GetHwnd(), DDSCL_NORMAL);
  // The surfaces go before the DirectDraw object that made them.
  ReleaseDisplay();
  UnregisterClassA(title_.c_str(), GetModuleHandleA(nullptr));
  // The handle is forgotten before the window is destroyed, so messages sent during DestroyWindow
  // already find GetHwnd null, and a second Shutdown has nothing to destroy.
  HWND window = window_.exchange(nullptr);
  // Only a window the display made itself is destroyed; the host's stays the host's.
  if (window != nullptr && ownsWindow_ && !IsPlugin()) DestroyWindow(window);
  ownsWindow_ = false;
}
