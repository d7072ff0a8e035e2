#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "rules/Board.h"
#include "tests/rules/BoardTrees.h"

namespace {

std::vector<int> NeighboursOf(const Board& board, int32_t space) {
  std::vector<int> linked;
  for (uint8_t neighbour : board.GetPosition(space)->Neighbours()) linked.push_back(neighbour);
  return linked;
}

}  // namespace

TEST(PositionData, ReadsItsRecord) {
  BoardTree tree;
  tree.Set(1, "category", "4").Set(1, "isWedge", "true");
  tree.Set(2, "isRoll", "yes").Set(2, "isHub", "false").Set(2, "isWedge", "");
  tree.Set(3, "category", "").Set(3, "isHub", "1");
  Ref<Board> board = tree.Build();

  const PositionData* wedge = board->GetPosition(1);
  EXPECT_EQ(wedge->IdPosition(), 1);
  EXPECT_EQ(wedge->Category(), 4);
  EXPECT_TRUE(wedge->IsWedge());
  EXPECT_FALSE(wedge->IsRoll());
  EXPECT_FALSE(wedge->IsHub());

  // Any text but the empty one and "false" is true; no "category" key means none.
  const PositionData* roll = board->GetPosition(2);
  EXPECT_EQ(roll->Category(), -1);
  EXPECT_TRUE(roll->IsRoll());
  EXPECT_FALSE(roll->IsHub());
  EXPECT_FALSE(roll->IsWedge());

  // An empty category is still a category, and reads as 0.
  const PositionData* hub = board->GetPosition(3);
  EXPECT_EQ(hub->Category(), 0);
  EXPECT_TRUE(hub->IsHub());

  EXPECT_EQ(board->GetPosition(73)->IdPosition(), 73);
  EXPECT_EQ(board->GetPosition(73)->NeighbourCount(), 0);
}

TEST(Board, FindsSpacesByNumberAndNothingOutsideTheBoard) {
  Ref<Board> board = BoardTree().Build();
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    ASSERT_NE(board->GetPosition(space), nullptr);
    EXPECT_EQ(board->GetPosition(space)->IdPosition(), space);
  }
  for (int32_t outside : {-1, 0, 74, 256}) EXPECT_EQ(board->GetPosition(outside), nullptr);
}

TEST(Board, MissingOrMalformedPartsReadAsEmptySpaces) {
  auto expectBlank = [](const Board& board) {
    for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
      const PositionData* position = board.GetPosition(space);
      ASSERT_NE(position, nullptr);
      EXPECT_EQ(position->IdPosition(), 0);
      EXPECT_EQ(position->Category(), -1);
      EXPECT_FALSE(position->IsWedge() || position->IsRoll() || position->IsHub());
      EXPECT_EQ(position->NeighbourCount(), 0);
    }
  };
  expectBlank(*Ref<Board>(new Board(nullptr)));

  // "positions" as a node rather than a list, and a list of values in place of records.
  Ref<PropertyNode> root(new PropertyNode("", "root"));
  auto* positions = new PropertyNode("positions", "Space");
  positions->Add(new PropertyValue("idPosition", "1", Typing::Untyped));
  root->Add(positions);
  auto* neighbours = new PropertyVector("neighbours");
  neighbours->Add(new PropertyValue("", "1", std::string("Integer")));
  root->Add(neighbours);
  expectBlank(*Ref<Board>(new Board(root.get())));

  Ref<PropertyNode> values(new PropertyNode("", "root"));
  auto* list = new PropertyVector("positions");
  for (int i = 0; i < 73; ++i) list->Add(new PropertyValue("", i + 1));
  values->Add(list);
  expectBlank(*Ref<Board>(new Board(values.get())));
}

TEST(Board, LinksBothWaysInFileOrder) {
  Ref<Board> board = BoardTree().Link(5, 9).Link(5, 2).Link(9, 2).Build();
  EXPECT_EQ(NeighboursOf(*board, 5), (std::vector<int>{9, 2, 0, 0, 0, 0}));
  EXPECT_EQ(NeighboursOf(*board, 9), (std::vector<int>{5, 2, 0, 0, 0, 0}));
  EXPECT_EQ(NeighboursOf(*board, 2), (std::vector<int>{5, 9, 0, 0, 0, 0}));
}

TEST(Board, AFullSpaceDropsItsSideOfTheSeventhLink) {
  BoardTree tree;
  for (int32_t other = 11; other <= 17; ++other) tree.Link(10, other);
  Ref<Board> board = tree.Build();
  EXPECT_EQ(NeighboursOf(*board, 10), (std::vector<int>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(NeighboursOf(*board, 17), (std::vector<int>{10, 0, 0, 0, 0, 0}));
}

TEST(Board, DropsLinksThatNameNoSpace) {
  BoardTree tree;
  tree.Link(1, 0).Link(0, 1).Link(1, 74).Link(74, 1).Link(1, -1).Link(73, 300);
  tree.Link("1", "").Link("", "1").Link("", "").Link("1", "x");
  tree.Link(1, 73);
  Ref<Board> board = tree.Build();
  // 300 would otherwise land in a byte slot as space 44.
  EXPECT_EQ(NeighboursOf(*board, 1), (std::vector<int>{73, 0, 0, 0, 0, 0}));
  EXPECT_EQ(NeighboursOf(*board, 73), (std::vector<int>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(board->GetPosition(44)->NeighbourCount(), 0);
}
