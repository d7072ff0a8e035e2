#include <gtest/gtest.h>

#include <vector>

#include "os/ddraw/DirectDraw.h"
#include "os/ddraw/DirectDrawScript.h"

namespace {

class CapturingPresenter final : public DirectDrawPresenter {
 public:
  void PresentFrame(const DirectDrawFrame& frame) override {
    frames.push_back(frame);
    firstPixel.push_back(*reinterpret_cast<const uint32_t*>(frame.pixels));
  }
  std::vector<DirectDrawFrame> frames;
  std::vector<uint32_t> firstPixel;
};

class DirectDrawDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDirectDrawScript();
    SetDirectDrawDesktopDepth(32);
    IDirectDraw* first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    void* object = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw7, &object), DD_OK);
    first->Release();
    draw = static_cast<IDirectDraw7*>(object);
  }
  void TearDown() override {
    if (draw != nullptr) draw->Release();
    SetDirectDrawPresenter(nullptr);
    SetDirectDrawDesktopDepth(32);
    ResetDirectDrawScript();
  }
  IDirectDrawSurface7* Create(uint32_t flags, uint32_t caps, uint32_t width = 0,
                              uint32_t height = 0) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    desc.dwWidth = width;
    desc.dwHeight = height;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(draw->CreateSurface(&desc, &surface, nullptr), DD_OK);
    return surface;
  }

  IDirectDraw7* draw = nullptr;
};

}  // namespace

TEST_F(DirectDrawDisplay, DesktopDepthIsConfigurableAndFullScreenModesChangeIt) {
  for (uint32_t bits : {16u, 24u, 32u}) {
    SetDirectDrawDesktopDepth(bits);
    DDSURFACEDESC2 mode;
    ASSERT_EQ(draw->GetDisplayMode(&mode), DD_OK);
    EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, bits);
  }
  EXPECT_EQ(draw->SetDisplayMode(640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
  ASSERT_EQ(draw->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
  ASSERT_EQ(draw->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
  IDirectDrawSurface7* primary = Create(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  EXPECT_EQ(primary->BitsPerPixel(), 16u);
  EXPECT_EQ(primary->Width(), 640u);
  primary->Release();
  ASSERT_EQ(draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
  DDSURFACEDESC2 mode;
  draw->GetDisplayMode(&mode);
  EXPECT_EQ(mode.ddpfPixelFormat.dwRGBBitCount, 32u);  // the desktop's again
}

TEST_F(DirectDrawDisplay, ScriptedResultsFailEveryCallAndTheCapsAreLogged) {
  ScriptDirectDrawResults("CreateSurface", {DDERR_OUTOFVIDEOMEMORY});
  DDSURFACEDESC2 desc;
  desc.dwFlags = DDSD_CAPS;
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_VIDEOMEMORY;
  IDirectDrawSurface7* surface = nullptr;
  EXPECT_EQ(draw->CreateSurface(&desc, &surface, nullptr), DDERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(surface, nullptr);
  Create(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 8, 8)->Release();
  EXPECT_EQ(DirectDrawSurfaceCapsLog(), (std::vector<uint32_t>{0x4200, 0x0040}));

  for (const char* call : {"DirectDrawCreate", "QueryInterface", "GetDisplayMode",
                           "SetCooperativeLevel", "CreateClipper", "WaitForVerticalBlank"}) {
    ScriptDirectDrawResults(call, {E_FAIL});
  }
  IDirectDraw* first = nullptr;
  EXPECT_EQ(DirectDrawCreate(nullptr, &first, nullptr), E_FAIL);
  ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
  void* object = nullptr;
  EXPECT_EQ(first->QueryInterface(IID_IDirectDraw7, &object), E_FAIL);
  EXPECT_EQ(first->QueryInterface(IID{1}, &object), E_NOINTERFACE);
  first->Release();
  EXPECT_EQ(draw->GetDisplayMode(&desc), E_FAIL);
  EXPECT_EQ(draw->SetCooperativeLevel(nullptr, DDSCL_NORMAL), E_FAIL);
  IDirectDrawClipper* clipper = nullptr;
  EXPECT_EQ(draw->CreateClipper(0, &clipper, nullptr), E_FAIL);
  EXPECT_EQ(draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), E_FAIL);
  EXPECT_EQ(draw->WaitForVerticalBlank(DDWAITVB_BLOCKBEGIN, nullptr), DD_OK);
}

TEST_F(DirectDrawDisplay, BlitOntoThePrimaryHandsTheFrameToThePresenter) {
  CapturingPresenter presenter;
  SetDirectDrawPresenter(&presenter);
  IDirectDrawSurface7* primary = Create(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE);
  IDirectDrawSurface7* back =
      Create(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 64, 32);
  reinterpret_cast<uint32_t*>(back->Memory())[0] = 0x00ABCDEF;
  IDirectDrawClipper* clipper = nullptr;
  ASSERT_EQ(draw->CreateClipper(0, &clipper, nullptr), DD_OK);
  HWND window = reinterpret_cast<HWND>(uintptr_t{0x1234});
  clipper->SetHWnd(window);
  primary->SetClipper(clipper);
  clipper->Release();
  RECT destination{10, 20, 74, 52};
  RECT source{0, 0, 64, 32};
  ASSERT_EQ(primary->Blt(&destination, back, &source, 0), DD_OK);
  ASSERT_EQ(presenter.frames.size(), 1u);
  EXPECT_EQ(presenter.frames[0].width, 64u);
  EXPECT_EQ(presenter.frames[0].pitch, 256);
  EXPECT_EQ(presenter.frames[0].destination.left, 10);
  EXPECT_EQ(presenter.frames[0].window, window);
  EXPECT_EQ(presenter.firstPixel[0], 0x00ABCDEFu);

  primary->MarkLost();
  EXPECT_EQ(primary->Blt(&destination, back, &source, 0), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Restore(), DD_OK);
  RECT outside{0, 0, 65, 32};
  EXPECT_EQ(primary->Blt(&destination, back, &outside, 0), DDERR_INVALIDPARAMS);
  EXPECT_EQ(presenter.frames.size(), 1u);
  back->Release();
  primary->Release();
}

TEST_F(DirectDrawDisplay, UnscaledBlitsCopyWholeRowsClippedToBothSurfaces) {
  IDirectDrawSurface7* from =
      Create(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4, 2);
  IDirectDrawSurface7* to =
      Create(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, DDSCAPS_OFFSCREENPLAIN, 4, 2);
  auto* source = reinterpret_cast<uint32_t*>(from->Memory());
  for (uint32_t index = 0; index < 8; ++index) source[index] = index + 1;
  RECT destination{-1, 0, 3, 2};  // one column off the left edge
  ASSERT_EQ(to->Blt(&destination, from, nullptr, 0), DD_OK);
  auto* target = reinterpret_cast<uint32_t*>(to->Memory());
  EXPECT_EQ(std::vector<uint32_t>(target, target + 8),
            (std::vector<uint32_t>{2, 3, 4, 0, 6, 7, 8, 0}));
  from->Release();
  to->Release();
}
