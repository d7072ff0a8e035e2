/*
 * Drives the scene manager frame by frame and checks which scene is shown, ticked and hidden in
 * each frame. SetNextScene only leaves a request; the switch happens in the next Update, so each
 * test makes its requests first and then runs Frame, which empties the shared log and returns what
 * that one update wrote. With a transition set, the fade itself becomes the current scene between
 * the two real ones.
 */
#include "ui/SceneManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/FullScreenButtons.h"
#include "tests/ui/SceneFixtures.h"
#include "ui/FadeBlackTransition.h"

namespace {

// A scene that writes what happens to it into a shared log.
class LoggingScene : public Scene {
 public:
  LoggingScene(const char* name, std::vector<std::string>* log) : Scene(nullptr), log_(log) {
    SetName(name);
  }
  void OnShow() override {
    log_->push_back(GetName() + " show");
    Scene::OnShow();
  }
  void OnHide() override {
    log_->push_back(GetName() + " hide");
    Scene::OnHide();
  }
  void Update(int32_t elapsed) override {
    log_->push_back(GetName() + " tick");
    Scene::Update(elapsed);
  }

 private:
  std::vector<std::string>* log_;
};

class SceneManagerTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    a = new LoggingScene("A", &log);
    b = new LoggingScene("B", &log);
    manager->AddScene("A", a.get());
    manager->AddScene("B", b.get());
  }
  void TearDown() override {
    // The fixture's own references go first, while the manager and the window still exist.
    a = nullptr;
    b = nullptr;
    SceneFixture::TearDown();
  }
  // One frame's log.
  std::vector<std::string> Frame(int32_t elapsed = 16) {
    log.clear();
    manager->Update(elapsed);
    return log;
  }
  // The keys are pasted into the XML as attributes, so their quotes must be part of the string.
  // The result is null if the store cannot make the fade.
  Ref<FadeBlackTransition> Fade(const std::string& keys) {
    Definitions("<Node id=\"dialogs\"><FadeBlackTransition id=\"FADE\" " + keys + "/></Node>");
    return DialogStore::Instance()->CreateDialogAs<FadeBlackTransition>("FADE");
  }

  std::vector<std::string> log;
  Ref<LoggingScene> a;
  Ref<LoggingScene> b;
};

using Log = std::vector<std::string>;

TEST_F(SceneManagerTest, SwitchesShowTickAndHideFrameByFrame) {
  EXPECT_EQ(Frame(), Log{});
  manager->SetNextScene(a.get());
  EXPECT_EQ(Frame(), (Log{"A show", "A tick"}));  // the first scene is ticked at once
  EXPECT_EQ(a->GetState(), Scene::kCurrent);
  manager->SetNextScene(b.get());
  // A switch between two scenes takes two frames: the new one is shown in the first, and the old
  // one is hidden in the second, just before the new one's first tick.
  EXPECT_EQ(Frame(), (Log{"B show"}));  // the switch ticks nothing
  EXPECT_EQ(Frame(), (Log{"A hide", "B tick"}));
  EXPECT_EQ(a->GetState(), Scene::kInactive);
  EXPECT_EQ(Frame(), (Log{"B tick"}));
  // A request for the scene already current changes nothing.
  manager->SetNextScene(b.get());
  EXPECT_EQ(Frame(), (Log{"B tick"}));
  EXPECT_EQ(b->GetState(), Scene::kCurrent);
  manager->SetNextScene(a.get());
  EXPECT_EQ(Frame(), (Log{"A show"}));
  EXPECT_EQ(Frame(), (Log{"B hide", "A tick"}));
}

TEST_F(SceneManagerTest, FinishedScenesLeaveTheTableUnlessCurrent) {
  manager->SetNextScene(a.get());
  Frame();
  // Both are finished, but A is current and so stays in the table. B can be dropped from it
  // without being destroyed, since the fixture still holds a reference.
  a->SetFinished(true);
  b->SetFinished(true);
  Frame();
  EXPECT_EQ(manager->GetScene("A"), a.get());
  EXPECT_EQ(manager->GetScene("B"), nullptr);
}

TEST_F(SceneManagerTest, AFadeAsTheFirstSwitchGoesStraightToItsTarget) {
  Ref<FadeBlackTransition> fade = Fade("time=\"100\"");
  manager->SetTransition(fade.get());
  manager->SetNextScene(a.get());
  // With no scene to fade from, the log is the same as for a first switch without a transition,
  // and the fade is dropped in that same frame.
  EXPECT_EQ(Frame(), (Log{"A show", "A tick"}));
  EXPECT_EQ(manager->GetCurrentScene(), a.get());
  EXPECT_EQ(manager->GetTransition(), nullptr);
}

TEST_F(SceneManagerTest, AFadeRunsBothHalvesAndShowsTheTargetOnce) {
  manager->SetNextScene(a.get());
  Frame();
  Ref<FadeBlackTransition> fade = Fade("time=\"100\" wait=\"false\" color=\"#102030\"");
  ASSERT_NE(fade, nullptr);
  manager->SetTransition(fade.get());
  manager->SetNextScene(b.get());
  Frame(10);
  EXPECT_EQ(manager->GetCurrentScene(), fade.get());
  EXPECT_EQ(fade->GetFrom(), a.get());
  EXPECT_EQ(fade->GetTo(), b.get());
  EXPECT_FALSE(a->GetListenerGroup().UsesList());
  EXPECT_EQ(Frame(10), (Log{"A hide"}));
  // Neither scene is ticked while the fade is current, so the log stays empty once A has been
  // hidden.
  EXPECT_EQ(Frame(10), Log{});
  // Part of the way to the colour.
  EXPECT_GT(fade->GetOverlay()->GetAlpha(), 0);
  EXPECT_LT(fade->GetOverlay()->GetAlpha(), 60);
  // Counts the three 10 ms frames already run above. The limit of 1000 in the loop ends the test
  // even if the fade never does.
  int elapsed = 30;
  int shows = 0;
  while (manager->GetCurrentScene() != b.get() && elapsed < 1000) {
    for (const std::string& entry : Frame(10)) shows += entry == "B show";
    elapsed += 10;
    // The target's widgets get no input until the fade has finished.
    if (fade->GetPhase() == FadeBlackTransition::kFadingIn && manager->GetNextScene() == nullptr &&
        manager->GetCurrentScene() == fade.get()) {
      EXPECT_FALSE(b->GetListenerGroup().UsesList());
    }
  }
  EXPECT_EQ(shows, 1);
  // 100 ms out, one frame covered, 100 ms in and the switch: about twice the time.
  EXPECT_GE(elapsed, 200);
  EXPECT_LE(elapsed, 240);
  EXPECT_TRUE(b->GetListenerGroup().UsesList());
  // The target was shown during the fade, so after the hand-over it is just ticked, with no second
  // show.
  EXPECT_EQ(Frame(10), (Log{"B tick"}));
  EXPECT_EQ(manager->GetTransition(), nullptr);
  EXPECT_EQ(fade->GetState(), Scene::kInactive);
}

// A full-screen handler that records what scenes and transitions ask of it.
class RecordingButtons final : public FullScreenButtons {
 public:
  void UpdateButtons(GameNode* scene) override { calls.push_back(scene); }
  void SetButtonsTakeInput(bool take) override { inputs.push_back(take); }
  std::vector<GameNode*> calls;
  std::vector<bool> inputs;
};

TEST_F(SceneManagerTest, AFadeKeepsTheFullScreenButtonsAboveAndDeafUntilItEnds) {
  RecordingButtons buttons;
  RegisterFullScreenButtons(&buttons);
  manager->SetNextScene(a.get());
  Frame();
  Ref<FadeBlackTransition> fade = Fade("time=\"50\" wait=\"false\"");
  ASSERT_NE(fade, nullptr);
  manager->SetTransition(fade.get());
  manager->SetNextScene(b.get());
  for (int frame = 0; frame < 50 && manager->GetCurrentScene() != b.get(); ++frame) Frame(10);
  // Unregistered ahead of the checks, so an ASSERT that returns early below leaves no pointer to
  // the local handler.
  RegisterFullScreenButtons(nullptr);
  EXPECT_EQ(manager->GetCurrentScene(), b.get());
  // Off when the fade starts; at its end on only in full screen (no window here).
  EXPECT_EQ(buttons.inputs, (std::vector<bool>{false, false}));
  ASSERT_GE(buttons.calls.size(), 2u);
  // The buttons are raised above the target scene, not above the fade.
  EXPECT_EQ(buttons.calls.front(), b.get());
  EXPECT_EQ(buttons.calls.back(), b.get());
}

TEST_F(SceneManagerTest, WithoutACurrentSceneTheWindowKeepsItsClose) {
  // False tells the caller that no scene took the close. The manager is already registered with
  // the window at this point, through the fixture's set-up alone.
  EXPECT_FALSE(manager->CloseCurrentScene());
  EXPECT_EQ(RegisteredWindowScenes(), manager.get());
}

}  // namespace
