#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/PropertyFile.h"
#include "core/storage/StorageMode.h"
#include "game/scenes/PanelColumn.h"
#include "game/scenes/UIPlayer.h"
#include "platform/PlatformClasses.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/TurnState.h"
#include "tests/game/ConstantFiles.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/UiClasses.h"

namespace {

// Panels on the game's own definitions and texts, for players of a game the rules run.
class UIPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreClasses();
    RegisterPlatformClasses();
    RegisterUiClasses();
    GlobalVariables::Create();
    constants = LoadConstantFiles();
    DialogStore::Create(DialogStore::kDefinitionFile);
    GameEventBus::Create();
    GameController::Create(nullptr);
  }

  void TearDown() override {
    panels.clear();
    GameController::ReleaseInstance();
    GameEventBus::ReleaseInstance();
    DialogStore::ReleaseInstance();
    constants = nullptr;
    GlobalVariables::ReleaseInstance();
    ObjectFactory::ReleaseInstance();
  }

  // A game of `count` players in `mode`, each with a panel.
  void Start(int32_t mode, int count, int32_t wedgesNeeded = 6) {
    Ref<GameRules> rules(new GameRules());
    rules->mode = mode;
    rules->wedgesNeeded = wedgesNeeded;
    Ref<PlayerList> players(new PlayerList());
    for (int i = 0; i < count; ++i) players->Add(new GamePlayer("P" + std::to_string(i), i));
    ASSERT_TRUE(GameController::Instance()->StartGame(
        rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
    for (int i = 0; i < count; ++i) {
      panels.emplace_back(new UIPlayer(players->At(i)));
      panels.back()->Show(false, nullptr, nullptr);
    }
  }

  GamePlayer* Player(int i) const { return panels[static_cast<size_t>(i)]->GetPlayer(); }
  int VisibleLives(int i) const {
    int count = 0;
    for (int32_t n = 0; n < UIPlayer::kLifePictures; ++n)
      count += panels[static_cast<size_t>(i)]->GetLife(n)->IsVisible() ? 1 : 0;
    return count;
  }

  // One frame of a panel's tree, the panel before its children as the scene runs them.
  static void Frame(UIPlayer* panel, int32_t elapsed) {
    panel->RunModifiers(elapsed);
    for (GameNode* child = panel->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
      child->RunModifiers(elapsed);
  }

  // Runs frames until the panel's ticker has arrived (and one frame more), collecting the
  // texts `line` shows on the way.
  static std::vector<std::string> CountUp(UIPlayer* panel, Label* line) {
    std::vector<std::string> texts{WStringToString(line->GetText())};
    LabelTicker* ticker = panel->GetTicker();
    for (int frame = 0; frame < 2000 && ticker->GetValue() != ticker->GetTarget(); ++frame) {
      Frame(panel, 16);
      if (WStringToString(line->GetText()) != texts.back())
        texts.push_back(WStringToString(line->GetText()));
    }
    Frame(panel, 16);
    EXPECT_EQ(WStringToString(line->GetText()), texts.back()) << "changed after arriving";
    return texts;
  }

  // The number in "<label>: <number><suffix>", its thousands joined by the text file's
  // separator; -1 when the text has another form.
  static int Number(const std::string& text, const std::string& label, const std::string& suffix) {
    const std::string head = label + ": ";
    if (!text.starts_with(head) || !text.ends_with(suffix)) return -1;
    const std::string number = text.substr(head.size(), text.size() - head.size() - suffix.size());
    std::string digits;
    for (size_t i = 0; i < number.size(); ++i) {
      // Counted from the right, every fourth place is the separator.
      const bool separator = (number.size() - i) % 4 == 0;
      if (separator != (number[i] == ',')) return -1;
      if (!separator && (number[i] < '0' || number[i] > '9')) return -1;
      if (!separator) digits += number[i];
    }
    return digits.empty() || number[0] == ',' ? -1 : std::stoi(digits);
  }

  static std::vector<int> Numbers(const std::vector<std::string>& texts, const std::string& label,
                                  const std::string& suffix) {
    std::vector<int> numbers;
    for (const std::string& text : texts) {
      numbers.push_back(Number(text, label, suffix));
      EXPECT_GE(numbers.back(), 0) << "badly formed: " << text;
    }
    return numbers;
  }

  ScopedCurrentFolder inSources{ORBQUIZ_SOURCE_DIR};
  Ref<PropertyFile> constants;
  std::vector<Ref<UIPlayer>> panels;
};

}  // namespace

TEST(UIPlayerPercentage, IsWholePercentRoundedDownInIntegers) {
  struct Case {
    int32_t right, answered, percent;
  } cases[] = {{0, 0, 0},   {2, 3, 66}, {53, 100, 53}, {29, 50, 58},
               {1, 1, 100}, {0, 4, 0},  {7, 9, 77}};
  for (const Case& c : cases)
    EXPECT_EQ(UIPlayer::Percentage(c.right, c.answered), c.percent) << c.right << "/" << c.answered;
}

TEST_F(UIPlayerTest, TimeAttackShowsTheScoreAndTheLivesAndAWrongAnswerTakesTheLastLife) {
  Start(GameModeTimeAttack, 1);
  UIPlayer* panel = panels[0].get();
  EXPECT_TRUE(panel->GetStatLine1()->IsVisible());
  EXPECT_FALSE(panel->GetStatLine2()->IsVisible());
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Score: 0");
  EXPECT_EQ(VisibleLives(0), 5);
  panel->ShowScore(1234567);
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Score: 1,234,567");

  Player(0)->OnWrong();
  // The life whose index is the lives left sounds, pulses and fades.
  EXPECT_EQ(panel->GetLife(4)->ModifierCount(), 3);
  EXPECT_EQ(panel->GetLife(3)->ModifierCount(), 0);
  Player(0)->OnTimeOut();
  EXPECT_EQ(panel->GetLife(3)->ModifierCount(), 3);
}

// The rules take a life for a wrong answer on the hub with every wedge held as well;
// the panel shows that loss like any other.
TEST_F(UIPlayerTest, ALifeLostWithAllWedgesHeldGoesOutToo) {
  Start(GameModeTimeAttack, 1, 0);
  ASSERT_TRUE(Player(0)->HasAllWedges());
  Player(0)->OnWrong();
  EXPECT_EQ(Player(0)->GetLives(), 4);
  EXPECT_EQ(panels[0]->GetLife(4)->ModifierCount(), 3);
  panels[0]->RefreshStatus();
  EXPECT_EQ(VisibleLives(0), 4);
}

TEST_F(UIPlayerTest, LivesBeyondThePicturesAreNoHarm) {
  Start(GameModeTimeAttack, 1);
  for (int i = 0; i < 7; ++i) Player(0)->OnWrong();
  EXPECT_EQ(Player(0)->GetLives(), -2);
  panels[0]->RefreshStatus();
  EXPECT_EQ(VisibleLives(0), 0);
}

TEST_F(UIPlayerTest, SolitaireCountsTheAnswersAndTheirShareOfRightOnes) {
  Start(GameModeSolitaire, 1);
  UIPlayer* panel = panels[0].get();
  EXPECT_TRUE(panel->GetStatLine1()->IsVisible());
  EXPECT_TRUE(panel->GetStatLine2()->IsVisible());
  EXPECT_EQ(VisibleLives(0), 0);
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Answered: 0");
  EXPECT_EQ(panel->GetStatLine2()->GetText(), u"Right: 0%");
  Player(0)->OnWrong();
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Answered: 1");
  EXPECT_EQ(panel->GetStatLine2()->GetText(), u"Right: 0%");
  EXPECT_EQ(panel->GetLife(4)->ModifierCount(), 0);
}

TEST_F(UIPlayerTest, CustomGamesShowNeitherStatisticsNorLives) {
  Start(GameModeCustom, 1);
  EXPECT_FALSE(panels[0]->GetStatLine1()->IsVisible());
  EXPECT_FALSE(panels[0]->GetStatLine2()->IsVisible());
  EXPECT_EQ(VisibleLives(0), 0);
}

TEST_F(UIPlayerTest, WedgesShowForTheWedgesHeldAtTheirPlaces) {
  Start(GameModeSolitaire, 1);
  Player(0)->SetWedge(2, true);
  Player(0)->SetWedge(5, true);
  panels[0]->RefreshStatus();
  for (int32_t c = 0; c < 6; ++c)
    EXPECT_EQ(panels[0]->GetWedge(c)->IsVisible(), c == 2 || c == 5) << c;
  EXPECT_EQ(panels[0]->GetWedge(1)->GetX(), -6);
  EXPECT_EQ(panels[0]->GetWedge(1)->GetY(), 32);
}

// The short panel of three or four players keeps its statistics inside its rows, beside
// the token, the wedges on the token, and the tall panel comes back whole.
TEST_F(UIPlayerTest, TheShortPanelPutsTheStatisticsBesideTheTokenWithinItsRows) {
  Start(GameModeSolitaire, 3);
  UIPlayer* panel = panels[0].get();
  const int32_t tokenX = panel->GetToken()->GetX();
  const int32_t lineX = panel->GetStatLine1()->GetX();
  const int32_t lineWidth = panel->GetStatLine1()->GetWidth();
  panel->SetCompact(true);
  panel->Show(false, nullptr, nullptr);
  const int32_t shift = panel->GetToken()->GetX() - tokenX;
  EXPECT_LT(shift, 0);
  EXPECT_EQ(panel->GetWedge(1)->GetX(), -6 + shift);
  EXPECT_EQ(panel->GetWedge(1)->GetY(), 32);
  for (Label* line : {panel->GetStatLine1(), panel->GetStatLine2()}) {
    EXPECT_TRUE(line->IsVisible());
    // Right of the token's 40 pixels, inside the panel's 128.
    EXPECT_GE(line->GetX(), panel->GetToken()->GetX() + 20);
    EXPECT_LE(line->GetX() + line->GetWidth(), 64);
    EXPECT_GE(line->GetY(), PanelColumn::kCompactPanel.top);
    EXPECT_LE(line->GetY() + line->GetHeight(), PanelColumn::kCompactPanel.bottom);
  }
  EXPECT_GE(panel->GetStatLine2()->GetY(),
            panel->GetStatLine1()->GetY() + panel->GetStatLine1()->GetHeight());
  EXPECT_EQ(panel->GetHighlight()->GetY(), PanelColumn::kCompactPanel.top);

  panel->SetCompact(false);
  panel->RefreshStatus();
  EXPECT_EQ(panel->GetToken()->GetX(), tokenX);
  EXPECT_EQ(panel->GetWedge(1)->GetX(), -6);
  EXPECT_EQ(panel->GetStatLine1()->GetX(), lineX);
  EXPECT_EQ(panel->GetStatLine1()->GetWidth(), lineWidth);
  EXPECT_EQ(panel->GetStatLine2()->GetY(), 80);
  EXPECT_EQ(panel->GetHighlight()->GetY(), PanelColumn::kTallPanel.top);
}

TEST_F(UIPlayerTest, OnlyTheCurrentPlayerOfSeveralIsHighlighted) {
  Start(GameModeSolitaire, 2);
  GameController::Instance()->GetTurnState()->currentPlayer = 1;
  panels[0]->OnTurnStart(nullptr);
  panels[1]->OnTurnStart(nullptr);
  EXPECT_EQ(panels[0]->GetHighlight()->ModifierCount(), 0);
  EXPECT_EQ(panels[1]->GetHighlight()->ModifierCount(), 3);
  panels[1]->OnTurnEnd(nullptr);
  EXPECT_EQ(panels[1]->GetHighlight()->ModifierCount(), 2);
}

TEST_F(UIPlayerTest, ASinglePlayerIsNeverHighlighted) {
  Start(GameModeSolitaire, 1);
  panels[0]->OnTurnStart(nullptr);
  EXPECT_EQ(panels[0]->GetHighlight()->ModifierCount(), 0);
  EXPECT_FALSE(panels[0]->GetHighlight()->IsVisible());
}

TEST_F(UIPlayerTest, TimeAttackScoresCountUpInGroupsOfThousands) {
  Start(GameModeTimeAttack, 1);
  UIPlayer* panel = panels[0].get();
  Player(0)->CountAnswer(AnswerRight, 25000);
  panel->UpdateScore();
  const std::vector<std::string> texts = CountUp(panel, panel->GetStatLine1());
  EXPECT_EQ(texts.front(), "Score: 0");
  EXPECT_EQ(texts.back(), "Score: 25,000");
  // Digits without the separators would not pass.
  ASSERT_EQ(Number("Score: 25000", "Score", ""), -1);
  const std::vector<int> numbers = Numbers(texts, "Score", "");
  // It counts: more than the two ends show, always upward.
  EXPECT_GT(numbers.size(), 3u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));
  EXPECT_TRUE(
      std::any_of(numbers.begin(), numbers.end(), [](int n) { return n > 1000 && n < 25000; }));

  // A right answer of normal play counts on from there.
  Player(0)->CountAnswer(AnswerRight, 1234567);
  Player(0)->OnWrong();
  EXPECT_EQ(CountUp(panel, panel->GetStatLine1()).back(), "Score: 1,259,567");
}

TEST_F(UIPlayerTest, SolitaireShowsTheAnsweredCountAtOnceAndCountsThePercentage) {
  Start(GameModeSolitaire, 1);
  UIPlayer* panel = panels[0].get();
  Player(0)->OnRight();
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Answered: 1");
  std::vector<std::string> texts = CountUp(panel, panel->GetStatLine2());
  EXPECT_EQ(texts.front(), "Right: 0%");
  EXPECT_EQ(texts.back(), "Right: 100%");
  std::vector<int> numbers = Numbers(texts, "Right", "%");
  EXPECT_GT(numbers.size(), 3u);
  EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end()));

  // A wrong answer counts the share down.
  Player(0)->OnWrong();
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Answered: 2");
  texts = CountUp(panel, panel->GetStatLine2());
  EXPECT_EQ(texts.back(), "Right: 50%");
  numbers = Numbers(texts, "Right", "%");
  EXPECT_TRUE(std::is_sorted(numbers.rbegin(), numbers.rend()));
}

TEST_F(UIPlayerTest, ShowPutsTheFirstValuesUpWithoutCounting) {
  Start(GameModeTimeAttack, 1);
  UIPlayer* panel = panels[0].get();
  Player(0)->CountAnswer(AnswerRight, 2500);
  panel->Show(false, nullptr, nullptr);
  EXPECT_EQ(panel->GetStatLine1()->GetText(), u"Score: 2,500");
  EXPECT_EQ(panel->GetTicker()->GetValue(), 2500);
  EXPECT_EQ(CountUp(panel, panel->GetStatLine1()), std::vector<std::string>{"Score: 2,500"});
}

TEST_F(UIPlayerTest, CustomGamesGiveTheTickerNoTarget) {
  Start(GameModeCustom, 1);
  Player(0)->CountAnswer(AnswerRight, 900);
  panels[0]->UpdateScore();
  Player(0)->OnWrong();
  EXPECT_EQ(panels[0]->GetTicker()->GetTarget(), 0);
  Frame(panels[0].get(), 100);
  EXPECT_EQ(panels[0]->GetStatLine1()->GetText(), u"");
}

// A ticker that outlives its panel counts on without calling the panel back.
TEST_F(UIPlayerTest, ATickerHeldPastItsPanelDoesNotCallItBack) {
  Start(GameModeTimeAttack, 1);
  Ref<LabelTicker> ticker(panels[0]->GetTicker());
  panels.clear();
  ticker->SetTarget(50);
  for (int frame = 0; frame < 200; ++frame) ticker->RunModifiers(16);
  EXPECT_EQ(ticker->GetValue(), 50);
}
