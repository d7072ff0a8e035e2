// The game screen's questions, wedges and end of game on a one-player time-attack game:
// which dialog a mode opens, when a wedge is at stake, the won wedge's pause and the
// bonus round it leads to (also when another pause holds the game), the end with its
// level-end dialog, and the web restart.

#include <gtest/gtest.h>

#include <string>

#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "game/dialogs/DialogCategory.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPlayer.h"
#include "game/scenes/UIToken.h"
#include "portal/PortalServices.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/GameStateMachine.h"
#include "rules/PlayerStateMachine.h"
#include "rules/PositionData.h"
#include "rules/QuestionState.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/DialogStore.h"
#include "ui/SceneManager.h"

namespace {

// The game dialogs this range opens, as plain game dialogs.
const char kQuestionDialogs[] = R"(
  <DialogOrbquiz id="DIALOG_BONUS"/>
  <DialogOrbquiz id="DIALOG_CATEGORY"/>
  <DialogOrbquiz id="DIALOG_QUESTION_TIMEATTACK"/>
  <DialogYesNo id="DIALOG_YESNO"/>)";

constexpr int32_t kGameStatePlaying = 2;
constexpr int32_t kGameStateOver = 5;

TEST(SceneGameModesTest, EachModeHasItsQuestionAndLevelEndDialogs) {
  struct Case {
    int32_t mode;
    const char* question;
    const char* levelEnd;
  };
  const Case cases[] = {
      {0, "DIALOG_QUESTION_CUSTOM", "DIALOG_LEVELENDSOLITAIRE"},
      {1, "DIALOG_QUESTION_TIMEATTACK", "DIALOG_LEVELENDTIMEATTACK"},
      {2, "DIALOG_QUESTION_CUSTOM", "DIALOG_LEVELENDCUSTOM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    EXPECT_STREQ(SceneGame::QuestionDialogName(c.mode), c.question);
    EXPECT_STREQ(SceneGame::LevelEndDialogName(c.mode), c.levelEnd);
  }
}

// A board record with only the flags the wedge rule reads.
Ref<PositionData> MakeSpace(int32_t category, bool wedge, bool hub) {
  Ref<PropertyNode> record(new PropertyNode("position", "Space"));
  record->Add(new PropertyValue("category", std::to_string(category), Typing::Untyped));
  record->Add(new PropertyValue("isWedge", wedge ? "true" : "false", Typing::Untyped));
  record->Add(new PropertyValue("isHub", hub ? "true" : "false", Typing::Untyped));
  return Ref<PositionData>(new PositionData(record.get()));
}

class SceneGameQuestionsTest : public TimeAttackScreenTest {
 protected:
  std::string MoreDefinitions() const override { return kQuestionDialogs; }
  // Past the players' appearance into the first turn.
  void BeginPlay() {
    SceneGame::BeginPlay(game, nullptr);
    Run(3000);
    ASSERT_EQ(GameState(), kGameStatePlaying);
  }
  static GamePlayer* Player() { return GameController::Instance()->GetCurrentPlayer(); }
  static int32_t Depth() { return GameController::Instance()->GetPauseDepth(); }
};

TEST_F(SceneGameQuestionsTest, TheWedgeIsAtStakeOnlyWhereTheRulesAwardIt) {
  GamePlayer* player = Player();
  GameRules* rules = GameController::Instance()->GetRules();
  player->SetWedge(3, true);
  struct Case {
    const char* what;
    Ref<PositionData> space;
    int32_t category;
    bool anyQuestion;
    bool atStake;
  };
  const Case cases[] = {
      {"ordinary space", MakeSpace(1, false, false), 1, false, false},
      {"ordinary space, wedge on any question", MakeSpace(1, false, false), 1, true, true},
      {"wedge space", MakeSpace(1, true, false), 1, false, true},
      {"wedge space of a held wedge", MakeSpace(3, true, false), 3, true, false},
      {"no category", MakeSpace(-1, true, false), -1, true, false},
      {"hub without all wedges", MakeSpace(-1, false, true), 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rules->wedgeOnAnyQuestion = c.anyQuestion;
    EXPECT_EQ(SceneGame::CanWinWedge(player, c.space.get(), rules, c.category), c.atStake);
  }
  // With every wedge needed the hub asks the winning question: no wedge is at stake.
  for (int32_t category = 0; category < 6; ++category) player->SetWedge(category, true);
  player->SetWedge(2, false);
  rules->wedgesNeeded = 5;
  EXPECT_FALSE(SceneGame::CanWinWedge(player, MakeSpace(-1, false, true).get(), rules, 2));
}

TEST_F(SceneGameQuestionsTest, TheHubAsksTheChosenCategoryAndASpaceItsOwn) {
  GamePlayer* player = Player();
  const Ref<PositionData> hub = MakeSpace(-1, false, true);
  ChosenCategory = 4;
  EXPECT_EQ(game->QuestionCategory(player, hub.get()), 4);
  EXPECT_EQ(game->QuestionCategory(player, MakeSpace(2, true, false).get()), 2);
  // No category chosen: nothing can be asked, whatever the dialog did.
  ChosenCategory = -1;
  EXPECT_EQ(game->QuestionCategory(player, hub.get()), -1);
}

TEST_F(SceneGameQuestionsTest, AQuestionThatCannotBeAskedEndsTheTurnAsATimeOut) {
  BeginPlay();
  // No dealer has questions here: the player is answering, and nothing can be asked.
  Player()->GetStateMachine()->SetState(4);
  const int32_t lives = Player()->GetLives();
  game->OpenQuestion();
  EXPECT_EQ(Player()->GetTimeOuts(), 1);
  EXPECT_EQ(Player()->GetLives(), lives - 1);
  EXPECT_EQ(CurrentQuestion.get(), nullptr);
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_QUESTION_TIMEATTACK"));
}

TEST_F(SceneGameQuestionsTest, AWonWedgeHoldsTheGameUntilItHasLanded) {
  BeginPlay();
  game->WedgeWon();
  EXPECT_EQ(Depth(), 1);
  EXPECT_TRUE(game->GetTokenLayer()->IsSuspended());
  EXPECT_FALSE(game->GetPlayerLayer()->IsSuspended());
  Run(200);
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(GameState(), kGameStatePlaying);
  EXPECT_FALSE(game->GetTokenLayer()->IsSuspended());
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_BONUS"));
}

TEST_F(SceneGameQuestionsTest, TheLastWedgeOpensTheBonusRound) {
  BeginPlay();
  for (int32_t category = 0; category < 6; ++category) Player()->SetWedge(category, true);
  game->WedgeWon();
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_BONUS"));
  Run(200);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_BONUS"));
  EXPECT_EQ(Depth(), 0);
}

TEST_F(SceneGameQuestionsTest, TheBonusRoundWaitsForAPauseThatFellIntoTheWedgesFlight) {
  BeginPlay();
  for (int32_t category = 0; category < 6; ++category) Player()->SetWedge(category, true);
  game->WedgeWon();
  // The pause key during the flight: the paused machine would ignore the bonus round.
  GameController::Instance()->PauseGame();
  Run(200);
  EXPECT_TRUE(game->IsBonusDue());
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_BONUS"));
  GameController::Instance()->ResumeGame();
  EXPECT_FALSE(game->IsBonusDue());
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_BONUS"));
}

// Whether the panel shows nothing any more.
bool PanelGone(GameNode* panel) {
  for (GameNode* child = panel->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (ObjectCast<Sprite>(child) != nullptr && child->IsVisible()) return false;
  }
  return true;
}

TEST_F(SceneGameQuestionsTest, TheEndTakesPanelsAndTokensAwayThenShowsTheLevelEnd) {
  BeginPlay();
  GamePlayer* player = Player();
  UIToken* token = game->FindToken(player->GetName());
  UIPlayer* panel = game->FindPlayerPanel(player->GetName());
  ASSERT_NE(token, nullptr);
  ASSERT_NE(panel, nullptr);
  game->GameOver({player});
  EXPECT_EQ(Depth(), 1);
  ASSERT_NE(game->GetLevelEndDialog(), nullptr);
  EXPECT_EQ(game->GetRanking(), std::vector<GamePlayer*>{player});
  // The panel goes first, the token after it, the level end last.
  Run(150);
  EXPECT_TRUE(token->IsVisible());
  EXPECT_FALSE(Scene::IsDialogVisible(game, "DIALOG_LEVELENDTIMEATTACK"));
  Run(3000);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_LEVELENDTIMEATTACK"));
  EXPECT_FALSE(token->IsVisible());
  EXPECT_TRUE(PanelGone(panel));
  // The end keeps its pause: the level end leads away from the game.
  EXPECT_EQ(Depth(), 1);
  // And the pause button no longer asks for the pause screen over it.
  SceneGame::OnPauseButton(game, nullptr);
  EXPECT_FALSE(game->IsPauseRequested());
}

TEST_F(SceneGameQuestionsTest, TheGamesLastAnswerEndsItOnTheScreen) {
  BeginPlay();
  // Wrong answers until the lives are gone end a time-attack game.
  for (int i = 0; i < 20 && GameState() == kGameStatePlaying; ++i) {
    Player()->GetStateMachine()->SetState(4);
    Player()->OnAnswer(AnswerWrong, 0);
    Run(100);
  }
  EXPECT_EQ(Player()->GetLives(), 0);
  Run(3000);
  EXPECT_EQ(GameController::Instance()->GetStateMachine()->GetPreviousState(), kGameStateOver);
  EXPECT_TRUE(Scene::IsDialogVisible(game, "DIALOG_LEVELENDTIMEATTACK"));
}

TEST_F(SceneGameQuestionsTest, TheWebRestartGoesToTheTitleOrTheAdvertisement) {
  StartPortal();
  Ref<Scene> title(DialogStore::Instance()->CreateDialogAs<Scene>("SCENE_TITLE"));
  manager->AddScene("SCENE_TITLE", title.get());
  struct Case {
    bool showAds;
    bool hasDownloadable;
    bool advert;
  };
  for (const Case& c :
       {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.showAds) + std::to_string(c.hasDownloadable));
    SceneGame::showAds = c.showAds;
    SceneGame::hasDownloadable = c.hasDownloadable;
    Scene::RemoveAllDialogs(game);
    const int32_t played = PortalServices::Instance()->Session().GamesCounted();
    SceneGame::RestartWeb(nullptr, nullptr);
    EXPECT_EQ(PortalServices::Instance()->Session().GamesCounted(), played + 1);
    EXPECT_EQ(Scene::IsDialogVisible(game, "DIALOG_ADVERT"), c.advert);
    EXPECT_EQ(manager->GetNextScene(), c.advert ? nullptr : title.get());
    manager->SetNextScene(nullptr);
  }
  SceneGame::showAds = true;
  SceneGame::hasDownloadable = true;
}

TEST_F(SceneGameQuestionsTest, TheRestartKeyAsksBeforeTheWebRestart) {
  StartPortal();
  game->OnChar('r');
  Frame();
  // The box is kept under its message.
  ASSERT_TRUE(Scene::IsDialogVisible(game, "TEXT_DIALOG_WEBRESTART"));
  // Nothing is counted until the answer is yes.
  EXPECT_EQ(PortalServices::Instance()->Session().GamesCounted(), 0);
}

}  // namespace
