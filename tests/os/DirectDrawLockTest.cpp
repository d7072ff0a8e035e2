#include <gtest/gtest.h>

#include <algorithm>

#include "os/ddraw/DirectDrawScript.h"
#include "os/ddraw/DirectDrawSurface.h"

namespace {

class DirectDrawLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetDirectDrawScript(); }
  void TearDown() override { ResetDirectDrawScript(); }
};

// Drawing locks once per pixel: the lock must stay out of the call log (which would grow
// without end) while still taking scripted results.
TEST_F(DirectDrawLockTest, LocksAreCheapNestedAndStillScriptable) {
  auto* surface = new IDirectDrawSurface7(4, 4, 32, DDSCAPS_OFFSCREENPLAIN);
  DDSURFACEDESC2 desc;
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
  EXPECT_EQ(surface->LockDepth(), 1000);
  EXPECT_EQ(desc.lpSurface, surface->Memory());
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(surface->Unlock(nullptr), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DDERR_INVALIDPARAMS);
  const std::vector<std::string> log = DirectDrawCallLog();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Lock"), 0);

  ScriptDirectDrawResults("Blt", {E_FAIL});
  ScriptDirectDrawResults("Lock", {DDERR_SURFACELOST});
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DDERR_SURFACELOST);
  EXPECT_EQ(surface->LockDepth(), 0);
  EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT), DD_OK);
  EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
  // The other call's result is still waiting.
  EXPECT_EQ(surface->Blt(nullptr, surface, nullptr, 0), E_FAIL);
  surface->Release();
}

}  // namespace
