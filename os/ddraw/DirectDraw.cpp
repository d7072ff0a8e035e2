/*
 * Implements a display whose frames end at one process-wide presenter. Each IDirectDraw7 keeps its
 * own level and mode; a mode counts as set while modeBits_ is not 0, and otherwise size comes from
 * GetSystemMetrics and depth from g_desktopBits, which all objects share. Surfaces take their size
 * and depth when they are created, so a later mode change does not alter them. For a full-screen
 * primary the order is therefore SetCooperativeLevel, SetDisplayMode, CreateSurface.
 */
#include "os/ddraw/DirectDraw.h"

#include <mutex>

#include "os/ddraw/DirectDrawScript.h"
#include "os/user32/Window.h"

namespace {

std::atomic<uint32_t> g_desktopBits{32};

// The mutex guards the pointer and stays held while the presenter runs.
struct Presenting {
  std::mutex mutex;
  DirectDrawPresenter* presenter = nullptr;
};

// Built on first use, so it also works when called during static initialisation.
Presenting& ThePresenting() {
  static Presenting presenting;
  return presenting;
}

// The screen: a blit onto it goes to the presenter instead of into memory.
class PrimarySurface final : public IDirectDrawSurface7 {
 public:
  using IDirectDrawSurface7::IDirectDrawSurface7;

  HRESULT Blt(const RECT* destRect, IDirectDrawSurface7* source, const RECT* sourceRect,
              uint32_t) override {
    // Taken before the arguments are checked, so a call with bad arguments is logged too and uses
    // up a scripted result.
    HRESULT result = TakeScriptedDirectDrawResult("Blt");
    if (FAILED(result)) return result;
    if (FAILED(IsLost())) return DDERR_SURFACELOST;
    // The pixels are passed on without conversion, so both depths must match.
    if (source == nullptr || source->BitsPerPixel() != BitsPerPixel()) return DDERR_INVALIDPARAMS;
    RECT from{0, 0, static_cast<int32_t>(source->Width()), static_cast<int32_t>(source->Height())};
    if (sourceRect != nullptr) from = *sourceRect;
    // The presenter reads source memory directly, so the rectangle must lie wholly inside the
    // source and not be empty. The memory surface's Blt skips outside pixels instead.
    if (from.left < 0 || from.top < 0 || from.right > static_cast<int32_t>(source->Width()) ||
        from.bottom > static_cast<int32_t>(source->Height()) || from.left >= from.right ||
        from.top >= from.bottom)
      return DDERR_INVALIDPARAMS;
    DirectDrawFrame frame;
    const uint32_t bytes = source->BitsPerPixel() / 8;
    // Points at the first pixel without copying. In a 640 wide 32-bit source (pitch 2560), left 10
    // and top 2 give 2 * 2560 + 10 * 4 = 5160 bytes.
    frame.pixels = source->Memory() + static_cast<size_t>(from.top) * source->Pitch() +
                   static_cast<size_t>(from.left) * bytes;
    frame.width = static_cast<uint32_t>(from.right - from.left);
    frame.height = static_cast<uint32_t>(from.bottom - from.top);
    frame.pitch = source->Pitch();
    frame.bitsPerPixel = source->BitsPerPixel();
    // Neither clipped to the screen nor compared with the frame's size; any scaling is left to the
    // presenter.
    frame.destination = destRect != nullptr ? *destRect
                                            : RECT{0, 0, static_cast<int32_t>(Width()),
                                                   static_cast<int32_t>(Height())};
    frame.window = Clipper() != nullptr ? Clipper()->Window() : nullptr;
    Presenting& presenting = ThePresenting();
    // Held across PresentFrame, so a presenter cannot be swapped out in the middle of a frame. The
    // mutex is not recursive: PresentFrame must not blit to a primary surface or call
    // SetDirectDrawPresenter on the same thread.
    std::lock_guard<std::mutex> lock(presenting.mutex);
    if (presenting.presenter != nullptr) presenting.presenter->PresentFrame(frame);
    return DD_OK;
  }
};

}  // namespace

uint32_t IDirectDraw::AddRef() { return ++count_; }

uint32_t IDirectDraw::Release() {
  // The new count is kept in a local because the object may be gone by the return.
  uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

// Each successful query makes a separate IDirectDraw7 with its own level and mode. It holds no
// reference to this object, which may be released first.
HRESULT IDirectDraw::QueryInterface(const IID& interface, void** object) {
  HRESULT result = TakeScriptedDirectDrawResult("QueryInterface");
  if (FAILED(result)) return result;
  if (object == nullptr) return DDERR_INVALIDPARAMS;
  *object = nullptr;
  // The out pointer is already null here, so a refused interface leaves no stale object with the
  // caller.
  if (!(interface == IID_IDirectDraw7)) return E_NOINTERFACE;
  *object = new IDirectDraw7;
  return DD_OK;
}

HRESULT DirectDrawCreate(const void* device, IDirectDraw** object, void*) {
  HRESULT result = TakeScriptedDirectDrawResult("DirectDrawCreate");
  if (FAILED(result)) return result;
  if (object == nullptr || device != nullptr) return DDERR_INVALIDPARAMS;
  *object = new IDirectDraw;
  return DD_OK;
}

uint32_t IDirectDraw7::AddRef() { return ++count_; }

uint32_t IDirectDraw7::Release() {
  uint32_t left = --count_;
  if (left == 0) delete this;
  return left;
}

uint32_t IDirectDraw7::DisplayBits() const {
  return modeBits_ != 0 ? modeBits_ : g_desktopBits.load();
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* desc) {
  HRESULT result = TakeScriptedDirectDrawResult("GetDisplayMode");
  if (FAILED(result)) return result;
  if (desc == nullptr) return DDERR_INVALIDPARAMS;
  // Replaces the caller's flags; fields of the description not named by them stay as they were.
  desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
  desc->dwWidth =
      modeBits_ != 0 ? modeWidth_ : static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
  desc->dwHeight =
      modeBits_ != 0 ? modeHeight_ : static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
  desc->ddpfPixelFormat = PixelFormatForDepth(DisplayBits());
  // PixelFormatForDepth has formats for 16 and 32 bits only, so the count is written here to
  // report a 24-bit desktop as well.
  desc->ddpfPixelFormat.dwRGBBitCount = DisplayBits();
  return DD_OK;
}

HRESULT IDirectDraw7::SetCooperativeLevel(HWND window, uint32_t flags) {
  HRESULT result = TakeScriptedDirectDrawResult("SetCooperativeLevel");
  if (FAILED(result)) return result;
  // Both bits are required: 0x11 is exclusive, while 0x10 alone is not and is refused below for
  // lacking DDSCL_NORMAL.
  bool exclusive =
      (flags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
  if (!exclusive && (flags & DDSCL_NORMAL) == 0) return DDERR_INVALIDPARAMS;
  level_ = flags;
  window_ = window;
  if (!exclusive)
    modeBits_ = modeWidth_ = modeHeight_ = 0;  // leaving full screen restores the desktop
  return DD_OK;
}

HRESULT IDirectDraw7::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                                     uint32_t, uint32_t) {
  HRESULT result = TakeScriptedDirectDrawResult("SetDisplayMode");
  if (FAILED(result)) return result;
  // level_ starts at 0, so calling this before SetCooperativeLevel also ends here.
  if ((level_ & DDSCL_EXCLUSIVE) == 0) return DDERR_NOEXCLUSIVEMODE;
  if ((bitsPerPixel != 16 && bitsPerPixel != 32) || width == 0 || height == 0)
    return DDERR_INVALIDPARAMS;
  // Stored only after every check, so a refused request keeps the previous mode.
  modeWidth_ = width;
  modeHeight_ = height;
  modeBits_ = bitsPerPixel;
  return DD_OK;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void*) {
  // Logged before the result is taken, so requests that fail below are recorded too. Without a
  // description there are no caps to log.
  if (desc != nullptr) LogDirectDrawSurfaceCaps(desc->ddsCaps.dwCaps);
  HRESULT result = TakeScriptedDirectDrawResult("CreateSurface");
  if (FAILED(result)) return result;
  if (desc == nullptr || surface == nullptr || (desc->dwFlags & DDSD_CAPS) == 0)
    return DDERR_INVALIDPARAMS;
  *surface = nullptr;
  const uint32_t caps = desc->ddsCaps.dwCaps;
  const uint32_t bits = DisplayBits();
  // The size in the description is not read for the primary, and the depth check further down does
  // not apply, so a 24-bit desktop still gets one.
  if (caps & DDSCAPS_PRIMARYSURFACE) {
    uint32_t width =
        modeBits_ != 0 ? modeWidth_ : static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN));
    uint32_t height =
        modeBits_ != 0 ? modeHeight_ : static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN));
    *surface = new PrimarySurface(width, height, bits, caps);
    return DD_OK;
  }
  // The limit bounds the memory: 16384 * 16384 pixels at 4 bytes are 1 GiB, with a pitch of 65536.
  if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT) ||
      desc->dwWidth == 0 || desc->dwHeight == 0 || desc->dwWidth > 16384 || desc->dwHeight > 16384)
    return DDERR_INVALIDPARAMS;
  if (bits != 16 && bits != 32) return DDERR_INVALIDPARAMS;
  *surface = new IDirectDrawSurface7(desc->dwWidth, desc->dwHeight, bits, caps);
  return DD_OK;
}

// The caller owns the single starting reference; a surface takes its own in SetClipper.
HRESULT IDirectDraw7::CreateClipper(uint32_t, IDirectDrawClipper** clipper, void*) {
  HRESULT result = TakeScriptedDirectDrawResult("CreateClipper");
  if (FAILED(result)) return result;
  if (clipper == nullptr) return DDERR_INVALIDPARAMS;
  *clipper = new IDirectDrawClipper;
  return DD_OK;
}

HRESULT IDirectDraw7::WaitForVerticalBlank(uint32_t, void*) {
  return TakeScriptedDirectDrawResult("WaitForVerticalBlank");
}

// Waits for a frame being shown, so once this returns the former presenter is no longer called.
// The pointer is not owned: unregister a presenter before destroying it.
void SetDirectDrawPresenter(DirectDrawPresenter* presenter) {
  Presenting& presenting = ThePresenting();
  std::lock_guard<std::mutex> lock(presenting.mutex);
  presenting.presenter = presenter;
}

// Affects objects without a mode of their own from their next call on.
void SetDirectDrawDesktopDepth(uint32_t bitsPerPixel) { g_desktopBits.store(bitsPerPixel); }

uint32_t DirectDrawDesktopDepth() { return g_desktopBits.load(); }
