/*
 * Runs Dijkstra's search from one start over links of length 1, wholly in the constructor; the
 * queries afterwards only read the two maps it filled.
 */
#include "tests/rules/PlainPathSearch.h"

#include <climits>

#include "rules/Board.h"

PlainPathSearch::PlainPathSearch(const Board* board, int32_t start) {
  std::vector<bool> open(Board::kSpaceCount + 1, false);
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    distances_[space] = INT_MAX;
    predecessors_[space] = -1;
    open[static_cast<size_t>(space)] = true;
  }
  if (Board::IsSpace(start)) distances_[start] = 0;
  for (int32_t left = Board::kSpaceCount; left > 0; --left) {
    // 0 is no space and stands for "none picked yet". The strict comparison below keeps the lowest
    // number among equal distances.
    int32_t picked = 0;
    for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
      if (open[static_cast<size_t>(space)] &&
          (picked == 0 || distances_[space] < distances_[picked])) {
        picked = space;
      }
    }
    // If the nearest open space is unreached, so are the rest. Stopping also keeps INT_MAX + 1
    // below from overflowing, and ends the search at once for a start that is no space.
    if (distances_[picked] == INT_MAX) break;
    open[static_cast<size_t>(picked)] = false;
    const PositionData* position = board ? board->GetPosition(picked) : nullptr;
    if (position == nullptr) continue;
    for (uint8_t neighbour : position->Neighbours()) {
      // Looking up distances_[0] would insert a space 0 at distance 0, which Targets(0) would then
      // list.
      if (neighbour != 0 && distances_[picked] + 1 < distances_[neighbour]) {
        distances_[neighbour] = distances_[picked] + 1;
        predecessors_[neighbour] = picked;
      }
    }
  }
}

int32_t PlainPathSearch::Distance(int32_t space) const {
  auto found = distances_.find(space);
  return found == distances_.end() ? INT_MAX : found->second;
}

int32_t PlainPathSearch::Predecessor(int32_t space) const {
  auto found = predecessors_.find(space);
  return found == predecessors_.end() ? -1 : found->second;
}

std::vector<int32_t> PlainPathSearch::Targets(int32_t roll) const {
  std::vector<int32_t> targets;
  for (auto [space, distance] : distances_) {
    if (distance == roll) targets.push_back(space);
  }
  return targets;
}
