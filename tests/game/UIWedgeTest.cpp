// The wedge piece on a game screen with a one-player time-attack game: its fade-in with
// sparkles, the spiral into the board's middle, the flight into the player's panel and
// the shake and puff of a missed wedge, each ending with its own call-back once.

#include "game/scenes/UIWedge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/PropertyFile.h"
#include "game/dialogs/DialogGameSetupTimeAttack.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/UIPlayer.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/TuningConstants.h"
#include "tests/game/GameScreenFixtures.h"
#include "tests/game/ScreenGameFixtures.h"
#include "ui/AdditiveSprite.h"

namespace {

// Drives a UIWedge through its animations in game time and checks its position, look, sparkles and
// call-backs. The fixture sets the tuning constants and the random seed, builds the game screen,
// starts a time-attack game and adds the wedge to the screen's root. An animation test shows a
// wedge, starts an animation with a Heard as its context, then advances time and looks before and
// after the expected end. The constants and singletons are shared by the whole process, so a test
// that changes one relies on the next SetUp to set it again.
constexpr int32_t kRestX = 410;
constexpr int32_t kRestY = 64;
constexpr float kCentreY = 178.75f;  // the spiral's centre is its whole part

// The call-backs a test has heard, by the caller's context.
struct Heard {
  // Grows by one entry per call, so a comparison with the whole list catches a call that is
  // missing, repeated or out of order.
  std::vector<std::string> calls;
  // These are static so that they can be passed as plain function pointers; the context pointer
  // leads back to the test's Heard and must be one.
  static void Moved(void* heard, GameNode*) {
    static_cast<Heard*>(heard)->calls.push_back("moved");
  }
  static void Arrived(void* heard, GameNode*) {
    static_cast<Heard*>(heard)->calls.push_back("arrived");
  }
  static void Gone(void* heard, GameNode*) { static_cast<Heard*>(heard)->calls.push_back("gone"); }
};

class UIWedgeTest : public GameScreenTest {
 protected:
  // The profile is made current before the game is built, and Panel() later finds the panel by the
  // current player's name. A fatal assertion here keeps the test body from running with a null
  // screen or no game.
  void SetUp() override {
    GameScreenTest::SetUp();
    TuningConstants::WEDGE_X = kRestX;
    TuningConstants::WEDGE_Y = kRestY;
    TuningConstants::WEDGE_ANCHOR_X = 24.0f;
    TuningConstants::WEDGE_ANCHOR_Y = 24.0f;
    TuningConstants::SPARKLE_MIN_TIME = 40;
    TuningConstants::SPARKLE_DIV = 60;
    TuningConstants::SPARKLE_NUM = 2;
    TuningConstants::BOARD_ANCHOR_Y = kCentreY;
    Random::CreateGlobal()->SetSeed(42, 0);
    PlayerStore* store = PlayerStore::Create("1", false);
    auto* profile = new OrbquizVintarPlayer("ann");
    store->AddPlayer(profile);
    store->SetCurrentPlayer(profile);
    game = MakeGameScreen();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(DialogGameSetupTimeAttack::BuildTimeAttackGame(0));
    wedge = new UIWedge(nullptr);
    game->GetRoot()->AddChild(wedge.get());
  }
  // The test's own reference to the wedge goes before the base class tears down the screen, and
  // the random generator is released last.
  void TearDown() override {
    wedge = nullptr;
    PlayerStore::ReleaseInstance();
    GameScreenTest::TearDown();
    Random::ReleaseGlobal();
  }

  // A category's wedge with a picture of `width` x 48 (the game's pictures are 48 x 48).
  void ShowWedge(int category, int32_t width = 48) {
    wedge->SetCategory(category);
    wedge->SetImage(MakeFrames(width, 48, 1).get());
    wedge->Show();
  }
  // Sparkles stand before the wedge in its parent.
  std::vector<AdditiveSprite*> Sparkles() const {
    std::vector<AdditiveSprite*> found;
    // Stops at the wedge, so anything after it in the root is not counted; other nodes before it
    // fail the cast and are skipped.
    for (GameNode* node = game->GetRoot()->GetFirstChild(); node != nullptr && node != wedge.get();
         node = node->GetNextSibling()) {
      if (auto* sparkle = ObjectCast<AdditiveSprite>(node)) found.push_back(sparkle);
    }
    return found;
  }
  bool RunUntilSparkling() {
    // Stops on the first frame that reports sparkling, which lets a caller reseed before the first
    // burst. The 2000 ms limit turns a wedge that never sparkles into a false result instead of an
    // endless loop.
    for (int32_t ms = 0; ms < 2000 && !wedge->IsSparkling(); ms += 16) Frame(16);
    return wedge->IsSparkling();
  }
  // Needs a running game with a current player, so it can't be used once the GameController has
  // been released.
  UIPlayer* Panel() const {
    return game->FindPlayerPanel(GameController::Instance()->GetCurrentPlayer()->GetName());
  }

  SceneGame* game = nullptr;
  Ref<UIWedge> wedge;
  Heard heard;
};

TEST_F(UIWedgeTest, IsMadeHiddenByItsFactoryNameWithEverySpriteKey) {
  const std::string path = dir.File("wedge.xml");
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // Load reads it. The XML asks for a visible wedge, yet the wedge must come out hidden.
  std::ofstream(path) << "<root><UIWedge id=\"W\" x=\"3\" y=\"4\" visible=\"true\"/></root>";
  PropertyFile file;
  ASSERT_TRUE(file.Load(path));
  Ref<Object> made(ObjectFactory::Instance()->Create(file.Children().front().get()));
  auto* built = ObjectCast<UIWedge>(made.get());
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->GetX(), 3);
  EXPECT_EQ(built->GetY(), 4);
  EXPECT_FALSE(built->IsVisible());
  EXPECT_EQ(built->GetCategory(), -1);
  EXPECT_FALSE(built->IsSparkling());
}

TEST_F(UIWedgeTest, FadesInAfterTheDialogsFadeWithSlowSparklesThatStopWithTheFade) {
  ShowWedge(2);
  EXPECT_TRUE(wedge->IsVisible());
  EXPECT_EQ(wedge->GetX(), kRestX);
  EXPECT_EQ(wedge->GetY(), kRestY);
  // Stops 20 ms short of the dialogs' fade, when nothing may show yet; the next run ends 100 ms
  // past it, inside the wedge's own fade.
  Run(kTestFadeMs - 20);
  EXPECT_EQ(wedge->GetAlpha(), 0);
  EXPECT_FALSE(wedge->IsSparkling());
  Run(120);
  EXPECT_TRUE(wedge->IsSparkling());
  // The fade-in sparkles more slowly than the constants say: four times SPARKLE_MIN_TIME (4 x 40 =
  // 160) and twice SPARKLE_DIV (2 x 60 = 120). The spiral uses 40 and 60 unchanged.
  EXPECT_EQ(wedge->GetSparkleMinInterval(), 160);
  EXPECT_EQ(wedge->GetSparkleSpan(), 120);
  // (48 / 2) x 1.1, truncated.
  EXPECT_EQ(wedge->GetSparkleSpread(), 26);
  EXPECT_FALSE(Sparkles().empty());
  EXPECT_GT(wedge->GetAlpha(), 0);
  EXPECT_LT(wedge->GetAlpha(), 255);
  Run(800);
  EXPECT_EQ(wedge->GetAlpha(), 255);
  EXPECT_FALSE(wedge->IsSparkling());
  // The anchor moved to the picture's centre without moving the wedge.
  EXPECT_EQ(wedge->GetX(), kRestX);
  EXPECT_EQ(wedge->GetY(), kRestY);
}

TEST_F(UIWedgeTest, EachSparkleTakesItsSevenDrawsInOrder) {
  // The draws of java.util.Random seeded with 42, worked out apart from the game: for
  // each sparkle dx, dy (unsigned, modulo the spread 26), the two signs, the set, the
  // frame reversal and the countdown (unsigned, modulo 120, plus 160).
  struct Expected {
    int32_t x, y;
    bool reversed;
  };
  // Seen from the rest point (410, 64), the offsets are 1 and -15 for the first sparkle and -7 and
  // 6 for the second, each smaller in size than the spread of 26.
  const Expected expected[] = {{411, 49, true}, {403, 70, true}};
  ShowWedge(0);
  ASSERT_TRUE(RunUntilSparkling());
  // Reseeded after sparkling is switched on but before the first burst, so the next frame's draws
  // start at the head of the sequence however many were used during set-up.
  Random::Global()->SetSeed(42, 0);
  Frame(16);
  std::vector<AdditiveSprite*> sparkles = Sparkles();
  ASSERT_EQ(sparkles.size(), 2u);
  for (size_t n = 0; n < 2; ++n) {
    EXPECT_EQ(sparkles[n]->GetX(), expected[n].x) << n;
    EXPECT_EQ(sparkles[n]->GetY(), expected[n].y) << n;
    EXPECT_EQ(sparkles[n]->GetAnchor(), Sprite::kCenter) << n;
    EXPECT_EQ(sparkles[n]->GetFrameCount(), 14) << n;
    EXPECT_EQ(sparkles[n]->IsReverse(), expected[n].reversed) << n;
  }
  // The last sparkle's countdown, less the frame.
  EXPECT_EQ(wedge->GetSparkleCountdown(), 184 - 16);
}

TEST_F(UIWedgeTest, NoSpreadOrNoRandomSpanTakesNoModuloByZero) {
  struct Case {
    const char* what;
    int32_t width;  // 0: no picture
    int32_t div;
    bool sparkles;
  };
  // A width of 1 gives a half width of 0 and so a spread of 0, as does a missing picture: no
  // sparkle may appear. With a SPARKLE_DIV of 0 only the random part of the countdown is lost, and
  // sparkles still come.
  const Case cases[] = {
      {"a picture 1 pixel wide", 1, 60, false},
      {"no picture", 0, 60, false},
      {"no random span", 48, 0, true},
  };
  for (const Case& c : cases) {
    TuningConstants::SPARKLE_DIV = c.div;
    wedge->SetCategory(0);
    wedge->SetImage(c.width > 0 ? MakeFrames(c.width, 48, 1).get() : nullptr);
    wedge->Show();
    ASSERT_TRUE(RunUntilSparkling()) << c.what;
    // Counted before the frame, so the check is on what this one frame adds and not on what
    // already stands in the root.
    const size_t before = Sparkles().size();
    Frame(16);
    EXPECT_EQ(Sparkles().size() > before, c.sparkles) << c.what;
    // Without a span the bursts come every minimum interval of the fade-in.
    if (c.sparkles) {
      EXPECT_EQ(wedge->GetSparkleCountdown(), 160 - 16) << c.what;
    }
    // Lets the fade-in finish, so that the next case waits for its own sparkling to begin.
    Run(1000);
  }
}

TEST_F(UIWedgeTest, TheSpiralStartsAtRestAndEndsOnTheBoardsMiddleGrown) {
  ShowWedge(0);
  Run(1000);
  // Moved away on purpose: the spiral has to start from WEDGE_X and WEDGE_Y, not from wherever the
  // wedge happens to be.
  wedge->SetPosition(5, 7);
  wedge->MoveToMiddle(&heard, &Heard::Moved);
  EXPECT_EQ(wedge->GetX(), kRestX);
  EXPECT_EQ(wedge->GetY(), kRestY);
  EXPECT_TRUE(wedge->IsSparkling());
  EXPECT_EQ(wedge->GetSparkleMinInterval(), 40);
  EXPECT_EQ(wedge->GetSparkleSpan(), 60);
  EXPECT_EQ(wedge->GetSparkleSpread(), 10);
  EXPECT_TRUE(wedge->IsSmooth());
  // The spiral is still running after 1400 ms and over by 1600 ms; the further 500 ms below would
  // reveal a second call.
  Run(1400);
  EXPECT_TRUE(heard.calls.empty());
  Run(200);
  EXPECT_EQ(wedge->GetX(), 250);
  EXPECT_EQ(wedge->GetY(), 178);
  EXPECT_FLOAT_EQ(wedge->GetScale(), 1.3f);
  EXPECT_FALSE(wedge->IsSparkling());
  EXPECT_EQ(heard.calls, std::vector<std::string>{"moved"});
  Run(500);
  EXPECT_EQ(heard.calls.size(), 1u);
}

TEST_F(UIWedgeTest, TheSpiralsStartAngleIsTheAngleSeenFromTheCentre) {
  // The arctangent of dy / dx, turned by pi on the left: the quadrant rule.
  const auto byRule = [](int32_t dx, int32_t dy) {
    double a = std::atan(static_cast<double>(dy) / dx);
    // The arctangent only covers the right half, from -pi/2 to pi/2. For (-30, 40) it gives about
    // -0.927, and adding pi gives 2.214, the true angle in the upper range. With dy at 0, as in
    // (-7, 0), the result is +pi, not -pi.
    if (dx < 0) a += dy >= 0 ? M_PI : -M_PI;
    return a;
  };
  // The first pair is the real start of the spiral: 410 - 250 = 160 and 64 - 178 = -114, an angle
  // of about -0.619.
  const int32_t offsets[][2] = {{160, -114}, {30, 40}, {-30, 40}, {-30, -40}, {-7, 0}, {7, 0}};
  for (const auto& d : offsets) {
    EXPECT_NEAR(UIWedge::SpiralStartAngle(d[0], d[1]), byRule(d[0], d[1]), 1e-6)
        << d[0] << "," << d[1];
  }
  // Straight above or below the centre, where the quotient has no value, and on it.
  EXPECT_NEAR(UIWedge::SpiralStartAngle(0, 50), M_PI / 2, 1e-6);
  EXPECT_NEAR(UIWedge::SpiralStartAngle(0, -50), -M_PI / 2, 1e-6);
  EXPECT_EQ(UIWedge::SpiralStartAngle(0, 0), 0.0f);
}

TEST_F(UIWedgeTest, TheFlightEndsInTheCurrentPlayersSlotTurnedTheOtherWay) {
  UIPlayer* panel = Panel();
  ASSERT_NE(panel, nullptr);
  const struct {
    int category;
    float rotation;  // negated: the only player has index 0
  } cases[] = {{0, -4.0840702f}, {3, -5.4977875f}, {5, 5.8119464f}};
  for (const auto& c : cases) {
    heard.calls.clear();
    ShowWedge(c.category);
    Run(1000);
    wedge->MoveToMiddle(&heard, &Heard::Moved);
    Run(1600);
    wedge->MoveToToken(&heard, &Heard::Arrived);
    // The flight must still be under way after 700 ms and finished by 800 ms.
    Run(700);
    EXPECT_TRUE(wedge->IsVisible()) << c.category;
    Run(100);
    Sprite* slot = panel->GetWedge(c.category);
    // The slot's position is relative to its panel while the wedge hangs from the root, so the two
    // positions are added.
    EXPECT_EQ(wedge->GetX(), panel->GetX() + slot->GetX()) << c.category;
    EXPECT_EQ(wedge->GetY(), panel->GetY() + slot->GetY()) << c.category;
    EXPECT_NEAR(wedge->GetRotation(), c.rotation, 1e-5) << c.category;
    EXPECT_FLOAT_EQ(wedge->GetScale(), 0.4f) << c.category;
    EXPECT_FALSE(wedge->IsVisible()) << c.category;
    EXPECT_FALSE(wedge->IsSparkling()) << c.category;
    EXPECT_EQ(heard.calls, (std::vector<std::string>{"moved", "arrived"})) << c.category;
    // The node that played the flight's sound is gone.
    Run(50);
    EXPECT_EQ(wedge->GetFirstChild(), nullptr) << c.category;
  }
}

TEST_F(UIWedgeTest, AFlightWithoutASlotStaysWhereItIsAndStillEnds) {
  struct Case {
    const char* what;
    int category;
    bool withGame;
  };
  // The case without a game has to stay last: the released GameController is not made again inside
  // the loop, and a later case would no longer test what it names.
  const Case cases[] = {{"no category", -1, true}, {"category 6", 6, true}, {"no game", 1, false}};
  for (const Case& c : cases) {
    heard.calls.clear();
    ShowWedge(1);
    Run(1000);
    // Changed only after a normal fade-in, so the flight is the first animation to meet the
    // category that has no slot.
    wedge->SetCategory(c.category);
    if (!c.withGame) GameController::ReleaseInstance();
    const int32_t x = wedge->GetX();
    const int32_t y = wedge->GetY();
    wedge->MoveToToken(&heard, &Heard::Arrived);
    Run(800);
    EXPECT_EQ(wedge->GetX(), x) << c.what;
    EXPECT_EQ(wedge->GetY(), y) << c.what;
    EXPECT_FALSE(wedge->IsVisible()) << c.what;
    EXPECT_EQ(heard.calls, std::vector<std::string>{"arrived"}) << c.what;
  }
}

TEST_F(UIWedgeTest, AMissedWedgeShakesShrinksAndVanishesInAPuff) {
  ShowWedge(4);
  Run(1000);
  wedge->ShakeAndVanish(&heard, &Heard::Gone);
  // The Ref keeps the puff usable for the checks below even after the wedge lets go of it. The
  // null first child at the end therefore shows that it was taken out of the wedge.
  Ref<Sprite> puff(ObjectCast<Sprite>(wedge->GetFirstChild()));
  ASSERT_NE(puff, nullptr);
  EXPECT_FALSE(puff->IsVisible());
  EXPECT_EQ(puff->GetAnchor(), Sprite::kCenter);
  EXPECT_EQ(puff->GetX(), 0);
  EXPECT_EQ(puff->GetY(), 0);
  Run(450);
  // Jittering within its ranges round where it stood.
  EXPECT_LE(std::abs(wedge->GetX() - kRestX), 5);
  EXPECT_LE(std::abs(wedge->GetY() - kRestY), 5);
  EXPECT_FALSE(puff->IsVisible());
  Run(560);
  EXPECT_EQ(wedge->GetX(), kRestX);
  EXPECT_EQ(wedge->GetY(), kRestY);
  EXPECT_FLOAT_EQ(wedge->GetScale(), 0.0f);
  EXPECT_TRUE(puff->IsVisible());
  // At about 1010 ms the wedge has shrunk to nothing but stays visible while its child, the puff,
  // plays; hiding and the call-back come together later, between 1460 and 2010 ms.
  EXPECT_TRUE(wedge->IsVisible());
  Run(450);
  EXPECT_TRUE(heard.calls.empty());
  Run(550);
  EXPECT_FALSE(wedge->IsVisible());
  EXPECT_EQ(heard.calls, std::vector<std::string>{"gone"});
  Run(50);
  EXPECT_EQ(wedge->GetFirstChild(), nullptr);
}

TEST_F(UIWedgeTest, AnAnimationStartedDuringTheFadeInCallsBackAtItsOwnEnd) {
  ShowWedge(0);
  Run(50);
  // Started 50 ms into the fade-in, so both animations are pending at once. A "moved" heard after
  // the first run would mean that the end of the fade-in had set off the spiral's call-back.
  wedge->MoveToMiddle(&heard, &Heard::Moved);
  // The fade-in (100 + 800 ms) ends first, without a call-back of its own.
  Run(1000);
  EXPECT_TRUE(heard.calls.empty());
  Run(1500);
  EXPECT_EQ(heard.calls, std::vector<std::string>{"moved"});
  EXPECT_EQ(wedge->GetX(), 250);
}

TEST_F(UIWedgeTest, ShowDropsTheCallBackOfAnUnfinishedAnimation) {
  ShowWedge(0);
  Run(1000);
  wedge->ShakeAndVanish(&heard, &Heard::Gone);
  Run(300);
  ShowWedge(1);
  // Longer than a whole shake and puff, which is over within about 2010 ms, so a call-back or a
  // hiding left over from it would show up here.
  Run(2500);
  EXPECT_TRUE(heard.calls.empty());
  EXPECT_TRUE(wedge->IsVisible());
  EXPECT_EQ(wedge->GetAlpha(), 255);
}

}  // namespace
