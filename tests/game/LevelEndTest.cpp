// The level ends over the game screen: the shares of right answers, the token pictures
// made from a player's colour and wedges, continuing to the advertisement or the title,
// and the time-attack presentation with a game's results.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/resources/ResourceManager.h"
#include "core/resources/ResourceSection.h"
#include "game/dialogs/DialogLevelEnd.h"
#include "game/dialogs/DialogLevelEndTimeAttack.h"
#include "game/scenes/SceneGame.h"
#include "platform/UpdateTask.h"
#include "portal/PortalServices.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerList.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "tests/game/BoardFixtures.h"
#include "tests/game/GameScreenFixtures.h"
#include "ui/Button.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/ModifierPulse.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

const char kLevelEndDefinitions[] = R"(<root><Node id="dialogs">
  <DialogLevelEnd id="LEVELEND_PLAIN" width="500" height="400">
    <Vector id="components">
      <Sprite name="TOKEN0"/><Sprite name="TOKEN1"/><Sprite name="TOKEN2"/><Sprite name="TOKEN3"/>
      <Button name="BUTTON_CLICKTOCONTINUE" x="100" y="300" width="100" height="40"/>
    </Vector>
  </DialogLevelEnd>
  <DialogLevelEnd id="LEVELEND_TWO_TOKENS" width="500" height="400">
    <Vector id="components"><Sprite name="TOKEN0"/><Sprite name="TOKEN1"/></Vector>
  </DialogLevelEnd>
  <DialogLevelEndTimeAttack id="LEVELEND_TIMEATTACK" width="500" height="400">
    <Vector id="components">
      <Sprite name="BANNER_GLOW" x="250" y="175" width="300" height="200" alpha="0"/>
      <Sprite name="BANNER" x="250" y="500" width="300" height="200"/>
      <Sprite name="SHOUT" alpha="0"/><Sprite name="SHOUTHIGHLIGHT" alpha="0"/>
      <Label name="LABEL_SCORE" width="80" height="20" alpha="0"/>
      <Label name="LABEL_SCORE_VALUE" x="300" y="100" width="80" height="20" alpha="0"/>
      <Label name="LABEL_ANSWERED" width="80" height="20" alpha="0"/>
      <Label name="LABEL_ANSWERED_VALUE" x="300" y="130" width="80" height="20" alpha="0"/>
      <Label name="LABEL_ANSWEREDRIGHT" width="80" height="20" alpha="0"/>
      <Label name="LABEL_ANSWEREDRIGHT_VALUE" x="300" y="160" width="80" height="20" alpha="0"/>
      <Label name="LABEL_PERCENTAGE" width="80" height="20" alpha="0"/>
      <Label name="LABEL_PERCENTAGE_VALUE" x="300" y="190" width="80" height="20" alpha="0"/>
      <Sprite name="TOKEN0" alpha="0"/>
      <Button name="BUTTON_CLICKTOCONTINUE" x="100" y="300" width="100" height="40" alpha="0"/>
    </Vector>
  </DialogLevelEndTimeAttack>
  <DialogLevelEndTimeAttack id="LEVELEND_EMPTY" width="500" height="400"/>
</Node>
<LabelTicker id="SCORETICKER" type="relative" param="8" interval="20" dot="false"/>
<LabelTicker id="STATTICKER" type="value" add="1" interval="20" dot="false"/>
</root>)";

constexpr int32_t kSide = 4;

// Token pictures of colour c: opaque 0x0000Cc but for a transparent top-left pixel.
uint32_t TokenPixel(int32_t colour, int32_t x, int32_t y) {
  return x == 0 && y == 0 ? 0x00000000u : 0xFF0000C0u | static_cast<uint32_t>(colour);
}
// Wedge c: opaque 0x00Cc00 in the pixel (c % 4, 1 + c / 4), and wedges 4 and 5 both in
// (3, 3) as well; 0x80 alpha over the token's transparent corner for wedge 0.
uint32_t WedgePixel(int32_t category, int32_t x, int32_t y) {
  const uint32_t colour = 0x0000C000u | static_cast<uint32_t>(category) << 8;
  if (x == category % 4 && y == 1 + category / 4) return 0xFF000000u | colour;
  if (category >= 4 && x == 3 && y == 3) return 0xFF000000u | colour;
  if (category == 0 && x == 0 && y == 0) return 0x80000000u | colour;
  return 0;
}

class LevelEndTest : public GameScreenTest {
 protected:
  void SetUp() override {
    GameScreenTest::SetUp();
    TuningConstants::LEVELEND_SOUND_SCORE_INTERVAL = 70;
    Ref<PropertyValue> percent(new PropertyValue("TEXT_GLOBAL_SIGNS_PERCENTAGE", u"%"));
    GlobalVariables::StoreText(percent.get());
    const std::string path = dir.File("levelend.xml");
    std::ofstream(path) << kLevelEndDefinitions;
    DialogStore::Instance()->AddFile(path);
    DialogStore::Instance()->Load();
    resources = ResourceManager::Create();
    ASSERT_NE(resources, nullptr);
    resources->Activate();
    section = new ResourceSection(DialogLevelEnd::kSection);
    resources->AddSection(section.get());
    savedAds = SceneGame::showAds;
    savedDownloadable = SceneGame::hasDownloadable;
    game = MakeGameScreen();
    ASSERT_NE(game, nullptr);
    SceneGame::showAds = false;
    SceneGame::hasDownloadable = false;
  }
  void TearDown() override {
    SceneGame::showAds = savedAds;
    SceneGame::hasDownloadable = savedDownloadable;
    players = nullptr;
    game = nullptr;
    section = nullptr;
    GameScreenTest::TearDown();
    ResourceManager::Shutdown();
  }

  void AddTokenPictures() {
    for (int32_t c = 0; c < 6; ++c) {
      AddPicture(
          DialogLevelEnd::kTokenImage + std::to_string(c),
          MakePicture(kSide, kSide, [c](int32_t x, int32_t y) { return TokenPixel(c, x, y); }));
      AddPicture(
          DialogLevelEnd::kWedgeImage + std::to_string(c),
          MakePicture(kSide, kSide, [c](int32_t x, int32_t y) { return WedgePixel(c, x, y); }));
    }
    ASSERT_TRUE(resources->LoadSection(DialogLevelEnd::kSection));
    ASSERT_TRUE(resources->WaitForRequested(10000));
  }
  void AddPicture(const std::string& name, const Ref<Surface32>& picture) {
    section->AddResource(name, MakePictureResource(picture.get()).get());
  }

  // A running game of `count` players with colours 0, 1, ...; the first is current.
  void StartGame(int count, int32_t mode = 1) {
    Ref<GameRules> rules(new GameRules());
    rules->mode = mode;
    players = new PlayerList();
    for (int i = 0; i < count; ++i) players->Add(new GamePlayer("P" + std::to_string(i), i));
    ASSERT_TRUE(GameController::Instance()->StartGame(
        rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
  }
  std::vector<GamePlayer*> Ranking() const {
    std::vector<GamePlayer*> ranking;
    for (int i = 0; i < players->Count(); ++i) ranking.push_back(players->At(i));
    return ranking;
  }
  template <class T>
  T* Open(const char* name, bool show = true) {
    auto* dialog = ObjectCast<T>(Scene::GetDialog(game, name, true));
    if (dialog != nullptr) {
      if (players) dialog->SetRanking(Ranking());
      if (show) Scene::ShowDialog(game, dialog);
    }
    return dialog;
  }

  ResourceManager* resources = nullptr;
  Ref<ResourceSection> section;
  SceneGame* game = nullptr;
  Ref<PlayerList> players;
  bool savedAds = true;
  bool savedDownloadable = true;
};

GamePlayer* Answered(GamePlayer* player, int right, int wrong, int timeOuts, int32_t score = 10) {
  for (int n = 0; n < right; ++n) player->CountAnswer(AnswerRight, score);
  for (int n = 0; n < wrong; ++n) player->CountAnswer(AnswerWrong, 0);
  for (int n = 0; n < timeOuts; ++n) player->CountAnswer(AnswerTimeOut, 0);
  return player;
}

// Blending an opaque pixel over another may miss its channels by a step or two.
bool Near(uint32_t pixel, uint32_t expected) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>(pixel >> shift & 0xFF);
    const int b = static_cast<int>(expected >> shift & 0xFF);
    if (a - b > 3 || b - a > 3) return false;
  }
  return true;
}

std::u16string Text(Sprite* label) {
  auto* plain = ObjectCast<Label>(label);
  return plain != nullptr ? plain->GetText() : u"?";
}

// --- The share of right answers ----------------------------------------------------------

TEST(AnswerPercentage, IsComputedInWholeNumbersAndIsZeroWithoutAnswers) {
  struct Case {
    int right, wrong, timeOuts;
    int32_t percent;
  };
  // Cases a float share times 100 gets wrong (7 of 10 as 69, 53 of 100 as 52), the
  // rounding down of thirds and sevenths, and no answers at all.
  const Case cases[] = {{7, 3, 0, 70}, {9, 1, 0, 90},  {13, 7, 0, 65}, {53, 40, 7, 53},
                        {2, 1, 0, 66}, {5, 1, 1, 71},  {0, 3, 2, 0},   {4, 0, 0, 100},
                        {0, 0, 0, 0},  {1, 0, 199, 0}, {199, 1, 0, 99}};
  for (const Case& c : cases) {
    Ref<GamePlayer> player(new GamePlayer("P", 0));
    Answered(player.get(), c.right, c.wrong, c.timeOuts);
    const int answered = c.right + c.wrong + c.timeOuts;
    EXPECT_EQ(GetAnswerPercent(player.get()), c.percent) << c.right << " of " << answered;
    if (answered == 0) {
      EXPECT_EQ(GetAnswerPercentage(player.get()), -1.0f);
    } else {
      EXPECT_FLOAT_EQ(GetAnswerPercentage(player.get()), static_cast<float>(c.right) / answered);
    }
  }
  EXPECT_EQ(GetAnswerPercent(nullptr), 0);
  EXPECT_EQ(GetAnswerPercentage(nullptr), -1.0f);
}

// --- Token pictures -------------------------------------------------------------------

TEST_F(LevelEndTest, TokensAreTheColourWithTheWonWedgesOverItInTheirOrder) {
  AddTokenPictures();
  StartGame(2);
  players->At(0)->SetColor(3);
  for (int32_t c : {0, 4, 5}) players->At(0)->SetWedge(c, true);
  players->At(1)->SetColor(GamePlayer::kNoColor);
  auto* dialog = Open<DialogLevelEnd>("LEVELEND_PLAIN", false);
  ASSERT_NE(dialog, nullptr);
  DialogLevelEnd::ComposeTokens(dialog);
  Surface* first = dialog->GetToken(0)->GetImage();
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->GetWidth(), kSide);
  // The colour plainly copied; wedges 0 and 4 in their pixels; 5, laid last, over 4.
  EXPECT_EQ(PixelOf(first, 2, 0), TokenPixel(3, 2, 0));
  EXPECT_TRUE(Near(PixelOf(first, 0, 1), WedgePixel(0, 0, 1)));
  EXPECT_TRUE(Near(PixelOf(first, 0, 2), WedgePixel(4, 0, 2)));
  EXPECT_TRUE(Near(PixelOf(first, 1, 2), WedgePixel(5, 1, 2)));
  EXPECT_TRUE(Near(PixelOf(first, 3, 3), WedgePixel(5, 3, 3)));
  // A wedge not won leaves the token alone.
  EXPECT_EQ(PixelOf(first, 1, 1), TokenPixel(3, 1, 1));
  // Over the token's transparent corner the half-transparent wedge 0 keeps its alpha.
  EXPECT_EQ(PixelOf(first, 0, 0) >> 24, 0x80u);
  // A player without a colour gets the white base, and the other tokens no picture.
  Surface* second = dialog->GetToken(1)->GetImage();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(PixelOf(second, 2, 2), 0xFFFFFFFFu);
  EXPECT_EQ(dialog->GetToken(2)->GetImage(), nullptr);
}

TEST_F(LevelEndTest, TokensStopAtTheShortestOfRankingPlayersAndTokenChildren) {
  AddTokenPictures();
  StartGame(5);
  auto* two = Open<DialogLevelEnd>("LEVELEND_TWO_TOKENS", false);
  ASSERT_NE(two, nullptr);
  DialogLevelEnd::ComposeTokens(two);  // five players, two tokens, no third child
  EXPECT_NE(two->GetToken(1)->GetImage(), nullptr);
  EXPECT_EQ(two->GetToken(2), nullptr);
  auto* plain = Open<DialogLevelEnd>("LEVELEND_PLAIN", false);
  ASSERT_NE(plain, nullptr);
  plain->SetRanking({players->At(4)});  // a ranking shorter than the players
  DialogLevelEnd::ComposeTokens(plain);
  EXPECT_NE(plain->GetToken(0)->GetImage(), nullptr);
  EXPECT_EQ(plain->GetToken(1)->GetImage(), nullptr);
  EXPECT_EQ(PixelOf(plain->GetToken(0)->GetImage(), 2, 2), TokenPixel(4, 2, 2));
}

TEST_F(LevelEndTest, WithoutTheTokenPicturesTheTokensStayEmpty) {
  StartGame(1);
  auto* dialog = Open<DialogLevelEnd>("LEVELEND_PLAIN", false);
  ASSERT_NE(dialog, nullptr);
  DialogLevelEnd::ComposeTokens(dialog);
  EXPECT_EQ(dialog->GetToken(0)->GetImage(), nullptr);
}

// --- Continuing -----------------------------------------------------------------------

TEST_F(LevelEndTest, ContinuingOpensTheAdvertOnlyWithAdsAndADownload) {
  Ref<Scene> title(DialogStore::Instance()->CreateDialogAs<Scene>("SCENE_TITLE"));
  ASSERT_TRUE(title);
  title->SetName("SCENE_TITLE");
  manager->AddScene("SCENE_TITLE", title.get());
  struct Case {
    bool showAds, hasDownloadable, advert;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false},
                        Case{false, false, false}}) {
    SCOPED_TRACE(std::to_string(c.showAds) + std::to_string(c.hasDownloadable));
    SceneGame::showAds = c.showAds;
    SceneGame::hasDownloadable = c.hasDownloadable;
    manager->SetTransition(nullptr);
    manager->SetNextScene(nullptr);
    auto* dialog = Open<DialogLevelEnd>("LEVELEND_PLAIN");
    ASSERT_NE(dialog, nullptr);
    DialogLevelEnd::Continue(dialog, dialog);
    const bool advertShown = Scene::IsDialogVisible(game, SceneGame::kAdvertDialog);
    EXPECT_EQ(advertShown, c.advert);
    // Beneath the advert, or until the switch.
    EXPECT_TRUE(Scene::IsDialogVisible(game, "LEVELEND_PLAIN"));
    if (c.advert) {
      EXPECT_EQ(manager->GetTransition(), nullptr);
      Dialog* advert = Scene::GetDialog(game, SceneGame::kAdvertDialog, true);
      EXPECT_TRUE(advert->GetListenerGroup().IsExclusive());
      Dialog::CloseInCurrentScene(advert);
    } else {
      EXPECT_NE(manager->GetTransition(), nullptr);
      ASSERT_NE(manager->GetNextScene(), nullptr);
      EXPECT_EQ(manager->GetNextScene()->GetName(), "SCENE_TITLE");
    }
  }
  manager->SetTransition(nullptr);
  manager->SetNextScene(nullptr);
}

TEST_F(LevelEndTest, APressContinuesOnlyOnceAllowedAndAClickOnTheButtonContinuesOnce) {
  auto* dialog = Open<DialogLevelEnd>("LEVELEND_PLAIN");
  ASSERT_NE(dialog, nullptr);
  Run(kTestFadeMs * 3);
  Button* button = dialog->GetContinueButton();
  ASSERT_NE(button, nullptr);
  // A plain level end never allows continuing by itself.
  EXPECT_FALSE(dialog->IsContinueAllowed());
  EXPECT_FALSE(button->IsEnabled());
  EXPECT_FALSE(dialog->OnLeftDown(10, 10, 1, false));
  EXPECT_EQ(manager->GetTransition(), nullptr);

  DialogLevelEnd::EnableContinue(dialog, nullptr);
  EXPECT_TRUE(button->IsEnabled());
  // A press on the button is the button's: its release continues, once.
  const int32_t bx = button->GetAbsoluteX() + 5;
  const int32_t by = button->GetAbsoluteY() + 5;
  EXPECT_FALSE(dialog->OnLeftDown(bx, by, 1, false));
  EXPECT_EQ(manager->GetTransition(), nullptr);
  button->OnLeftDown(bx, by, 1, false);
  button->OnLeftUp(bx, by, 0);
  EXPECT_NE(manager->GetTransition(), nullptr);
  // Anywhere else a press continues, and is left to the other listeners.
  manager->SetTransition(nullptr);
  EXPECT_FALSE(dialog->OnLeftDown(10, 10, 1, false));
  EXPECT_NE(manager->GetTransition(), nullptr);
  manager->SetTransition(nullptr);
  manager->SetNextScene(nullptr);
}

// --- The pop --------------------------------------------------------------------------

TEST(LevelEndPop, SquashesAndStretchesInPlaceAndEndsAtTheOwnSize) {
  Ref<Sprite> sprite(new Sprite(100, 50, 40, 20));
  DialogLevelEnd::PopSprite(sprite.get());
  // The pivot lies 5 pixels left of and above the centre, and the sprite has not moved.
  EXPECT_EQ(sprite->AnchorPixelX(), 15);
  EXPECT_EQ(sprite->AnchorPixelY(), 5);
  EXPECT_EQ(sprite->GetX() - sprite->AnchorPixelX(), 100);
  EXPECT_EQ(sprite->GetY() - sprite->AnchorPixelY(), 50);
  int32_t widest = 0;
  int32_t narrowest = 1000;
  int32_t tallest = 0;
  for (int32_t ms = 0; ms < 200; ms += 10) {
    UpdateTask::UpdateNode(sprite.get(), 10);
    if (const std::optional<Rect>& crop = sprite->GetCropRect()) {
      widest = std::max(widest, crop->width);
      narrowest = std::min(narrowest, crop->width);
      tallest = std::max(tallest, crop->height);
    }
  }
  EXPECT_EQ(widest, 48);
  EXPECT_EQ(narrowest, 32);
  EXPECT_EQ(tallest, 24);
  EXPECT_FALSE(sprite->GetCropRect().has_value());
  EXPECT_EQ(sprite->ModifierCount(), 0);
}

// --- The time-attack presentation --------------------------------------------------

TEST_F(LevelEndTest, TheCountsRunOneAfterAnotherToTheResultsAndThenContinuingIsAllowed) {
  AddTokenPictures();
  StartGame(1);
  StartPortal();
  GamePlayer* player = Answered(players->At(0), 5, 1, 1, 40);  // 200 points, 5 of 7
  const int32_t counted = PortalServices::Instance()->Session().GamesCounted();
  auto* dialog = Open<DialogLevelEndTimeAttack>("LEVELEND_TIMEATTACK");
  ASSERT_NE(dialog, nullptr);
  // Counted as played at once, before any animation has run.
  EXPECT_EQ(PortalServices::Instance()->Session().GamesCounted(), counted + 1);
  EXPECT_TRUE(dialog->IsWin());
  EXPECT_EQ(player->GetTotalScore(), 200);
  // The banner starts below the game area; the glow pulses from the start.
  EXPECT_EQ(dialog->GetBanner()->GetY(), 500);
  EXPECT_GT(dialog->GetBannerGlow()->ModifierCount(), 0);
  for (int32_t count = DialogLevelEndTimeAttack::kAnswered;
       count < DialogLevelEndTimeAttack::kCounts; ++count) {
    EXPECT_TRUE(dialog->GetValue(count)->IsSuspended());
  }
  // The answered pair waits while the score counts.
  bool answeredWhileScoreCounted = false;
  int32_t passed = 0;
  for (; passed < 20000 && !dialog->IsContinueAllowed(); passed += 16) {
    Frame(16);
    LabelTicker* score = dialog->GetTicker(DialogLevelEndTimeAttack::kScore);
    if (score->GetValue() < score->GetTarget() &&
        dialog->GetValue(DialogLevelEndTimeAttack::kAnswered)->GetAlpha() > 0)
      answeredWhileScoreCounted = true;
  }
  EXPECT_TRUE(dialog->IsContinueAllowed());
  EXPECT_FALSE(answeredWhileScoreCounted);
  EXPECT_EQ(dialog->GetBanner()->GetY(), DialogLevelEndTimeAttack::kBannerEndY);
  EXPECT_EQ(Text(dialog->GetValue(DialogLevelEndTimeAttack::kScore)), u"200");
  EXPECT_EQ(Text(dialog->GetValue(DialogLevelEndTimeAttack::kAnswered)), u"7");
  EXPECT_EQ(Text(dialog->GetValue(DialogLevelEndTimeAttack::kRight)), u"5");
  EXPECT_EQ(Text(dialog->GetValue(DialogLevelEndTimeAttack::kPercentage)), u"71 %");
  EXPECT_EQ(dialog->GetToken(0)->GetAlpha(), 255);
  EXPECT_NE(dialog->GetToken(0)->GetImage(), nullptr);
  EXPECT_EQ(dialog->GetContinueButton()->GetAlpha(), 255);
  EXPECT_TRUE(dialog->GetContinueButton()->IsEnabled());
}

TEST_F(LevelEndTest, WithNothingToCountTheChainGoesStraightToTheContinueButton) {
  StartGame(1);
  auto* dialog = Open<DialogLevelEndTimeAttack>("LEVELEND_TIMEATTACK");
  ASSERT_NE(dialog, nullptr);
  // The fade-in, the rise, four value fades, then 500 + 300 ms for the button.
  const int32_t expected = kTestFadeMs + 300 + 4 * 300 + 500 + 300;
  Run(expected - 200);
  EXPECT_FALSE(dialog->IsContinueAllowed());
  Run(400);
  EXPECT_TRUE(dialog->IsContinueAllowed());
  EXPECT_EQ(Text(dialog->GetValue(DialogLevelEndTimeAttack::kPercentage)), u"0 %");
}

TEST_F(LevelEndTest, ALossShowsTheTooBadShoutWithoutAPulse) {
  const Ref<Surface32> fantastic(MakePicture(2, 2, [](int32_t, int32_t) { return 0xFF00FF00u; }));
  const Ref<Surface32> tooBad(MakePicture(3, 3, [](int32_t, int32_t) { return 0xFFFF0000u; }));
  AddPicture("SHOUT_FANTASTIC", fantastic);
  AddPicture("SHOUT_TOOBAD", tooBad);
  ASSERT_TRUE(resources->LoadSection(DialogLevelEnd::kSection));
  ASSERT_TRUE(resources->WaitForRequested(10000));
  StartGame(1);
  // Five answers that cost a life each use all the lives up.
  for (int n = 0; n < GamePlayer::kStartLives; ++n) players->At(0)->OnWrong();
  ASSERT_EQ(players->At(0)->GetLives(), 0);
  auto* dialog = Open<DialogLevelEndTimeAttack>("LEVELEND_TIMEATTACK");
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->IsWin());
  EXPECT_EQ(dialog->GetShout()->GetImage(), tooBad.get());
  EXPECT_EQ(dialog->GetBannerGlow()->ModifierCount(), 0);
  EXPECT_EQ(dialog->GetBannerGlow()->GetAlpha(), 0);
}

TEST_F(LevelEndTest, ADefinitionWithoutItsPartsStillEndsInContinuing) {
  StartGame(1);
  Answered(players->At(0), 2, 1, 0);
  auto* dialog = Open<DialogLevelEndTimeAttack>("LEVELEND_EMPTY");
  ASSERT_NE(dialog, nullptr);
  Run(5000);
  EXPECT_TRUE(dialog->IsContinueAllowed());
}

}  // namespace
