#pragma once
// The DirectDraw display object of the stand-in. DirectDrawCreate gives the first
// object, which is asked for the IDirectDraw7 interface; that one sets the cooperative
// level and the display mode and creates the memory surfaces and the clipper. The
// primary surface stands for the screen: a blit onto it hands the finished frame to the
// registered presenter (the host program), which shows it. Every call takes its result
// from the scripted mode first (DirectDrawScript.h) and changes nothing when it fails.

#include <cstdint>

#include "os/ddraw/DirectDrawClipper.h"
#include "os/ddraw/DirectDrawSurface.h"
#include "os/ddraw/DirectDrawTypes.h"
#include "os/user32/WindowHandle.h"

constexpr uint32_t DDSCL_FULLSCREEN = 0x00000001;
constexpr uint32_t DDSCL_NORMAL = 0x00000008;
constexpr uint32_t DDSCL_EXCLUSIVE = 0x00000010;
constexpr uint32_t DDWAITVB_BLOCKBEGIN = 0x00000001;

struct IID {
  uint32_t value;
  friend bool operator==(const IID&, const IID&) = default;
};
inline constexpr IID IID_IDirectDraw7{0x15E65EC0};

class IDirectDraw7;

// The object DirectDrawCreate makes; it only leads to IDirectDraw7.
class IDirectDraw {
 public:
  IDirectDraw() = default;
  IDirectDraw(const IDirectDraw&) = delete;
  IDirectDraw& operator=(const IDirectDraw&) = delete;

  uint32_t AddRef();
  uint32_t Release();
  // IID_IDirectDraw7 gives a new IDirectDraw7 (one reference for the caller); any other
  // interface E_NOINTERFACE.
  HRESULT QueryInterface(const IID& interface, void** object);

 private:
  ~IDirectDraw() = default;
  std::atomic<uint32_t> count_{1};
};

// `device` must be null (the default display); `outer` is unused.
HRESULT DirectDrawCreate(const void* device, IDirectDraw** object, void* outer);

class IDirectDraw7 {
 public:
  IDirectDraw7() = default;
  IDirectDraw7(const IDirectDraw7&) = delete;
  IDirectDraw7& operator=(const IDirectDraw7&) = delete;

  uint32_t AddRef();
  uint32_t Release();

  // The display's size and depth: the mode this object set, else the desktop's.
  HRESULT GetDisplayMode(DDSURFACEDESC2* desc);
  HRESULT SetCooperativeLevel(HWND window, uint32_t flags);
  // Needs the exclusive level; only 16 and 32 bits exist.
  HRESULT SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel,
                         uint32_t refreshRate, uint32_t flags);
  // DDSD_CAPS with DDSCAPS_PRIMARYSURFACE gives the screen at the display's size and
  // depth; otherwise DDSD_WIDTH and DDSD_HEIGHT give a plain surface at the display's
  // depth. The caps of each request are logged.
  HRESULT CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** surface, void* outer);
  HRESULT CreateClipper(uint32_t flags, IDirectDrawClipper** clipper, void* outer);
  // There is no beam to wait for; it answers at once.
  HRESULT WaitForVerticalBlank(uint32_t flags, void* event);

  uint32_t CooperativeLevel() const { return level_; }
  HWND CooperativeWindow() const { return window_; }
  uint32_t ModeBitsPerPixel() const { return modeBits_; }

 private:
  ~IDirectDraw7() = default;
  uint32_t DisplayBits() const;

  std::atomic<uint32_t> count_{1};
  uint32_t level_ = 0;
  HWND window_ = nullptr;
  uint32_t modeWidth_ = 0;
  uint32_t modeHeight_ = 0;
  uint32_t modeBits_ = 0;
};

// A finished frame on its way to the screen; the pixels are valid during the call only.
struct DirectDrawFrame {
  const uint8_t* pixels = nullptr;
  uint32_t width = 0;
  uint32_t height = 0;
  int32_t pitch = 0;
  uint32_t bitsPerPixel = 0;
  // Where on the screen the frame goes, and the window the primary's clipper names.
  RECT destination;
  HWND window = nullptr;
};

// The host's side: shows frames. Called on whatever thread presents, never concurrently.
class DirectDrawPresenter {
 public:
  virtual void PresentFrame(const DirectDrawFrame& frame) = 0;

 protected:
  ~DirectDrawPresenter() = default;
};

// Registers the presenter (null: frames go nowhere).
void SetDirectDrawPresenter(DirectDrawPresenter* presenter);
// The desktop's depth in bits: 16, 24 or 32 (32 until set); its size is the screen's
// (GetSystemMetrics).
void SetDirectDrawDesktopDepth(uint32_t bitsPerPixel);
uint32_t DirectDrawDesktopDepth();
