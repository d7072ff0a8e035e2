// Checks the game's own board file over the whole board, and the path finder on it
// against a plain breadth-first search.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "rules/Board.h"
#include "rules/Path.h"
#include "rules/PathFinder.h"
#include "tests/rules/BoardTrees.h"

namespace {

constexpr int32_t kSpaces = 73;
constexpr int32_t kHub = 73;
const std::set<int32_t> kWedgeSpaces{6, 12, 18, 24, 30, 36};

using Adjacency = std::map<int32_t, std::set<int32_t>>;

// The file's records, read straight from the tree without the board classes.
struct Record {
  int32_t idPosition = 0;
  bool hasCategory = false;
  int32_t category = -1;
  bool isWedge = false, isRoll = false, isHub = false;
};

class RealBoardTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    tree_ = ReadPropertyTree(ORBQUIZ_SOURCE_DIR "/media/properties/board.xml").Detach();
  }
  static void TearDownTestSuite() {
    if (tree_) tree_->Release();
    tree_ = nullptr;
  }

  void SetUp() override {
    ASSERT_NE(tree_, nullptr) << "media/properties/board.xml does not parse";
    board_ = new Board(tree_);
    game_.board = board_.get();
    PathFinder::SetGame(&game_);
  }
  void TearDown() override { PathFinder::SetGame(nullptr); }

  static std::vector<Record> Records() {
    std::vector<Record> records;
    PropertyVector* positions = tree_->GetVector("positions");
    for (const auto& child : positions->Children()) {
      PropertyNode* node = child->AsNode();
      Record record;
      if (node) {
        record.idPosition = node->GetInt("idPosition", 0);
        record.hasCategory = node->HasChild("category");
        record.category = node->GetInt("category", -1);
        record.isWedge = node->GetBool("isWedge", false);
        record.isRoll = node->GetBool("isRoll", false);
        record.isHub = node->GetBool("isHub", false);
      }
      records.push_back(record);
    }
    return records;
  }

  static std::vector<std::pair<int32_t, int32_t>> Links() {
    std::vector<std::pair<int32_t, int32_t>> links;
    for (const auto& child : tree_->GetVector("neighbours")->Children()) {
      PropertyNode* node = child->AsNode();
      links.emplace_back(node ? node->GetInt("id1", 0) : 0, node ? node->GetInt("id2", 0) : 0);
    }
    return links;
  }

  static Adjacency LinksBySpace() {
    Adjacency linked;
    for (auto [a, b] : Links()) {
      linked[a].insert(b);
      linked[b].insert(a);
    }
    return linked;
  }

  // Distances by breadth-first search over the file's links.
  static std::map<int32_t, int32_t> Bfs(const Adjacency& linked, int32_t start) {
    std::map<int32_t, int32_t> distance{{start, 0}};
    std::deque<int32_t> queue{start};
    while (!queue.empty()) {
      int32_t space = queue.front();
      queue.pop_front();
      auto found = linked.find(space);
      if (found == linked.end()) continue;
      for (int32_t next : found->second) {
        if (distance.emplace(next, distance[space] + 1).second) queue.push_back(next);
      }
    }
    return distance;
  }

  static PropertyNode* tree_;
  FakePathFinderGame game_;
  Ref<Board> board_;
  Ref<PathFinder> finder_{new PathFinder};
};

PropertyNode* RealBoardTest::tree_ = nullptr;

}  // namespace

TEST_F(RealBoardTest, ListsTheSpacesInNumberOrderWithTheHubLast) {
  std::vector<Record> records = Records();
  ASSERT_EQ(records.size(), static_cast<size_t>(kSpaces));
  for (int32_t i = 0; i < kSpaces; ++i) {
    EXPECT_EQ(records[static_cast<size_t>(i)].idPosition, i + 1);
    EXPECT_EQ(board_->GetPosition(i + 1)->IdPosition(), i + 1);
    EXPECT_EQ(records[static_cast<size_t>(i)].isHub, i + 1 == kHub) << "space " << i + 1;
  }
  EXPECT_FALSE(records[kHub - 1].isWedge);
  EXPECT_FALSE(records[kHub - 1].isRoll);
}

TEST_F(RealBoardTest, SixWedgeSpacesCarryEachCategoryOnce) {
  std::set<int32_t> wedges, categories;
  for (const Record& record : Records()) {
    if (!record.isWedge) continue;
    wedges.insert(record.idPosition);
    categories.insert(record.category);
    EXPECT_TRUE(record.hasCategory) << record.idPosition;
    EXPECT_FALSE(record.isRoll) << record.idPosition;
  }
  EXPECT_EQ(wedges, kWedgeSpaces);
  EXPECT_EQ(categories, (std::set<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST_F(RealBoardTest, QuestionSpacesHaveEvenlySpreadCategoriesAndRollSpacesNone) {
  std::map<int32_t, int> perCategory;
  int rollSpaces = 0;
  for (const Record& record : Records()) {
    const bool asks = !record.isHub && !record.isRoll;
    // An empty "category" would read as 0, so a space without one must leave it out.
    EXPECT_EQ(record.hasCategory, asks) << "space " << record.idPosition;
    if (record.isRoll) ++rollSpaces;
    if (!asks) continue;
    EXPECT_GE(record.category, 0) << "space " << record.idPosition;
    EXPECT_LE(record.category, 5) << "space " << record.idPosition;
    ++perCategory[record.category];
  }
  EXPECT_GT(rollSpaces, 0);
  ASSERT_EQ(perCategory.size(), 6u);
  for (auto [category, count] : perCategory) {
    EXPECT_EQ(count, perCategory.begin()->second) << "category " << category;
  }
}

TEST_F(RealBoardTest, LinksAreAnOuterRingAndSixSpokesToTheHub) {
  std::set<std::pair<int32_t, int32_t>> expected, seen;
  auto add = [&](int32_t a, int32_t b) { expected.insert(std::minmax(a, b)); };
  for (int32_t space = 1; space <= 36; ++space) add(space, space % 36 + 1);
  for (int32_t spoke = 0; spoke < 6; ++spoke) {
    std::vector<int32_t> chain{6 * (spoke + 1)};
    for (int32_t i = 0; i < 6; ++i) chain.push_back(37 + 6 * spoke + i);
    chain.push_back(kHub);
    for (size_t i = 1; i < chain.size(); ++i) add(chain[i - 1], chain[i]);
  }
  for (auto [a, b] : Links()) {
    EXPECT_TRUE(Board::IsSpace(a) && Board::IsSpace(b)) << a << "-" << b;
    EXPECT_NE(a, b);
    EXPECT_TRUE(seen.insert(std::minmax(a, b)).second) << "link listed twice: " << a << "-" << b;
  }
  EXPECT_EQ(seen, expected);
}

TEST_F(RealBoardTest, EveryLinkIsKeptBothWays) {
  Adjacency linked = LinksBySpace();
  for (int32_t space = 1; space <= kSpaces; ++space) {
    const PositionData* position = board_->GetPosition(space);
    std::set<int32_t> slots;
    for (uint8_t neighbour : position->Neighbours()) {
      if (neighbour != 0) slots.insert(neighbour);
    }
    EXPECT_EQ(slots, linked[space]) << "space " << space;
    EXPECT_EQ(position->NeighbourCount(), static_cast<int>(linked[space].size()));
  }
  EXPECT_EQ(linked[kHub].size(), 6u);
}

TEST_F(RealBoardTest, IsConnectedAndEveryRollReachesASpaceFromEverySpace) {
  Adjacency linked = LinksBySpace();
  for (int32_t start = 1; start <= kSpaces; ++start) {
    EXPECT_EQ(Bfs(linked, start).size(), static_cast<size_t>(kSpaces)) << "start " << start;
    for (int32_t roll = 1; roll <= 6; ++roll) {
      std::vector<int32_t> targets;
      finder_->FindTargets(start, roll, &targets);
      EXPECT_FALSE(targets.empty()) << "start " << start << " roll " << roll;
    }
  }
}

TEST_F(RealBoardTest, PathFinderAgreesWithBreadthFirstSearch) {
  Adjacency linked = LinksBySpace();
  game_.wedges = 0;  // no hub rule here
  for (int32_t start = 1; start <= kSpaces; ++start) {
    std::map<int32_t, int32_t> distance = Bfs(linked, start);
    for (int32_t roll = 1; roll <= 6; ++roll) {
      std::vector<int32_t> expected, targets;
      for (auto [space, d] : distance) {
        if (d == roll) expected.push_back(space);
      }
      finder_->FindTargets(start, roll, &targets);
      EXPECT_EQ(targets, expected) << "start " << start << " roll " << roll;
    }
    for (int32_t to = 1; to <= kSpaces; ++to) {
      ASSERT_EQ(PathFinder::Distance(to), distance[to]) << start << " to " << to;
      // Spaces one nearer are settled in ascending order, so the lowest of them that links
      // here is the one the search goes through.
      int32_t before = -1;
      for (int32_t next : linked[to]) {
        if (to != start && distance[next] == distance[to] - 1) {
          before = next;
          break;
        }
      }
      EXPECT_EQ(PathFinder::Predecessor(to), before) << start << " to " << to;

      Ref<Path> path(new Path);
      finder_->BuildPath(start, to, path.get());
      ASSERT_EQ(path->Count(), distance[to] + 1) << start << " to " << to;
      EXPECT_EQ(path->At(0), start);
      EXPECT_EQ(path->At(path->Count() - 1), to);
      for (int i = 1; i < path->Count(); ++i) {
        EXPECT_EQ(linked[path->At(i - 1)].count(path->At(i)), 1u) << start << " to " << to;
      }
    }
  }
}

TEST_F(RealBoardTest, HubRuleOnTheSpokes) {
  // 42 is the spoke space next to the hub; 37 the one next to the wedge space 6.
  game_.wedges = 6;
  game_.wedgesNeeded = 6;
  std::vector<int32_t> targets;
  finder_->FindTargets(40, 5, &targets);
  EXPECT_EQ(targets, (std::vector<int32_t>{5, 7, 47, 53, 59, 65, 71, 73}));
  EXPECT_EQ(PathFinder::Distance(kHub), 3);

  game_.wedges = 5;
  targets.clear();
  finder_->FindTargets(40, 5, &targets);
  EXPECT_EQ(targets, (std::vector<int32_t>{5, 7, 47, 53, 59, 65, 71}));
}
