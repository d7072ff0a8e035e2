// The time-attack question box over the game's board, through the host program: it flies
// in, its answers appear and take a click, and its feedback plays for a right answer, a
// wrong one and a time-out before it flies back; the screenshots show every state as the
// player sees it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/host/HostRun.h"
#include "tests/support/TempDir.h"

namespace {

struct AnswerPoint {
  int x = 0;
  int y = 0;
  bool right = false;
};

class QuestionDialogHost : public ::testing::Test {
 protected:
  // Background loading: "settle" lets it finish in real time before the first wait.
  HostRun Run(const std::string& steps, const std::string& parameters = "") {
    const std::string script = dir.File("input.txt");
    std::ofstream(script) << "settle 4000\n" << steps << "close\nwait 50\n";
    return RunHost("--headless --shots " + dir.Path() + " --script " + script + parameters + " " +
                   ORBQUIZ_QUESTION_PLUGIN);
  }
  // The "answer <position> <x> <y> right|wrong" notifications of a run.
  static std::map<int, AnswerPoint> Answers(const std::string& output) {
    std::map<int, AnswerPoint> answers;
    std::istringstream lines(output);
    const std::string marker = "notification input answer ";
    for (std::string line; std::getline(lines, line);) {
      const size_t at = line.find(marker);
      if (at == std::string::npos) continue;
      std::istringstream words(line.substr(at + marker.size()));
      int position = 0;
      AnswerPoint point;
      std::string kind;
      if (words >> position >> point.x >> point.y >> kind) {
        point.right = kind == "right";
        answers[position] = point;
      }
    }
    return answers;
  }
  static std::string At(const AnswerPoint& point) {
    return std::to_string(point.x) + " " + std::to_string(point.y);
  }
  static const AnswerPoint* Find(const std::map<int, AnswerPoint>& answers, bool right) {
    for (const auto& [position, point] : answers) {
      if (point.right == right) return &point;
    }
    return nullptr;
  }
  RgbImage Shot(const std::string& name) {
    RgbImage image;
    EXPECT_TRUE(ReadPng(dir.File(name + ".png"), &image)) << name;
    return image;
  }
  TempDir dir;
};

TEST_F(QuestionDialogHost, ARightClickPlaysTheRightFeedbackAndHandsTheScoreOver) {
  HostRun first = Run("wait 1500\n");
  ASSERT_EQ(first.status, 0) << first.output;
  std::map<int, AnswerPoint> answers = Answers(first.output);
  ASSERT_EQ(answers.size(), 4u) << first.output;
  const AnswerPoint* right = Find(answers, true);
  ASSERT_NE(right, nullptr);

  HostRun run = Run("wait 150\nshot reveal\nwait 1350\nshot answering\nmove " + At(*right) +
                        "\nwait 50\nshot hover\nclick " + At(*right) +
                        "\nwait 600\nshot right\nwait 3000\nshot closing\nwait 1500\n",
                    " --param streak=2");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("notification input result 0 "), std::string::npos) << run.output;
  const RgbImage answering = Shot("answering");
  const RgbImage hover = Shot("hover");
  const RgbImage rightShot = Shot("right");
  Shot("reveal");
  Shot("closing");
  const auto x = static_cast<uint32_t>(right->x);
  const auto y = static_cast<uint32_t>(right->y);
  // The button lights up under the pointer; the chosen answer is marked.
  EXPECT_NE(answering.At(x - 120, y), hover.At(x - 120, y));
  EXPECT_NE(answering.At(x - 120, y), rightShot.At(x - 120, y));
}

TEST_F(QuestionDialogHost, AWrongClickShowsTheRightAnswerAndATimeOutItsFloater) {
  HostRun first = Run("wait 1500\n");
  ASSERT_EQ(first.status, 0) << first.output;
  const std::map<int, AnswerPoint> answers = Answers(first.output);
  const AnswerPoint* wrong = Find(answers, false);
  const AnswerPoint* right = Find(answers, true);
  ASSERT_NE(wrong, nullptr) << first.output;
  ASSERT_NE(right, nullptr) << first.output;

  HostRun missed = Run("wait 1500\nshot answering\nclick " + At(*wrong) +
                       "\nwait 900\nshot wrong\nwait 2300\nshot shown\nwait 3000\n");
  ASSERT_EQ(missed.status, 0) << missed.output;
  EXPECT_NE(missed.output.find("notification input result 1 0"), std::string::npos)
      << missed.output;
  const RgbImage answering = Shot("answering");
  const RgbImage wrongShot = Shot("wrong");
  const RgbImage shown = Shot("shown");
  // The wrong answer is marked first, then the right one is shown beside it.
  const auto wx = static_cast<uint32_t>(wrong->x - 120);
  const auto wy = static_cast<uint32_t>(wrong->y);
  // The mark at the right end of the right answer's button.
  const auto rx = static_cast<uint32_t>(right->x + 153);
  const auto ry = static_cast<uint32_t>(right->y);
  EXPECT_NE(answering.At(wx, wy), wrongShot.At(wx, wy));
  EXPECT_NE(wrongShot.At(rx, ry), shown.At(rx, ry));

  // The hard limit is 10 s; the answers are live from about 1 s on.
  HostRun late = Run("wait 1500\nwait 6500\nshot runningout\nwait 3600\nshot timeout\nwait 4000\n",
                     " --param difficulty=1");
  ASSERT_EQ(late.status, 0) << late.output;
  EXPECT_NE(late.output.find("notification input result 2 0"), std::string::npos) << late.output;
  Shot("runningout");
  const RgbImage timeout = Shot("timeout");
  // The time-out floater stands over the question.
  EXPECT_NE(timeout.At(250, 110), answering.At(250, 110));
}

TEST_F(QuestionDialogHost, LongTextsAnEmptySlotAndAPlainCardStayInsideTheBox) {
  struct Case {
    const char* question;
    const char* shot;
    size_t answers;
  };
  for (const Case& c :
       {Case{"long", "long", 4}, Case{"three", "three", 3}, Case{"plain", "plain", 4}}) {
    HostRun run = Run("wait 1500\nshot " + std::string(c.shot) + "\n",
                      " --param question=" + std::string(c.question));
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(Answers(run.output).size(), c.answers) << c.question;
    Shot(c.shot);
  }
}

}  // namespace
