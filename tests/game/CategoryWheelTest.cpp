// The hub's category wheel on a board of one pixel per space, in a game screen scene
// whose animation tree runs the light, on a fixed 10 ms frame loop. The drawn category
// is checked against the generator's published recurrence (48-bit linear congruential:
// multiplier 0x5DEECE66D, addend 11, the seed scrambled with the multiplier), worked out
// here independently of the game's generator.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "core/scene/AnimationTree.h"
#include "game/scenes/SceneOrbquiz.h"
#include "platform/CleanupTask.h"
#include "platform/UpdateTask.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PlayerEvent.h"
#include "rules/PlayerList.h"
#include "rules/TuningConstants.h"
#include "rules/TurnState.h"
#include "tests/game/BoardFixtures.h"
#include "ui/Scene.h"
#include "ui/SceneManager.h"

namespace {

constexpr int32_t kFrame = 10;
constexpr int32_t kHub = 73;
constexpr std::array<int32_t, 6> kRing = {24, 30, 36, 6, 12, 18};
// The chosen space's pulse (seven cycles of 200 ms) and its fade-out.
constexpr int32_t kPulse = 1500;

// The category the game's generator draws first from the seed (low, 0).
int32_t OracleCategory(uint32_t low) {
  const uint64_t mask = (1ULL << 48) - 1;
  uint64_t seed = (static_cast<uint64_t>(low) ^ 0x5DEECE66DULL) & mask;
  seed = (seed * 0x5DEECE66DULL + 0xBULL) & mask;
  return static_cast<int32_t>(static_cast<uint32_t>(seed >> 16) % 6);
}

// The first seed whose first draw is the category.
uint32_t SeedFor(int32_t category) {
  uint32_t low = 1;
  while (OracleCategory(low) != category) ++low;
  return low;
}

// One pixel per space: space n at column n - 1.
uint32_t RowOfSpaces(int32_t x, int32_t) { return Area(x + 1); }

// All 73 spaces in number order, the ring carrying the given categories (-1: none) and
// the wedge flag, the hub its flag, every other space category 0.
std::string Positions(const std::array<int32_t, 6>& ringCategories, bool ringWedges = true) {
  std::string text = "<Vector id=\"positions\">";
  for (int32_t n = 1; n <= 73; ++n) {
    text += "<Space idPosition=\"" + std::to_string(n) + "\"";
    int32_t category = 0;
    bool wedge = false;
    for (size_t r = 0; r < kRing.size(); ++r) {
      if (kRing[r] == n) {
        category = ringCategories[r];
        wedge = ringWedges;
      }
    }
    if (n == kHub) {
      text += " isHub=\"true\"";
    } else if (category >= 0) {
      text += " category=\"" + std::to_string(category) + "\"";
    }
    if (wedge) text += " isWedge=\"true\"";
    text += "/>";
  }
  return text + "</Vector>";
}

// The game's own ring: categories 3, 4, 5, 0, 1, 2 on spaces 24 ... 18.
constexpr std::array<int32_t, 6> kGameRing = {3, 4, 5, 0, 1, 2};

using Completion = BoardCompletion;

struct Timing {
  int32_t total, slow, fade, lit, pause, addFade, addLit, addPause;
};

void SetTiming(const Timing& t) {
  TuningConstants::WOF_NUM_CIRCLES_TOTAL = t.total;
  TuningConstants::WOF_NUM_CIRCLES_BEFORE_SLOWINGDOWN = t.slow;
  TuningConstants::WOF_INITIAL_FADE_TIME = t.fade;
  TuningConstants::WOF_INITIAL_HIGHLIGHT_TIME = t.lit;
  TuningConstants::WOF_INITIAL_DELAY_BETWEEN_WEDGES = t.pause;
  TuningConstants::WOF_ADDED_FADE_TIME = t.addFade;
  TuningConstants::WOF_ADDED_DELAY_HIGHLIGHTS = t.addLit;
  TuningConstants::WOF_ADDED_DELAY_BETWEEN_WEDGES = t.addPause;
}

class CategoryWheelTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    manager_ = SceneManager::Create();
    scene = new Scene(nullptr);
    manager_->AddScene(SceneOrbquiz::kGameScene, scene.get());
    Random::CreateGlobal();
    completion.clock = &clock;
    SetTiming({2, 1, 20, 30, 10, 10, 10, 10});
  }
  void TearDown() override {
    if (board) board->SetFinished(true);
    scene = nullptr;
    SceneManager::ReleaseInstance();
    Random::ReleaseGlobal();
    GameController::ReleaseInstance();
    BoardFixture::TearDown();
  }
  UIBoard* Build(const std::string& positions) {
    WriteBoard(positions);
    map = MakePicture(73, 1, RowOfSpaces);
    AddPictures(map.get());
    UIBoard* view = MakeBoard();
    scene->GetComponents()->AddChild(view);
    return view;
  }
  void Spin(int32_t category) {
    Random::Global()->SetSeed(SeedFor(category), 0);
    board->SpinCategoryWheel(&completion, &Completion::Done);
  }
  // Frames of the whole scene: its nodes, its animation tree and its clean-up.
  void Frames(int32_t count, const std::function<void()>& each = {}) {
    for (int32_t frame = 0; frame < count; ++frame) {
      scene->GetUpdateTask()->Update(kFrame);
      scene->GetCleanupTask()->Update(kFrame);
      clock += kFrame;
      if (each) each();
    }
  }
  // Runs the frames, noting each time a ring space's highlight lights up from dark
  // before the light stops, and when it stops: the chosen space's pulse runs on the
  // highlight's own list, where nothing else is queued during the wheel.
  void Watch(int32_t frames) {
    std::array<int32_t, 6> last{};
    Frames(frames, [&] {
      Sprite* chosen = board->GetHighlight(board->GetChosenSpace());
      if (!stopped && chosen != nullptr && chosen->ModifierCount() > 0) {
        stopped = true;
        stopTime = clock;
      }
      for (size_t r = 0; r < kRing.size(); ++r) {
        const int32_t alpha = board->GetHighlight(kRing[r])->GetAlpha();
        if (alpha != 0 && last[r] == 0 && !stopped) {
          lights.push_back(kRing[r]);
          lightTimes.push_back(clock);
        }
        last[r] = alpha;
      }
    });
  }

  SceneManager* manager_ = nullptr;
  Ref<Scene> scene;
  Ref<Surface32> map;
  Completion completion;
  std::vector<int32_t> lights;
  std::vector<int32_t> lightTimes;
  bool stopped = false;
  int32_t stopTime = -1;
};

// The time between one step's highlight lighting up and the next one's, in the
// wheel's own terms: the rest of the fade-in, the lit time, the fade-out and the next
// pause. Every step adds the same frame overhead on top.
std::vector<int32_t> ModelIntervals(const Timing& t, size_t steps) {
  std::vector<int32_t> intervals;
  int32_t fade = t.fade, lit = t.lit, pause = t.pause;
  for (size_t k = 0; k + 1 < steps; ++k) {
    const int32_t thisFade = fade, thisLit = lit;
    if (static_cast<int32_t>(k / 6) >= t.slow) {
      fade += t.addFade;
      lit += t.addLit;
      pause += t.addPause;
    }
    intervals.push_back(2 * thisFade + thisLit + pause);
  }
  return intervals;
}

TEST_F(CategoryWheelTest, TheLightRunsTheRingSlowingFromItsCircleAndStopsOnTheDrawnCategory) {
  struct Case {
    const char* what;
    Timing timing;
    std::array<int32_t, 6> ring;
    int32_t category;
    int32_t chosen;
  };
  const Case cases[] = {
      {"steady, stops on the first ring space", {2, 5, 20, 30, 10, 10, 10, 10}, kGameRing, 3, 24},
      {"slowing from circle 1 of 3", {3, 1, 20, 30, 10, 10, 20, 10}, kGameRing, 2, 18},
      {"slowing from the start", {2, 0, 10, 20, 10, 10, 0, 20}, kGameRing, 0, 6},
      {"two ring spaces of the category: the later one",
       {2, 1, 20, 20, 10, 0, 10, 0},
       {1, 4, 1, 0, 5, 2},
       1,
       36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetTiming(c.timing);
    board = nullptr;
    UIBoard::ReleaseInstance();
    Build(Positions(c.ring));
    lights.clear();
    lightTimes.clear();
    stopped = false;
    completion = Completion{0, -1, nullptr, -1, &clock};
    clock = 0;
    size_t chosenIndex = 0;
    while (kRing[chosenIndex] != c.chosen) ++chosenIndex;
    const size_t expectedSteps = 6 * static_cast<size_t>(c.timing.total - 1) + chosenIndex + 1;

    Spin(c.category);
    EXPECT_EQ(board->GetWheelCategory(), c.category);
    EXPECT_EQ(board->GetChosenSpace(), c.chosen);
    EXPECT_TRUE(board->GetWheelRan());
    Watch(2000);

    ASSERT_EQ(lights.size(), expectedSteps);
    for (size_t k = 0; k < lights.size(); ++k) EXPECT_EQ(lights[k], kRing[k % 6]) << "step " << k;
    const std::vector<int32_t> model = ModelIntervals(c.timing, lights.size());
    const int32_t overhead = lightTimes[1] - lightTimes[0] - model[0];
    for (size_t k = 0; k < model.size(); ++k) {
      EXPECT_NEAR(lightTimes[k + 1] - lightTimes[k] - model[k], overhead, kFrame) << "step " << k;
    }
    ASSERT_TRUE(stopped);
    ASSERT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.chosen, c.chosen);
    EXPECT_EQ(completion.view, board.get());
    EXPECT_NEAR(completion.at - stopTime, kPulse, 3 * kFrame);
    // The other wedge spaces have gone dark with the stop, the plain spaces with the dim.
    for (int32_t ring : kRing) {
      if (ring == c.chosen) continue;
      EXPECT_EQ(board->GetSpace(ring)->GetAlpha(), 0) << ring;
    }
    EXPECT_EQ(board->GetSpace(1)->GetAlpha(), 0);
    EXPECT_TRUE(board->GetSpace(kHub)->IsVisible());
    EXPECT_FALSE(board->GetBoardPicture()->IsVisible());
    EXPECT_TRUE(board->GetEmptyBoard()->IsVisible());
  }
}

TEST_F(CategoryWheelTest, WithoutCirclesNoLightRunsAndTheChosenSpaceStillPulses) {
  SetTiming({0, 0, 20, 20, 20, 0, 0, 0});
  Build(Positions(kGameRing));
  Spin(5);
  EXPECT_EQ(board->GetChosenSpace(), 36);
  Watch(300);
  EXPECT_TRUE(lights.empty());
  ASSERT_EQ(completion.calls, 1);
  EXPECT_EQ(completion.chosen, 36);
  EXPECT_NEAR(completion.at, kPulse, 3 * kFrame);
}

// However the wheel is cut short, it calls back once, with a ring space chosen that
// carries a category wherever the board has one.
TEST_F(CategoryWheelTest, TheWheelAlwaysCallsBackOnceWithARingSpaceChosen) {
  struct Case {
    const char* what;
    std::array<int32_t, 6> ring;
    bool ringWedges;
    int32_t category;
    // Done after 100 ms: takes the light's modifiers out of the tree.
    bool dropLight;
    // Done 200 ms after the stop: another arrival clears the highlights' modifiers.
    bool clearPulse;
    bool withScene;
    int32_t chosen;
  };
  const Case cases[] = {
      {"the light's chain dropped from the tree", kGameRing, true, 1, true, false, true, 12},
      {"the pulse cleared by an arrival", kGameRing, true, 4, false, true, true, 30},
      {"no game screen to run the light", kGameRing, true, 2, false, false, false, 18},
      {"no ring space of the drawn category", {0, 0, 1, 1, 0, 1}, true, 4, false, false, true, 12},
      {"a ring without categories", {-1, -1, -1, -1, -1, -1}, true, 3, false, false, true, 6},
      {"ring spaces not marked as wedges", kGameRing, false, 5, false, false, true, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    board = nullptr;
    UIBoard::ReleaseInstance();
    Build(Positions(c.ring, c.ringWedges));
    if (!c.withScene) manager_->AddScene(SceneOrbquiz::kGameScene, nullptr);
    completion = Completion{0, -1, nullptr, -1, &clock};
    clock = 0;
    Spin(c.category);
    EXPECT_EQ(board->GetChosenSpace(), c.chosen);
    if (c.dropLight) {
      Frames(10);
      while (Modifier* link = scene->GetAnimationTree()->GetFirstChild()) {
        link->DetachFromTree();
        link->Release();  // the tree's reference, which the detach handed over
      }
    }
    if (c.clearPulse) {
      for (int32_t frame = 0; frame < 500 && !board->GetHighlight(c.chosen)->ModifierCount();
           ++frame) {
        Frames(1);
      }
      Frames(20);
      board->OnArrival(nullptr);
    }
    Frames(600);
    EXPECT_EQ(completion.calls, 1);
    EXPECT_EQ(completion.chosen, c.chosen);
    EXPECT_FALSE(board->IsWheelPending());
    if (!c.withScene) manager_->AddScene(SceneOrbquiz::kGameScene, scene.get());
  }
}

TEST_F(CategoryWheelTest, ABoardGoneDuringTheWheelCallsNothingBack) {
  Build(Positions(kGameRing));
  Spin(0);
  Frames(5);
  board->SetFinished(true);
  board = nullptr;
  UIBoard::ReleaseInstance();
  Frames(600);
  EXPECT_EQ(completion.calls, 0);
}

TEST_F(CategoryWheelTest, TheEndFadesTheDarkSpacesInAndShowsTheWholeBoardAgain) {
  Build(Positions(kGameRing));
  Spin(3);
  Frames(600);
  ASSERT_EQ(completion.calls, 1);
  ASSERT_EQ(board->GetSpace(1)->GetAlpha(), 0);
  board->EndCategoryWheel();
  Frames(15);
  EXPECT_GT(board->GetSpace(1)->GetAlpha(), 0);
  EXPECT_LT(board->GetSpace(1)->GetAlpha(), 255);
  EXPECT_FALSE(board->GetBoardPicture()->IsVisible());
  Frames(20);
  EXPECT_EQ(board->GetSpace(1)->GetAlpha(), 255);
  EXPECT_TRUE(board->GetBoardPicture()->IsVisible());
  EXPECT_FALSE(board->GetEmptyBoard()->IsVisible());
  EXPECT_FALSE(board->GetSpace(24)->IsVisible());
  EXPECT_TRUE(board->GetWheelRan());
}

// The arrival starts the wheel only on the hub, and only for a player with the wedges
// the rules ask for.
TEST_F(CategoryWheelTest, AnArrivalOnTheHubWithTheWedgesNeededStartsTheWheel) {
  const std::string positions = Positions(kGameRing);
  Build(positions);
  Ref<PropertyFile> boardFile(new PropertyFile(UIBoard::kBoardFile));
  boardFile->LoadAll();
  GameController* controller = GameController::Create(boardFile.get());
  ASSERT_NE(controller, nullptr);
  Ref<GameRules> rules(new GameRules());
  rules->wedgesNeeded = 2;
  Ref<PlayerList> players(new PlayerList());
  players->Add(new GamePlayer("P0", 0));
  ASSERT_TRUE(
      controller->StartGame(rules.get(), Ref<TurnState>(new TurnState()).get(), players.get()));
  GamePlayer* player = players->At(0);
  Board* rulesBoard = controller->GetBoard();
  struct Case {
    int32_t wedges;
    int32_t space;
    bool spins;
  };
  for (const Case& c : {Case{1, kHub, false}, Case{2, 12, false}, Case{2, kHub, true}}) {
    SCOPED_TRACE(c.space);
    for (int32_t w = 0; w < 6; ++w) player->SetWedge(w, w < c.wedges);
    PlayerEventData arrival(36, reinterpret_cast<intptr_t>(rulesBoard->GetPosition(1)),
                            reinterpret_cast<intptr_t>(rulesBoard->GetPosition(c.space)));
    board->OnArrival(&arrival);
    EXPECT_EQ(board->IsWheelPending(), c.spins);
    EXPECT_EQ(board->GetWheelRan(), c.spins);
  }
}

}  // namespace
