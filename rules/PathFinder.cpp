#include "rules/PathFinder.h"

#include <climits>
#include <map>

#include "rules/Board.h"
#include "rules/Path.h"
#include "rules/PathFinderGame.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PathFinder, Object)

namespace {

// Used on the game thread only.
std::map<int32_t, int32_t> distances;
std::map<int32_t, int32_t> predecessors;
int32_t computedStart = 0;
const PathFinderGame* runningGame = nullptr;

int32_t Lookup(const std::map<int32_t, int32_t>& table, int32_t space, int32_t missing) {
  auto found = table.find(space);
  return found == table.end() ? missing : found->second;
}

// The open space nearest the start; the lowest number among equals.
int32_t PickNearest(const std::vector<bool>& open) {
  int32_t picked = 0;
  int32_t pickedDistance = INT_MAX;
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    if (!open[static_cast<size_t>(space)]) continue;
    int32_t distance = distances[space];
    if (picked == 0 || distance < pickedDistance) {
      picked = space;
      pickedDistance = distance;
    }
  }
  return picked;
}

void Relax(const Board* board, int32_t space) {
  const PositionData* position = board ? board->GetPosition(space) : nullptr;
  if (position == nullptr) return;
  const int32_t reached = distances[space] + 1;
  for (uint8_t neighbour : position->Neighbours()) {
    if (neighbour == 0) continue;
    if (reached < distances[neighbour]) {
      distances[neighbour] = reached;
      predecessors[neighbour] = space;
    }
  }
}

}  // namespace

PathFinder::PathFinder() = default;

PathFinder::~PathFinder() { ClearTables(); }

void PathFinder::SetGame(const PathFinderGame* game) {
  runningGame = game;
  ClearTables();
}

const PathFinderGame* PathFinder::Game() { return runningGame; }

void PathFinder::ClearTables() {
  distances.clear();
  predecessors.clear();
  computedStart = 0;
}

void PathFinder::ComputeDistances(const Board* board, int32_t start) {
  std::vector<bool> open(Board::kSpaceCount + 1, false);
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    distances[space] = INT_MAX;
    predecessors[space] = -1;
    open[static_cast<size_t>(space)] = true;
  }
  if (Board::IsSpace(start)) distances[start] = 0;
  // The tables now belong to `start`, however they were asked for.
  computedStart = start;
  for (int32_t left = Board::kSpaceCount; left > 0; --left) {
    int32_t space = PickNearest(open);
    // Only spaces the start cannot reach are left: they keep INT_MAX and -1, and
    // stepping on from them would overflow the distance.
    if (distances[space] == INT_MAX) break;
    open[static_cast<size_t>(space)] = false;
    Relax(board, space);
  }
}

void PathFinder::EnsureComputed(int32_t start) {
  if (computedStart == start && start != 0) return;
  ComputeDistances(runningGame ? runningGame->GetBoard() : nullptr, start);
}

void PathFinder::FindTargets(int32_t start, int32_t roll, std::vector<int32_t>* targets) {
  if (targets == nullptr) return;
  EnsureComputed(start);
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    if (distances[space] == roll) targets->push_back(space);
  }
  if (HubRuleAdmits(roll)) targets->push_back(Board::kHub);
}

std::vector<int32_t> PathFinder::FindTargets(int32_t roll, int32_t start) {
  std::vector<int32_t> targets;
  FindTargets(start, roll, &targets);
  return targets;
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
