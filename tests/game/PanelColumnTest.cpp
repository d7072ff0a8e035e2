#include "game/scenes/PanelColumn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Box {
  int32_t left, top, right, bottom;
  std::string name;
};

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// What the game screen's definitions place around the column: the board's game area, the
// pause and menu buttons in the strip below, and the die's plate, 132 wide at x 504.
const Box kBoardArea = {0, 0, 500, 400, "board"};
const Box kPause = {478, 416, 526, 464, "pause"};
const Box kMenu = {530, 416, 578, 464, "menu"};
constexpr int32_t kDieLeft = 504;
constexpr int32_t kDieRight = 636;
// A panel's highlight, the widest of its parts, is 128 wide about its centre.
constexpr int32_t kPanelHalfWidth = 64;

// The panels, with their highlights lit, and the die, for `players` players.
std::vector<Box> ColumnOf(int32_t players) {
  const PanelColumn column = PanelColumn::ForPlayers(players);
  const PanelColumn::Extent panel = column.PanelExtent();
  std::vector<Box> boxes;
  for (int32_t i = 0; i < players; ++i) {
    const int32_t top = column.PanelTop(i);
    boxes.push_back({PanelColumn::kPanelX - kPanelHalfWidth, top + panel.top,
                     PanelColumn::kPanelX + kPanelHalfWidth, top + panel.bottom,
                     "panel " + std::to_string(i)});
  }
  boxes.push_back({kDieLeft, column.dieTop + PanelColumn::kDie.top, kDieRight,
                   column.dieTop + PanelColumn::kDie.bottom, "die"});
  return boxes;
}

TEST(PanelColumnTest, EveryPlayerCountFitsThePanelsAndTheDieIntoTheColumnApart) {
  for (int32_t players = 1; players <= PanelColumn::kMostPanels; ++players) {
    SCOPED_TRACE(players);
    const std::vector<Box> boxes = ColumnOf(players);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& box = boxes[i];
      EXPECT_GE(box.top, PanelColumn::kTop) << box.name;
      EXPECT_LE(box.bottom, PanelColumn::kBottom) << box.name;
      EXPECT_GE(box.left, 0) << box.name;
      EXPECT_LE(box.right, 640) << box.name;
      for (const Box& other : {kBoardArea, kPause, kMenu})
        EXPECT_FALSE(Overlap(box, other)) << box.name << " over the " << other.name;
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(box, boxes[j])) << box.name << " over " << boxes[j].name;
    }
  }
}

TEST(PanelColumnTest, OneAndTwoPlayersKeepTheTallPanelsAndMorePlayersShareTheFourthPlace) {
  EXPECT_FALSE(PanelColumn::ForPlayers(1).compact);
  EXPECT_FALSE(PanelColumn::ForPlayers(2).compact);
  EXPECT_TRUE(PanelColumn::ForPlayers(3).compact);
  EXPECT_TRUE(PanelColumn::ForPlayers(4).compact);
  // The two-player column as it stood: the die below the second panel.
  const PanelColumn two = PanelColumn::ForPlayers(2);
  EXPECT_EQ(two.PanelTop(0), 40);
  EXPECT_EQ(two.PanelTop(1), 150);
  EXPECT_EQ(two.dieTop, 256);
  // Counts outside 1 to 4 take the nearest, and a fifth player shares the fourth place.
  const PanelColumn many = PanelColumn::ForPlayers(6);
  EXPECT_TRUE(many.compact);
  EXPECT_EQ(many.PanelTop(4), many.PanelTop(3));
  EXPECT_EQ(PanelColumn::ForPlayers(0).dieTop, PanelColumn::ForPlayers(1).dieTop);
}

}  // namespace
