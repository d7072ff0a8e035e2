#pragma once
// Result codes, flags and records of the DirectDraw stand-in: only the values the display
// and the surface wrappers use. Surfaces live in ordinary memory.

#include <cstdint>

#include "os/com/Result.h"
#include "os/user32/Rect.h"

constexpr HRESULT DD_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DDERR_INVALIDPARAMS = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = static_cast<HRESULT>(0x887600E1u);
constexpr HRESULT DDERR_NOFLIPHW = static_cast<HRESULT>(0x887600E6u);
constexpr HRESULT DDERR_OUTOFVIDEOMEMORY = static_cast<HRESULT>(0x8876017Cu);
constexpr HRESULT DDERR_SURFACELOST = static_cast<HRESULT>(0x887601C2u);
constexpr HRESULT DDERR_NODIRECTDRAWHW = static_cast<HRESULT>(0x88760233u);
constexpr HRESULT DDERR_HWNDALREADYSET = static_cast<HRESULT>(0x8876023Bu);

// Surface description flags (which fields are valid).
constexpr uint32_t DDSD_CAPS = 0x00000001;
constexpr uint32_t DDSD_HEIGHT = 0x00000002;
constexpr uint32_t DDSD_WIDTH = 0x00000004;
constexpr uint32_t DDSD_PITCH = 0x00000008;
constexpr uint32_t DDSD_PIXELFORMAT = 0x00001000;
constexpr uint32_t DDSD_LPSURFACE = 0x00000800;

// Surface capabilities.
constexpr uint32_t DDSCAPS_ALPHA = 0x00000002;
constexpr uint32_t DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr uint32_t DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr uint32_t DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr uint32_t DDSCAPS_VIDEOMEMORY = 0x00004000;

// Lock and blit flags.
constexpr uint32_t DDLOCK_WAIT = 0x00000001;
constexpr uint32_t DDBLT_WAIT = 0x01000000;

// Only packed 16-bit 5-6-5 and 32-bit 8-8-8-8 formats exist here.
struct DDPIXELFORMAT {
  uint32_t dwRGBBitCount = 0;
  uint32_t dwRBitMask = 0;
  uint32_t dwGBitMask = 0;
  uint32_t dwBBitMask = 0;
  uint32_t dwRGBAlphaBitMask = 0;
};

struct DDSCAPS2 {
  uint32_t dwCaps = 0;
};

// The stand-in's own record: callers never depend on its size.
struct DDSURFACEDESC2 {
  uint32_t dwFlags = 0;
  uint32_t dwWidth = 0;
  uint32_t dwHeight = 0;
  int32_t lPitch = 0;
  void* lpSurface = nullptr;
  DDPIXELFORMAT ddpfPixelFormat;
  DDSCAPS2 ddsCaps;
};

// The pixel format of a packed layout of `bitsPerPixel` (16 gives 5-6-5, 32 gives
// 8-8-8-8); other depths give an empty format.
DDPIXELFORMAT PixelFormatForDepth(uint32_t bitsPerPixel);
