#include "rules/PathFinder.h"

#include <array>
#include <bit>
#include <climits>

#include "rules/Board.h"
#include "rules/Path.h"
#include "rules/PathFinderGame.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PathFinder, Object)

namespace {

using SpaceTable = std::array<int32_t, Board::kSpaceCount + 1>;

constexpr SpaceTable Filled(int32_t value) {
  SpaceTable table{};
  table.fill(value);
  return table;
}

// Used on the game thread only. Entry 0 is no space and stays unused.
SpaceTable distances = Filled(INT_MAX);
SpaceTable predecessors = Filled(-1);
int32_t computedStart = 0;
const PathFinderGame* runningGame = nullptr;
int livePathFinders = 0;

void EmptyTables() {
  distances.fill(INT_MAX);
  predecessors.fill(-1);
  computedStart = 0;
}

// Spaces by number as bits, so that a layer of equally near spaces is walked lowest
// number first without scanning the whole board.
class SpaceSet {
 public:
  void Add(int32_t space) { words_[Word(space)] |= uint64_t{1} << (space % 64); }
  bool Empty() const { return (words_[0] | words_[1]) == 0; }
  template <class Visit>
  void ForEachAscending(Visit visit) const {
    for (size_t word = 0; word < words_.size(); ++word) {
      for (uint64_t bits = words_[word]; bits != 0; bits &= bits - 1) {
        visit(static_cast<int32_t>(word * 64) + std::countr_zero(bits));
      }
    }
  }

 private:
  static size_t Word(int32_t space) { return static_cast<size_t>(space) / 64; }
  std::array<uint64_t, (Board::kSpaceCount + 64) / 64> words_{};
};

// Settles the next layer: every space linked from `layer` and not yet reached, one link
// farther than the layer. Walking the layer in ascending order and taking only the
// first arrival gives each space its lowest-numbered predecessor, as settling the
// nearest open space, lowest number first, does.
SpaceSet NextLayer(const Board* board, const SpaceSet& layer, int32_t distance) {
  SpaceSet next;
  layer.ForEachAscending([&](int32_t space) {
    for (uint8_t neighbour : board->GetPosition(space)->Neighbours()) {
      // Empty slots hold 0; the board links only spaces, so nothing indexes past the table.
      if (!Board::IsSpace(neighbour) || distances[neighbour] != INT_MAX) continue;
      distances[neighbour] = distance;
      predecessors[neighbour] = space;
      next.Add(neighbour);
    }
  });
  return next;
}

int32_t Lookup(const SpaceTable& table, int32_t space, int32_t missing) {
  return Board::IsSpace(space) ? table[static_cast<size_t>(space)] : missing;
}

}  // namespace

PathFinder::PathFinder() { ++livePathFinders; }

// Another path finder may still read the tables; only the last one empties them.
PathFinder::~PathFinder() {
  if (--livePathFinders == 0) ClearTables();
}

void PathFinder::SetGame(const PathFinderGame* game) {
  runningGame = game;
  ClearTables();
}

const PathFinderGame* PathFinder::Game() { return runningGame; }

void PathFinder::ClearTables() { EmptyTables(); }

void PathFinder::ComputeDistances(const Board* board, int32_t start) {
  EmptyTables();
  // The tables now belong to `start`, however they were asked for.
  computedStart = start;
  if (!Board::IsSpace(start)) return;
  distances[static_cast<size_t>(start)] = 0;
  if (board == nullptr) return;
  SpaceSet layer;
  layer.Add(start);
  // Spaces the start cannot reach keep INT_MAX and -1.
  for (int32_t distance = 1; !layer.Empty(); ++distance) layer = NextLayer(board, layer, distance);
}

void PathFinder::EnsureComputed(int32_t start) {
  if (computedStart == start && start != 0) return;
  ComputeDistances(runningGame ? runningGame->GetBoard() : nullptr, start);
}

void PathFinder::FindTargets(int32_t start, int32_t roll, std::vector<int32_t>* targets) {
  if (targets == nullptr) return;
  EnsureComputed(start);
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    if (distances[static_cast<size_t>(space)] == roll) targets->push_back(space);
  }
  if (HubRuleAdmits(roll)) targets->push_back(Board::kHub);
}

bool PathFinder::HubRuleAdmits(int32_t roll) {
  if (runningGame == nullptr) return false;
  if (runningGame->CurrentPlayerWedgeCount() < runningGame->WedgesNeeded()) return false;
  if (runningGame->ExactHubRollRequired()) return false;
  // A hub at exactly the roll is listed already; a player on the hub is at distance 0.
  const int32_t hubDistance = Distance(Board::kHub);
  return hubDistance > 0 && hubDistance < roll;
}

void PathFinder::BuildPath(int32_t from, int32_t to, Path* path) {
  if (path == nullptr) return;
  EnsureComputed(from);
  // Every step moves one link nearer the start, so the walk ends.
  for (int32_t space = to; Predecessor(space) != -1; space = Predecessor(space)) {
    path->InsertFront(space);
  }
  path->InsertFront(from);
}

int32_t PathFinder::Distance(int32_t space) { return Lookup(distances, space, INT_MAX); }

int32_t PathFinder::Predecessor(int32_t space) { return Lookup(predecessors, space, -1); }

int32_t PathFinder::ComputedStart() { return computedStart; }
