// The category choice over a plain screen, with a running game whose player stands on
// the hub choosing a category: the buttons, the fade-out and what the player hears
// after it, and the wedge marks of games where every question can win a wedge.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/dialogs/DialogCategory.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/PlayerListener.h"
#include "rules/TurnState.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Scene.h"

namespace {

constexpr char kName[] = "DIALOG_CATEGORY";

// Six plain buttons, and the twelve wedge marks, all visible by definition but those of
// category 2, which the definition hides.
std::string Definitions() {
  std::string components;
  for (int n = 0; n < 6; ++n) {
    const std::string y = std::to_string(10 + 40 * n);
    const std::string digit = std::to_string(n);
    const std::string hidden = n == 2 ? " visible=\"false\"" : "";
    components += "<Sprite name=\"WEDGELEFT_CATEGORY" + digit + "\" x=\"0\" y=\"" + y +
                  "\" width=\"10\" height=\"10\"" + hidden + "/>";
    components += "<Button name=\"BUTTON_CATEGORY" + digit + "\" x=\"20\" y=\"" + y +
                  "\" width=\"100\" height=\"120\"/>";
    components += "<Sprite name=\"WEDGERIGHT_CATEGORY" + digit + "\" x=\"130\" y=\"" + y +
                  "\" width=\"10\" height=\"10\"" + hidden + "/>";
  }
  return "<root><Node id=\"dialogs\"><DialogCategory id=\"DIALOG_CATEGORY\" autocenter=\"true\" "
         "width=\"150\" height=\"260\"><Vector id=\"components\">" +
         components + "</Vector></DialogCategory></Node></root>";
}

class QuestionCount : public PlayerListener {
 public:
  void OnQuestion(PlayerEvent*) override { ++questions; }
  int questions = 0;
};

class DialogCategoryTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    const std::string path = dir.File("category.xml");
    std::ofstream(path) << Definitions();
    DialogStore::Instance()->AddFile(path);
    DialogStore::Instance()->Load();
    screen = MakeCurrent("SCENE_PLAIN");
    ASSERT_NE(screen, nullptr);
    GameEventBus::Create()->AddPlayerListener(&count);
  }
  void TearDown() override {
    if (GameEventBus* bus = GameEventBus::Instance()) bus->RemovePlayerListener(&count);
    GameScreenTest::TearDown();
  }
  // A one-player game whose player has reached the hub without all wedges.
  GamePlayer* StartGame(bool wedgeOnAnyQuestion, std::initializer_list<int32_t> wedges) {
    GameController* controller = GameController::Create(nullptr);
    Ref<GameRules> rules(new GameRules());
    rules->wedgesNeeded = 6;
    rules->wedgeOnAnyQuestion = wedgeOnAnyQuestion;
    Ref<PlayerList> players(new PlayerList());
    players->Add(new GamePlayer("P0", 0));
    EXPECT_TRUE(
        controller->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
    GamePlayer* player = players->At(0);
    for (int32_t wedge : wedges) player->SetWedge(wedge, true);
    player->GetStateMachine()->SetState(PlayerChoosingCategory);
    return player;
  }
  DialogCategory* Open() {
    auto* dialog = ObjectCast<DialogCategory>(Scene::GetDialog(screen, kName, true));
    if (dialog != nullptr) Scene::ShowDialog(screen, dialog);
    Run(2 * kTestFadeMs);
    return dialog;
  }
  static void Press(GameNode* node) {
    auto* button = ObjectCast<Button>(node);
    ASSERT_NE(button, nullptr);
    button->OnLeftDown(button->GetAbsoluteX() + 2, button->GetAbsoluteY() + 2, 1, false);
    button->OnLeftUp(button->GetAbsoluteX() + 2, button->GetAbsoluteY() + 2, 0);
  }

  Scene* screen = nullptr;
  QuestionCount count;
};

TEST_F(DialogCategoryTest, EachButtonChoosesItsCategoryAndThePlayerHearsItAfterTheFade) {
  for (int32_t category = 0; category < 6; ++category) {
    SCOPED_TRACE(category);
    GamePlayer* player = StartGame(false, {});
    count.questions = 0;
    DialogCategory* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(ChosenCategory, -1);
    Press(dialog->GetButton(category));
    EXPECT_EQ(ChosenCategory, category);
    // Told only once the dialog has gone.
    EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerChoosingCategory);
    EXPECT_NE(Scene::FindDialog(screen, kName), nullptr);
    Run(2 * kTestFadeMs);
    EXPECT_EQ(Scene::FindDialog(screen, kName), nullptr);
    EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerAnswering);
    EXPECT_EQ(count.questions, 1);
    GameController::ReleaseInstance();
  }
}

TEST_F(DialogCategoryTest, OnlyTheFirstOfTwoChoicesCounts) {
  StartGame(false, {});
  DialogCategory* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Press(dialog->GetButton(4));
  // Both on one frame, and one during the fade.
  DialogCategory::OnCategoryButton(dialog, dialog->GetButton(1));
  Run(kTestFadeMs / 2);
  Press(dialog->GetButton(2));
  Run(2 * kTestFadeMs);
  EXPECT_EQ(ChosenCategory, 4);
  EXPECT_EQ(count.questions, 1);
}

TEST_F(DialogCategoryTest, ADialogClosedWithoutAChoiceLeadsToNoQuestion) {
  GamePlayer* player = StartGame(false, {});
  {
    Ref<DialogCategory> dialog(Open());
    ASSERT_TRUE(dialog);
    // A call from anything but its six buttons chooses nothing.
    Ref<Button> stranger(new Button(nullptr));
    DialogCategory::OnCategoryButton(dialog.get(), stranger.get());
    Run(2 * kTestFadeMs);
    EXPECT_NE(Scene::FindDialog(screen, kName), nullptr);
    Scene::RemoveDialog(screen, kName);
  }
  Run(2 * kTestFadeMs);
  EXPECT_EQ(ChosenCategory, -1);
  EXPECT_EQ(player->GetStateMachine()->GetState(), PlayerChoosingCategory);
  EXPECT_EQ(count.questions, 0);
}

TEST_F(DialogCategoryTest, TheWedgeMarksShowTheWedgesThePlayerLacksWhenAnyQuestionWinsOne) {
  struct Case {
    bool anyQuestion;
    std::initializer_list<int32_t> held;
    std::array<bool, 6> shown;
  };
  const Case cases[] = {
      {true, {0, 3}, {false, true, true, false, true, true}},
      {true, {}, {true, true, true, true, true, true}},
      // Off: the marks keep the definition's visibility.
      {false, {0, 3}, {true, true, false, true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.anyQuestion);
    StartGame(c.anyQuestion, c.held);
    Ref<DialogCategory> dialog(
        ObjectCast<DialogCategory>(DialogStore::Instance()->CreateDialog(kName)));
    ASSERT_TRUE(dialog);
    for (int32_t n = 0; n < 6; ++n) {
      for (const char* prefix :
           {DialogCategory::kLeftWedgePrefix, DialogCategory::kRightWedgePrefix}) {
        GameNode* mark = dialog->FindComponent(prefix + std::to_string(n));
        ASSERT_NE(mark, nullptr);
        EXPECT_EQ(mark->IsVisible(), c.shown[static_cast<size_t>(n)]) << prefix << n;
      }
    }
    GameController::ReleaseInstance();
  }
}

}  // namespace
