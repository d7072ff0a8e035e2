#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/crypto/Random.h"
#include "rules/Board.h"
#include "rules/Path.h"
#include "rules/PathFinder.h"
#include "tests/rules/BoardTrees.h"
#include "tests/rules/PlainPathSearch.h"

namespace {

using Spaces = std::vector<int32_t>;

// A path finder whose running game is a fake the test steers.
class PathFinderTest : public ::testing::Test {
 protected:
  void SetUp() override { PathFinder::SetGame(&game_); }
  void TearDown() override { PathFinder::SetGame(nullptr); }

  void Use(const Ref<Board>& board) {
    board_ = board;
    game_.board = board_.get();
  }
  Spaces Targets(int32_t start, int32_t roll) {
    Spaces targets;
    finder_->FindTargets(start, roll, &targets);
    return targets;
  }
  Spaces PathOf(int32_t from, int32_t to) {
    Ref<Path> path(new Path);
    finder_->BuildPath(from, to, path.get());
    return path->Spaces();
  }

  FakePathFinderGame game_;
  Ref<Board> board_;
  Ref<PathFinder> finder_{new PathFinder};
};

// 1 links 3 before 2, and both lead on to 4: the lower number is settled first whatever
// the slot order, so 4 is reached through 2.
Ref<Board> Diamond() { return BoardTree().Link(1, 3).Link(1, 2).Link(3, 4).Link(2, 4).Build(); }

}  // namespace

TEST_F(PathFinderTest, EqualRoutesGoThroughTheLowerNumberSettledFirst) {
  Use(Diamond());
  EXPECT_EQ(PathOf(1, 4), (Spaces{1, 2, 4}));
  EXPECT_EQ(PathFinder::Predecessor(4), 2);
  EXPECT_EQ(PathFinder::Predecessor(1), -1);
  EXPECT_EQ(PathFinder::Distance(4), 2);

  // From 4 both 2 and 3 are settled before 1; 2 relaxes it first.
  EXPECT_EQ(PathOf(4, 1), (Spaces{4, 2, 1}));
}

TEST_F(PathFinderTest, SpacesOutOfReachKeepTheirMarksAndThePathEnds) {
  // 50 and 51 are linked to each other only: a search that stepped on from them would
  // overflow INT_MAX and make each the other's predecessor.
  Use(BoardTree().Chain({1, 2, 3}).Link(50, 51).Build());
  EXPECT_EQ(Targets(1, 2), (Spaces{3}));
  for (int32_t space : {50, 51, 73}) {
    EXPECT_EQ(PathFinder::Distance(space), INT_MAX) << space;
    EXPECT_EQ(PathFinder::Predecessor(space), -1) << space;
  }
  EXPECT_EQ(PathOf(1, 51), (Spaces{1}));
  EXPECT_EQ(PathOf(1, 0), (Spaces{1}));
}

TEST_F(PathFinderTest, PathRunsFromStartToTargetAndToItselfHoldsOneSpace) {
  Use(BoardTree().Chain({10, 11, 12, 13}).Build());
  EXPECT_EQ(PathOf(10, 13), (Spaces{10, 11, 12, 13}));
  EXPECT_EQ(PathOf(12, 12), (Spaces{12}));
  EXPECT_EQ(PathOf(73, 73), (Spaces{73}));

  // The path goes in front of what the caller's path already holds.
  Ref<Path> path(new Path);
  path->InsertFront(99);
  finder_->BuildPath(13, 11, path.get());
  EXPECT_EQ(path->Spaces(), (Spaces{13, 12, 11, 99}));
}

TEST_F(PathFinderTest, TargetsAreTheSpacesAtTheRollInAscendingOrder) {
  // A star around 40: two arms of different numbering.
  Use(BoardTree().Chain({40, 30, 60, 5}).Chain({40, 20, 2, 70}).Build());
  EXPECT_EQ(Targets(40, 1), (Spaces{20, 30}));
  EXPECT_EQ(Targets(40, 2), (Spaces{2, 60}));
  EXPECT_EQ(Targets(40, 3), (Spaces{5, 70}));
  EXPECT_EQ(Targets(40, 4), (Spaces{}));
  EXPECT_EQ(Targets(40, 0), (Spaces{40}));

  // Targets are appended to the caller's list.
  Spaces targets{99};
  finder_->FindTargets(60, 1, &targets);
  EXPECT_EQ(targets, (Spaces{99, 5, 30}));
}

TEST_F(PathFinderTest, HubRuleLetsAPlayerWithTheWedgesEnterTheHubEarly) {
  // 10 lies three links from the hub, and the line runs on past it.
  Use(BoardTree().Chain({10, 11, 12, 73, 20, 21, 22}).Build());
  struct Case {
    int32_t start, roll, wedges, needed;
    bool exact;
    Spaces targets;
  } cases[] = {
      {10, 3, 0, 6, false, {73}},      // exactly at the roll: always listed
      {10, 3, 6, 6, true, {73}},       // ... also when the exact roll is required
      {10, 5, 6, 6, false, {21, 73}},  // all wedges, nearer than the roll
      {10, 5, 7, 6, false, {21, 73}},  // more than needed
      {10, 6, 6, 6, false, {22, 73}}, {10, 5, 5, 6, false, {21}},  // a wedge short
      {10, 5, 6, 6, true, {21}},                                   // the exact roll is required
      {10, 2, 6, 6, false, {12}},      // the hub is farther than the roll
      {10, 5, -1, 0, false, {21}},     // no player has the turn
      {73, 3, 6, 6, false, {10, 22}},  // already on the hub: distance 0
      {12, 1, 6, 6, false, {11, 73}},  // at distance 1 for a roll of 1
  };
  for (const Case& c : cases) {
    game_.wedges = c.wedges;
    game_.wedgesNeeded = c.needed;
    game_.exactHubRoll = c.exact;
    EXPECT_EQ(Targets(c.start, c.roll), c.targets)
        << "start " << c.start << " roll " << c.roll << " wedges " << c.wedges << "/" << c.needed
        << (c.exact ? " exact" : "");
  }

  // A hub that cannot be reached is never added.
  Use(BoardTree().Chain({10, 11, 12, 13, 14, 15, 16}).Build());
  game_.wedges = 6;
  game_.wedgesNeeded = 6;
  game_.exactHubRoll = false;
  EXPECT_EQ(Targets(10, 6), (Spaces{16}));
}

TEST_F(PathFinderTest, RecomputesOnlyWhenTheStartChanges) {
  Use(BoardTree().Chain({1, 2, 3}).Build());
  EXPECT_EQ(Targets(1, 1), (Spaces{2}));
  EXPECT_EQ(PathFinder::ComputedStart(), 1);

  // A board the tables were not computed on: queries from the same start still answer
  // from the tables, a new start searches the new board.
  Ref<Board> other = BoardTree().Chain({1, 5, 6}).Chain({2, 7}).Build();
  game_.board = other.get();
  EXPECT_EQ(Targets(1, 1), (Spaces{2}));
  EXPECT_EQ(PathOf(1, 3), (Spaces{1, 2, 3}));
  EXPECT_EQ(Targets(2, 1), (Spaces{7}));
  EXPECT_EQ(PathFinder::ComputedStart(), 2);
  EXPECT_EQ(Targets(1, 1), (Spaces{5}));
  EXPECT_EQ(PathOf(1, 6), (Spaces{1, 5, 6}));
}

TEST_F(PathFinderTest, DirectSearchTakesOverTheTables) {
  Use(BoardTree().Chain({1, 2, 3}).Build());
  EXPECT_EQ(Targets(1, 2), (Spaces{3}));
  // A search asked for directly: the next query from 1 must not read 3's results.
  finder_->ComputeDistances(board_.get(), 3);
  EXPECT_EQ(PathFinder::ComputedStart(), 3);
  EXPECT_EQ(PathFinder::Distance(1), 2);
  EXPECT_EQ(Targets(1, 2), (Spaces{3}));
  EXPECT_EQ(PathFinder::Distance(1), 0);
}

TEST_F(PathFinderTest, TablesAreEmptiedWhenThePathFinderOrTheGameGoes) {
  Use(BoardTree().Chain({1, 2}).Build());
  EXPECT_EQ(Targets(1, 1), (Spaces{2}));
  finder_ = nullptr;
  EXPECT_EQ(PathFinder::ComputedStart(), 0);
  EXPECT_EQ(PathFinder::Distance(2), INT_MAX);
  EXPECT_EQ(PathFinder::Predecessor(2), -1);

  finder_ = new PathFinder;
  EXPECT_EQ(Targets(1, 1), (Spaces{2}));
  PathFinder::SetGame(&game_);
  EXPECT_EQ(PathFinder::ComputedStart(), 0);
  EXPECT_EQ(PathFinder::Distance(1), INT_MAX);
}

TEST_F(PathFinderTest, TablesStayWhileAnotherPathFinderLives) {
  Use(BoardTree().Chain({1, 2, 3}).Build());
  EXPECT_EQ(Targets(1, 2), (Spaces{3}));
  Ref<PathFinder> other(new PathFinder);
  other = nullptr;
  EXPECT_EQ(PathFinder::ComputedStart(), 1);
  EXPECT_EQ(PathFinder::Distance(3), 2);
  EXPECT_EQ(PathFinder::Predecessor(3), 2);

  finder_ = nullptr;
  EXPECT_EQ(PathFinder::ComputedStart(), 0);
  EXPECT_EQ(PathFinder::Distance(3), INT_MAX);
}

// Random boards, sparse to dense and often in pieces, against the plain search the
// path finder used to run: every start (and a few numbers that are no space), every
// table entry and the targets of every roll.
TEST_F(PathFinderTest, AgreesWithThePlainSearchOnRandomBoards) {
  Random random(1405, 0);
  for (int round = 0; round < 60; ++round) {
    BoardTree tree;
    const int links = 10 + random.NextInt(200);
    for (int i = 0; i < links; ++i) tree.Link(1 + random.NextInt(73), 1 + random.NextInt(73));
    Use(tree.Build());
    for (int32_t start = -1; start <= 75; ++start) {
      const PlainPathSearch plain(board_.get(), start);
      for (int32_t roll = 0; roll <= 8; ++roll) {
        ASSERT_EQ(Targets(start, roll), plain.Targets(roll))
            << round << " " << start << " " << roll;
      }
      ASSERT_EQ(PathFinder::ComputedStart(), start);
      for (int32_t space = -1; space <= 75; ++space) {
        ASSERT_EQ(PathFinder::Distance(space), plain.Distance(space)) << round << " " << start;
        ASSERT_EQ(PathFinder::Predecessor(space), plain.Predecessor(space))
            << round << " " << start;
      }
    }
  }
}

TEST_F(PathFinderTest, WithoutAGameThereIsNothingToReach) {
  PathFinder::SetGame(nullptr);
  EXPECT_EQ(Targets(1, 1), (Spaces{}));
  EXPECT_EQ(Targets(1, 0), (Spaces{1}));
  EXPECT_EQ(PathOf(1, 2), (Spaces{1}));
}
