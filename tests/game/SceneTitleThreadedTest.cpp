// The title screen: the bar's width from the progress, the colour texts, and the way
// from loading to the game screen with a real resource manager (whose loader thread
// runs, hence the suite's name).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/resources/ResourceManager.h"
#include "game/scenes/SceneTitle.h"
#include "os/kernel32/Sleep.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/Button.h"
#include "ui/ColorText.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/Transition.h"

namespace {

using SceneTitleThreaded = GameScreenTest;

TEST(SceneTitleProgress, TheBarShowsTheLoadedPartAndNeverMore) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double progress;
    int32_t width;
  } cases[] = {
      {0.5, 100}, {0.0, 0},   {0.999, 199}, {1.0, 200},
      {1.5, 200}, {-0.25, 0}, {nan, 0},     {std::numeric_limits<double>::infinity(), 200}};
  for (const Case& c : cases)
    EXPECT_EQ(SceneTitle::ProgressWidth(c.progress, 200), c.width) << c.progress;
}

TEST(SceneTitleColours, ColourTextsReadAsTheCLibraryReadsThem) {
  EXPECT_EQ(ColorToText(0xff0000), "#ff0000");
  EXPECT_EQ(ColorToText(255), "#ff");
  EXPECT_EQ(ColorToText(0), "#0");
  for (const char* text : {"#ff0000", "#FFc23d", "#0", "#", "#12zz", "#ffffffff"}) {
    unsigned expected = 0;
    std::sscanf(text, "#%x", &expected);
    EXPECT_EQ(static_cast<uint32_t>(TextToColor(text)), expected) << text;
  }
  for (const char* text : {"255", "  -12", "+7x", "x", "", "16711680"}) {
    int expected = 0;
    std::sscanf(text, "%d", &expected);
    EXPECT_EQ(TextToColor(text), expected) << text;
  }
}

TEST_F(SceneTitleThreaded, AClickDuringLoadingStartsTheGameOnTheFirstFrameAfterIt) {
  Scene* other = MakeCurrent("SCENE_OTHER");
  manager->AddScene("SCENE_GAME", other);
  auto* title = ObjectCast<SceneTitle>(MakeCurrent("SCENE_TITLE"));
  ASSERT_NE(title, nullptr);
  Frame();
  ASSERT_EQ(manager->GetCurrentScene(), title);
  // No resource manager yet: still loading, the bar shows nothing.
  ASSERT_NE(title->GetLoadingBar(), nullptr);
  ASSERT_TRUE(title->GetLoadingBar()->GetClipRect());
  EXPECT_EQ(title->GetLoadingBar()->GetClipRect()->x, 100);
  EXPECT_EQ(title->GetLoadingBar()->GetClipRect()->width, 0);
  EXPECT_FALSE(title->IsLoaded());
  EXPECT_FALSE(title->OnLeftUp(10, 10, 0));
  EXPECT_TRUE(title->IsStartRequested());
  Frame();
  EXPECT_FALSE(title->IsLoaded());
  EXPECT_EQ(manager->GetTransition(), nullptr);

  // Nothing requested is left to load: the next frame is the ready state.
  ResourceManager* resources = ResourceManager::Create();
  ASSERT_NE(resources, nullptr);
  resources->Activate();
  title->Update(16);
  EXPECT_TRUE(title->IsLoaded());
  EXPECT_FALSE(title->GetLoadingBar()->GetClipRect());
  EXPECT_EQ(title->GetStartButton()->ModifierCount(), 1);
  EXPECT_EQ(title->GetPlayText()->ModifierCount(), 1);
  EXPECT_EQ(manager->GetTransition(), nullptr);
  title->Update(16);  // the click remembered from loading
  EXPECT_FALSE(title->IsStartRequested());
  ASSERT_NE(manager->GetTransition(), nullptr);
  EXPECT_EQ(manager->GetNextScene(), other);
  ResourceManager::Shutdown();
}

// The first frame is drawn at once; each later loading frame leaves the processor to the
// loader.
TEST_F(SceneTitleThreaded, LoadingFramesAfterTheFirstWaitForTheLoader) {
  Ref<SceneTitle> title(DialogStore::Instance()->CreateDialogAs<SceneTitle>("SCENE_TITLE"));
  ASSERT_TRUE(title);
  std::vector<uint32_t> sleeps;
  SetSleepHook([&](uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    return true;
  });
  const std::vector<uint32_t> none;
  const std::vector<uint32_t> one{SceneTitle::kLoadingSleepMs};
  const std::vector<uint32_t> two{SceneTitle::kLoadingSleepMs, SceneTitle::kLoadingSleepMs};
  title->Update(16);
  EXPECT_EQ(sleeps, none);
  title->Update(16);
  EXPECT_EQ(sleeps, one);
  title->Update(16);
  EXPECT_EQ(sleeps, two);
  SetSleepHook(nullptr);
}

TEST_F(SceneTitleThreaded, AClickAfterLoadingAsksForTheSwitchAtOnce) {
  ResourceManager::Create()->Activate();
  Scene* other = MakeCurrent("SCENE_OTHER");
  manager->AddScene("SCENE_GAME", other);
  auto* title = ObjectCast<SceneTitle>(MakeCurrent("SCENE_TITLE"));
  ASSERT_NE(title, nullptr);
  Frame();
  EXPECT_TRUE(title->IsLoaded());
  EXPECT_FALSE(title->OnLeftUp(10, 10, 0));
  EXPECT_FALSE(title->IsStartRequested());
  EXPECT_NE(manager->GetTransition(), nullptr);
  EXPECT_EQ(manager->GetNextScene(), other);
  Frame();
  EXPECT_NE(manager->GetCurrentScene(), title);  // the transition runs
  // The link label keeps its own text and colour without a host.
  ASSERT_NE(title->GetLinkLabel(), nullptr);
  EXPECT_EQ(title->GetLinkLabel()->GetColor(), 0xffc23d);
  ResourceManager::Shutdown();
}

}  // namespace
