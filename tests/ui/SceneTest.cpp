/*
 * Checks how a scene makes, shows, hides and removes its dialogs, and how input reaches them.
 * GetDialog makes a dialog from its definition or finds the one made before, ShowDialog puts it on
 * top of the scene's root and adds its listener group to the dispatcher, and HideDialog takes both
 * steps back. Mouse messages are only queued by Post; they reach the buttons when the dispatcher's
 * Update drains the queue.
 */
#include "ui/Scene.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/FullScreenButtons.h"
#include "platform/InputDispatcher.h"
#include "tests/ui/SceneFixtures.h"

namespace {

// The fixture wraps this text in <root>. The two dialogs differ only in their id, so the same
// click hits OK in either once they are at the same position. NOT_A_DIALOG is there to be refused.
constexpr const char* kDefinitions = R"(
  <Node id="dialogs">
    <Scene id="SCENE_A">
      <Vector id="scenecomponents"><TestButton name="SCENE_BUTTON" width="10" height="10"/></Vector>
    </Scene>
    <Dialog id="DIALOG_A" painterid="FRAME" minwidth="200" minheight="100">
      <Vector id="components"><TestButton name="OK" x="10" y="10" width="50" height="20"/></Vector>
    </Dialog>
    <Dialog id="DIALOG_B" painterid="FRAME" minwidth="200" minheight="100">
      <Vector id="components"><TestButton name="OK" x="10" y="10" width="50" height="20"/></Vector>
    </Dialog>
    <Sprite id="NOT_A_DIALOG"/>
  </Node>
  <TestPainter id="FRAME"/>)";

class SceneTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Definitions(kDefinitions);
    scene = new Scene(DialogStore::Instance()->FindDefinition("SCENE_A"));
    // Called directly instead of through the manager, so the scene is shown while its state stays
    // kInactive.
    scene->OnShow();
  }
  void TearDown() override {
    // Dropped before the base class releases the dialog store, the window and the object factory.
    scene = nullptr;
    SceneFixture::TearDown();
  }
  // Binds OK of the dialog with `handler`, shows it and answers its button.
  TestButton* ShowWithButton(Dialog* dialog, CallbackFunction handler, void* context) {
    // Null if OK is not a TestButton. A null handler is fine for tests that only read the button's
    // click count.
    auto* button = dynamic_cast<TestButton*>(dialog->BindComponent("OK", context, handler));
    Scene::ShowDialog(scene.get(), dialog);
    return button;
  }
  // A press and a release at the same point make one click, and Update delivers both before this
  // returns. Point packs y into the high half: 20, 20 becomes 0x00140014.
  void Click(int32_t x, int32_t y) {
    InputDispatcher* dispatcher = scene->GetInputDispatcher();
    dispatcher->Post(WM_LBUTTONDOWN, 1, Point(x, y));
    dispatcher->Post(WM_LBUTTONUP, 0, Point(x, y));
    dispatcher->Update(0);
  }

  Ref<Scene> scene;
};

TEST_F(SceneTest, DialogsAreMadeOncePerKeyAndOnlyDialogsAreMade) {
  Dialog* a = Scene::GetDialog(scene.get(), "DIALOG_A", false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->GetName(), "DIALOG_A");
  Scene::ShowDialog(scene.get(), a);
  EXPECT_EQ(Scene::GetDialog(scene.get(), "DIALOG_A", false), a);
  // The second request hides it first.
  EXPECT_FALSE(Scene::IsDialogVisible(scene.get(), "DIALOG_A"));
  // The fourth argument replaces the definition's id as the key, so one definition can give
  // several dialogs. The third makes the listener group exclusive.
  Dialog* other = Scene::GetDialog(scene.get(), "DIALOG_A", true, "SECOND");
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, a);
  EXPECT_EQ(other->GetName(), "SECOND");
  EXPECT_TRUE(other->GetListenerGroup().IsExclusive());
  EXPECT_EQ(Scene::GetDialog(scene.get(), "NOT_A_DIALOG", false), nullptr);
  EXPECT_EQ(Scene::GetDialog(scene.get(), "MISSING", false), nullptr);
  // The refused sprite must not have been kept under its key either.
  EXPECT_EQ(Scene::FindDialog(scene.get(), "NOT_A_DIALOG"), nullptr);
}

// A full-screen handler that records the scenes it is asked to keep its buttons above.
class ButtonsAbove final : public FullScreenButtons {
 public:
  void UpdateButtons(GameNode* scene) override { scenes.push_back(scene); }
  void SetButtonsTakeInput(bool) override {}
  std::vector<GameNode*> scenes;
};

TEST_F(SceneTest, EachShownDialogKeepsTheFullScreenButtonsAboveIt) {
  ButtonsAbove buttons;
  RegisterFullScreenButtons(&buttons);
  Scene::ShowDialog(scene.get(), Scene::GetDialog(scene.get(), "DIALOG_A", false));
  Scene::ShowDialog(scene.get(), Scene::GetDialog(scene.get(), "DIALOG_B", false));
  RegisterFullScreenButtons(nullptr);
  // The handler is given the scene, not the dialog, and once for each show: a new dialog goes on
  // top of the root, so the buttons have to be raised again.
  EXPECT_EQ(buttons.scenes, (std::vector<GameNode*>{scene.get(), scene.get()}));
}

TEST_F(SceneTest, ShowingTwiceListsADialogOnceAndOneHideHidesIt) {
  Dialog* a = Scene::GetDialog(scene.get(), "DIALOG_A", false);
  Dialog* b = Scene::GetDialog(scene.get(), "DIALOG_B", false);
  Scene::ShowDialog(scene.get(), a);
  Scene::ShowDialog(scene.get(), b);
  Scene::ShowDialog(scene.get(), a);
  // The newest dialog is at the front: a, then b before a, then a moved back before b, with no
  // second entry.
  ASSERT_EQ(scene->ShownDialogs().size(), 2u);
  EXPECT_EQ(scene->ShownDialogs().front(), a);
  // a is drawn above b: it is the root's last child.
  GameNode* last = scene->GetRoot()->GetFirstChild();
  while (last->GetNextSibling() != nullptr) last = last->GetNextSibling();
  EXPECT_EQ(last, a);
  // The scene's group and the two dialogs' groups, once each.
  EXPECT_EQ(scene->GetInputDispatcher()->GroupCount(), 3);
  Scene::HideDialog(scene.get(), a);
  EXPECT_FALSE(Scene::IsDialogVisible(scene.get(), "DIALOG_A"));
  EXPECT_TRUE(Scene::IsDialogVisible(scene.get(), "DIALOG_B"));
  EXPECT_EQ(scene->GetInputDispatcher()->GroupCount(), 2);
  // A finished node is left out of drawing; being added to a tree again clears the flag.
  EXPECT_TRUE(a->IsFinished());
}

TEST_F(SceneTest, TheNewestDialogGetsInputFirstAndAnExclusiveOneBlocksTheRest) {
  Dialog* a = Scene::GetDialog(scene.get(), "DIALOG_A", false);
  Dialog* b = Scene::GetDialog(scene.get(), "DIALOG_B", true);
  a->SetPosition(0, 0);
  b->SetPosition(300, 300);
  TestButton* aButton = ShowWithButton(a, nullptr, nullptr);
  TestButton* bButton = ShowWithButton(b, nullptr, nullptr);
  // With a at 0, 0 its OK button covers x 10 to 59 and y 10 to 29, so this click would hit it if b
  // were not exclusive. The same offset puts b's button under 320, 320.
  Click(20, 20);
  EXPECT_EQ(aButton->clicks, 0);  // behind the exclusive dialog
  Click(320, 320);
  EXPECT_EQ(bButton->clicks, 1);
  Scene::HideDialog(scene.get(), b);
  Click(20, 20);
  EXPECT_EQ(aButton->clicks, 1);
}

TEST_F(SceneTest, ACallBackMayHideItsDialogAndShowAnotherDuringTheWalk) {
  Dialog* a = Scene::GetDialog(scene.get(), "DIALOG_A", false);
  Dialog* b = Scene::GetDialog(scene.get(), "DIALOG_B", false);
  a->SetPosition(0, 0);
  b->SetPosition(0, 0);
  struct Swap {
    Scene* scene;
    Dialog* from;
    Dialog* to;
  } swap{scene.get(), a, b};
  TestButton* aButton = ShowWithButton(
      a,
      [](void* context, Object*) {
        // Runs while the dispatcher is still going through its groups, so both calls change the
        // set of groups during that walk. The context pointer leads to a local that has to live
        // until the drain is over.
        auto* s = static_cast<Swap*>(context);
        Scene::HideDialog(s->scene, s->from);
        Scene::ShowDialog(s->scene, s->to);
      },
      &swap);
  auto* bButton = dynamic_cast<TestButton*>(b->BindComponent("OK", nullptr, nullptr));
  // Two clicks in one drain: the first swaps the dialogs, the second reaches b.
  InputDispatcher* dispatcher = scene->GetInputDispatcher();
  for (int i = 0; i < 2; ++i) {
    dispatcher->Post(WM_LBUTTONDOWN, 1, Point(20, 20));
    dispatcher->Post(WM_LBUTTONUP, 0, Point(20, 20));
  }
  dispatcher->Update(0);
  EXPECT_EQ(aButton->clicks, 1);
  // Exactly one: the click that showed b must not count for b as well, though its button lies at
  // the same point.
  EXPECT_EQ(bButton->clicks, 1);
  EXPECT_FALSE(Scene::IsDialogVisible(scene.get(), "DIALOG_A"));
  EXPECT_TRUE(Scene::IsDialogVisible(scene.get(), "DIALOG_B"));
}

TEST_F(SceneTest, RemovingDialogsHidesAndDropsThem) {
  // Held by a reference because RemoveDialog drops the scene's own. DIALOG_B is never shown, so
  // RemoveAllDialogs has to cover hidden dialogs too.
  Ref<Dialog> a = Scene::GetDialog(scene.get(), "DIALOG_A", false);
  Scene::GetDialog(scene.get(), "DIALOG_B", false);
  Scene::ShowDialog(scene.get(), a.get());
  Scene::RemoveDialog(scene.get(), "DIALOG_A");
  EXPECT_EQ(Scene::FindDialog(scene.get(), "DIALOG_A"), nullptr);
  EXPECT_TRUE(scene->ShownDialogs().empty());
  // Only the scene's own group is left.
  EXPECT_EQ(scene->GetInputDispatcher()->GroupCount(), 1);
  Scene::RemoveAllDialogs(scene.get());
  EXPECT_EQ(Scene::FindDialog(scene.get(), "DIALOG_B"), nullptr);
}

TEST_F(SceneTest, ShowingAgainKeepsTheComponentsAndDropsEarlierInput) {
  ASSERT_NE(scene->FindComponent("SCENE_BUTTON"), nullptr);
  EXPECT_EQ(scene->GetState(), Scene::kInactive);
  scene->OnHide();
  // Posted while the scene is hidden and never drained, so the press is still queued when OnShow
  // runs and must be thrown away there.
  scene->GetInputDispatcher()->Post(WM_LBUTTONDOWN, 1, Point(1, 1));
  scene->OnShow();
  EXPECT_EQ(scene->GetInputDispatcher()->QueuedCount(), 0);
  int count = 0;
  for (GameNode* c = scene->GetComponents()->GetFirstChild(); c; c = c->GetNextSibling()) ++count;
  // OnShow has now run twice, the first time in SetUp; a second build of the components would give
  // 2.
  EXPECT_EQ(count, 1);
  // The scene's components hang under its root.
  EXPECT_EQ(scene->GetComponents()->GetParent(), scene->GetRoot());
}

}  // namespace
