// The board's scripted animations, timed on a fixed 10 ms frame loop. A link of a chain
// may start on the frame its predecessor ends or on the next, and a wait for another
// node sees that node's chain end a frame late, so the times allow two frames.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/game/BoardFixtures.h"

namespace {

constexpr int32_t kFrame = 10;
constexpr int32_t kSlack = 2 * kFrame;

#define EXPECT_AROUND(actual, expected) EXPECT_NEAR(actual, expected, kSlack)

uint32_t ThreeSpaces(int32_t x, int32_t y) {
  if (y == 0 && x < 3) return Area(x + 1);
  return 0;
}

std::string Groups(const char* list, const std::vector<std::string>& groups) {
  std::string text = std::string("<Vector id=\"") + list + "\">";
  for (const std::string& group : groups) text += group;
  return text + "</Vector>";
}

std::string Group(std::initializer_list<int32_t> spaces) {
  std::string text = "<Vector>";
  for (int32_t space : spaces) text += "<Space idPosition=\"" + std::to_string(space) + "\"/>";
  return text + "</Vector>";
}

using Completion = BoardCompletion;

class BoardAnimationsTest : public BoardFixture {
 protected:
  UIBoard* Build(const std::string& lists) {
    WriteBoard(lists);
    map = MakePicture(4, 1, ThreeSpaces);
    AddPictures(map.get());
    completion.clock = &clock;
    return MakeBoard();
  }
  // The first time (ms after the call) at which the sprite's alpha was not 0, for each
  // sprite watched, and how often it rose from 0.
  void Watch(const std::vector<Sprite*>& sprites, int32_t frames) {
    std::map<Sprite*, int32_t> last;
    Run(frames, kFrame, [&](int32_t now) {
      for (Sprite* sprite : sprites) {
        const int32_t alpha = sprite->GetAlpha();
        if (alpha != 0 && last[sprite] == 0) {
          if (!firstLit.count(sprite)) firstLit[sprite] = now;
          ++rises[sprite];
        }
        last[sprite] = alpha;
      }
    });
  }

  Ref<Surface32> map;
  Completion completion;
  std::map<Sprite*, int32_t> firstLit;
  std::map<Sprite*, int32_t> rises;
};

TEST_F(BoardAnimationsTest, AWonWedgeFlashesEachWaveThreeTimesFiftyMillisecondsApart) {
  UIBoard* view =
      Build(Groups("animation_wonwedge", {Group({1}), Group({2, 0}), Group({3, 99, 1})}));
  view->AnimateWonWedge();
  Watch({view->GetHighlight(1), view->GetHighlight(2), view->GetHighlight(3)}, 300);
  const int32_t starts[] = {300, 350, 400};
  for (int32_t n = 1; n <= 3; ++n) {
    Sprite* sprite = view->GetHighlight(n);
    EXPECT_AROUND(firstLit[sprite], starts[n - 1]) << n;
    EXPECT_EQ(sprite->GetAlpha(), 0) << n;
    EXPECT_EQ(sprite->ModifierCount(), 0) << n;
  }
  EXPECT_EQ(rises[view->GetHighlight(2)], 3);
  // Listed twice, space 1 flashes three times for each entry, the second after the first.
  EXPECT_EQ(rises[view->GetHighlight(1)], 6);
}

TEST_F(BoardAnimationsTest, ShowingATokenFlashesItsWavesOnceEach) {
  UIBoard* view = Build(Groups("animation_showtoken", {Group({3}), Group({1, 2})}));
  view->AnimateShowToken();
  Watch({view->GetHighlight(1), view->GetHighlight(3)}, 30);
  EXPECT_AROUND(firstLit[view->GetHighlight(3)], 0);
  EXPECT_AROUND(firstLit[view->GetHighlight(1)], 50);
  EXPECT_EQ(rises[view->GetHighlight(1)], 1);
}

TEST_F(BoardAnimationsTest, AnEmptyBuildUpCompletesWhenTheEmptyBoardHasOpenedAndWaited) {
  UIBoard* view = Build("");
  view->AnimateShow(&completion, &Completion::Done);
  EXPECT_TRUE(view->GetEmptyBoard()->IsVisible());
  ASSERT_TRUE(view->GetEmptyBoard()->GetCropRect().has_value());
  EXPECT_EQ(view->GetEmptyBoard()->GetCropRect()->width, 0);
  GameNode* sounds = view->GetBoardEdges()->GetNextSibling();
  ASSERT_NE(sounds, nullptr);
  int32_t soundsGone = -1;
  Run(70, kFrame, [&](int32_t now) {
    if (soundsGone < 0 && sounds->IsFinished()) soundsGone = now;
  });
  EXPECT_EQ(completion.calls, 1);
  EXPECT_AROUND(completion.at, 500);
  EXPECT_EQ(completion.view, view);
  // The second sound starts 350 ms in, and its node goes with it.
  EXPECT_AROUND(soundsGone, 350);
  EXPECT_TRUE(view->GetBoardPicture()->IsVisible());
  EXPECT_FALSE(view->GetEmptyBoard()->IsVisible());
  EXPECT_TRUE(view->GetBoardEdges()->IsVisible());
  EXPECT_FALSE(view->GetBoardEdges()->GetCropRect().has_value()) << "the edges end at full size";
}

TEST_F(BoardAnimationsTest, TheBuildUpRevealsEachGroupAfterTheFirstSpaceOfTheOneBefore) {
  // A group that is not a vector, an empty group and entries off the board are passed
  // over; an empty group leaves the next waiting for the same space.
  UIBoard* view = Build(Groups(
      "animation_show", {"<Space idPosition=\"1\"/>", Group({99, 2, 1}), Group({}), Group({3})}));
  view->AnimateShow(&completion, &Completion::Done);
  std::map<int32_t, int32_t> shown;
  Run(80, kFrame, [&](int32_t now) {
    for (int32_t n = 1; n <= 3; ++n) {
      if (!shown.count(n) && view->GetSpace(n)->IsVisible()) shown[n] = now;
    }
  });
  EXPECT_AROUND(shown[2], 550);
  EXPECT_EQ(shown[1], shown[2]);
  EXPECT_AROUND(shown[3], shown[2] + 50);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_GE(completion.at, shown[3]);
  // Then the full picture replaces the pieces, which keep their alpha.
  EXPECT_TRUE(view->GetBoardPicture()->IsVisible());
  for (int32_t n = 1; n <= 3; ++n) {
    EXPECT_FALSE(view->GetSpace(n)->IsVisible()) << n;
    EXPECT_EQ(view->GetSpace(n)->GetAlpha(), 255) << n;
    EXPECT_EQ(view->GetGlow(n)->GetAlpha(), 0) << n;
  }
}

TEST_F(BoardAnimationsTest, TheTakeDownHidesTheGroupsThenClosesTheBoard) {
  UIBoard* view = Build(Groups("animation_hide", {Group({3}), Group({1, 2})}));
  view->AnimateShow(nullptr, nullptr);
  Run(60);
  view->AnimateHide(&completion, &Completion::Done);
  EXPECT_FALSE(view->GetBoardPicture()->IsVisible());
  EXPECT_TRUE(view->GetSpace(2)->IsVisible());
  std::map<int32_t, int32_t> gone;
  Run(80, kFrame, [&](int32_t now) {
    for (int32_t n = 1; n <= 3; ++n) {
      if (!gone.count(n) && view->GetSpace(n)->GetAlpha() == 0) gone[n] = now;
    }
  });
  const int32_t start = 600;
  EXPECT_AROUND(gone[3], start + 50);
  EXPECT_GT(gone[1], gone[3]);
  EXPECT_EQ(completion.calls, 1);
  EXPECT_GE(completion.at, gone[1] + 500);
  for (Sprite* sprite : {view->GetBoardPicture(), view->GetEmptyBoard(), view->GetBoardEdges(),
                         static_cast<Sprite*>(view->GetSpace(1))}) {
    EXPECT_FALSE(sprite->IsVisible());
  }
  ASSERT_TRUE(view->GetEmptyBoard()->GetCropRect().has_value());
  EXPECT_EQ(view->GetEmptyBoard()->GetCropRect()->width, 0);
}

}  // namespace
