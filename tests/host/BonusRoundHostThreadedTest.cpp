// The bonus round through the host program running the whole game headless: a
// solitaire game of two players (started by the test library in place of the web
// edition's time-attack set-up) reaches the bonus round once the first player holds
// every wedge, the round is started and answered by clicks, and it ends the game. The
// screenshots show the players' panels beside the round's introduction, a question of
// the round and the panels after it.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tests/host/GameHostFixture.h"

namespace {

constexpr uint32_t kSeed = 4242;
constexpr int kRoundQuestions = 5;
constexpr int kAnswers = 4;

// Title, then the game screen, where the library replaces the set-up by a solitaire
// game; the round opens once the players have appeared. The loading goes on in real
// time while the game's clock stands still.
constexpr char kToTheRound[] = R"(settle 4000
wait 20000
click 320 365
wait 16000
shot intro
)";

struct Point {
  int x = 0;
  int y = 0;
  std::string Text() const { return std::to_string(x) + " " + std::to_string(y); }
};

// The round's categories and, for each question, the position of its right answer:
// the shared generator seeded as the library seeds it, five draws for the categories,
// then per question a permutation of the four answers (the unsigned draw modulo 4,
// drawn again while already taken).
struct Prediction {
  std::array<int, kRoundQuestions> categories{};
  std::array<int, kRoundQuestions> right{};
};

// The shared generator's draws without a bound, transcribed from java.util.Random: the
// seed scrambled with 0x5DEECE66D, each step times 0x5DEECE66D plus 11 in 48 bits, the
// draw the state's top 32 bits.
class JavaRandom {
 public:
  explicit JavaRandom(uint64_t seed) : state_((seed ^ kMultiplier) & kMask) {}
  uint32_t Next() {
    state_ = (state_ * kMultiplier + 11) & kMask;
    return static_cast<uint32_t>(state_ >> 16);
  }

 private:
  static constexpr uint64_t kMultiplier = 0x5DEECE66DULL;
  static constexpr uint64_t kMask = (1ULL << 48) - 1;
  uint64_t state_;
};

Prediction Predict(uint32_t seed) {
  Prediction prediction;
  JavaRandom random(seed);
  for (int& category : prediction.categories) category = static_cast<int>(random.Next() % 6u);
  for (int& right : prediction.right) {
    std::vector<int> order;
    while (order.size() < kAnswers) {
      const int r = static_cast<int>(random.Next() % kAnswers);
      bool taken = false;
      for (int used : order) taken = taken || used == r;
      if (!taken) order.push_back(r);
    }
    for (int p = 0; p < kAnswers; ++p)
      if (order[static_cast<size_t>(p)] == 0) right = p;
  }
  return prediction;
}

class BonusRoundHostThreaded : public GameHostTest {
 protected:
  // Each run on a profile and settings of its own.
  HostRun Run(const std::string& steps) {
    RunGame(ORBQUIZ_BONUS_ROUND_PLUGIN, steps + "quit\n", " --param seed=" + std::to_string(kSeed));
    return run;
  }
};

TEST_F(BonusRoundHostThreaded, ASolitaireGameOfTwoReachesAndFinishesTheBonusRound) {
  // Printed by OpenJDK: new java.util.Random(12345L).nextInt().
  ASSERT_EQ(static_cast<int32_t>(JavaRandom(12345).Next()), 1553932502);
  const Prediction prediction = Predict(kSeed);

  // First the places: the start button on the introduction (started here by its key),
  // and the answers of the first question.
  HostRun first =
      Run(std::string(kToTheRound) + "down enter\nup enter\nwait 4000\nshot question\n");
  ASSERT_EQ(first.status, 0) << first.output;
  ASSERT_EQ(Told(first.output, "solitaire").size(), 1u) << first.output;
  const std::vector<std::vector<int>> bonus = Told(first.output, "bonus");
  ASSERT_EQ(bonus.size(), 1u) << first.output;
  EXPECT_EQ(bonus[0], std::vector<int>(prediction.categories.begin(), prediction.categories.end()));
  const std::vector<std::vector<int>> start = Told(first.output, "start");
  ASSERT_EQ(start.size(), 1u) << first.output;
  std::map<int, Point> answers;
  for (const std::vector<int>& answer : Told(first.output, "answer"))
    if (answer.size() == 4 && answer[0] == 0) answers[answer[1]] = Point{answer[2], answer[3]};
  ASSERT_EQ(answers.size(), static_cast<size_t>(kAnswers)) << first.output;
  const std::vector<std::vector<int>> right = Told(first.output, "right");
  ASSERT_EQ(right.size(), 1u) << first.output;
  EXPECT_EQ(right[0], (std::vector<int>{0, prediction.right[0]}));

  // The round: three right answers, then a wrong one ends it and the game.
  const Point startButton{start[0][0], start[0][1]};
  std::string steps = std::string(kToTheRound) + "click " + startButton.Text() + "\nwait 4000\n";
  constexpr int kRight = 3;
  for (int k = 0; k <= kRight; ++k) {
    const int position = k < kRight ? prediction.right[static_cast<size_t>(k)]
                                    : (prediction.right[static_cast<size_t>(k)] + 1) % kAnswers;
    if (k == 1) steps += "shot second\n";
    steps += "click " + answers[position].Text() + "\nwait " +
             (k == 1 ? "1500\nshot chain\nwait 7500\n" : "9000\n");
  }
  steps += "wait 4000\nshot over\n";
  Run(steps);
  ASSERT_EQ(run.status, 0) << run.output;
  std::vector<std::vector<int>> asked = Told(run.output, "right");
  ASSERT_EQ(asked.size(), static_cast<size_t>(kRight + 1)) << run.output;
  for (int k = 0; k <= kRight; ++k)
    EXPECT_EQ(asked[static_cast<size_t>(k)],
              (std::vector<int>{k, prediction.right[static_cast<size_t>(k)]}));
  const std::vector<std::vector<int>> over = Told(run.output, "over");
  ASSERT_EQ(over.size(), 1u) << run.output;
  // Right, wrong, time-outs; the score of three in a chain is 1 + 2 + 3 times points.
  EXPECT_EQ(over[0][0], kRight);
  EXPECT_EQ(over[0][1], 1);
  EXPECT_EQ(over[0][2], 0);
  EXPECT_GT(over[0][3], 0);

  // The introduction and the question differ inside the dialog; the first player's
  // panel shows another score after the round.
  const RgbImage intro = Shot("intro");
  const RgbImage question = Shot("second");
  const RgbImage end = Shot("over");
  EXPECT_NE(intro.At(250, 200), question.At(250, 200));
  EXPECT_GT(PixelDifferences(intro, end), 0);
  EXPECT_EQ(run.output.find("startupFailed"), std::string::npos) << run.output;
}

}  // namespace
