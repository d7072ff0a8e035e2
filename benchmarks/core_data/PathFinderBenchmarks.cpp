// The path finder on the game's own board beside a plain breadth-first search: every
// start, every roll, as the die rolls of many games ask.

#include <array>
#include <climits>
#include <deque>
#include <vector>

#include "benchmarks/support/SideBySide.h"
#include "core/storage/PropertyFile.h"
#include "rules/Board.h"
#include "rules/PathFinder.h"
#include "rules/PathFinderGame.h"

namespace {

// Compares the path finder with a plain breadth-first search on the board read from board.xml.
// Both first answer each start and roll untimed, and a difference stops the benchmark, so the
// timing only covers searches that agree. The finder gets its board through a game registered with
// PathFinder::SetGame, which has to be in place before the first search and is cleared again
// before the function returns.
constexpr int32_t kRolls = 6;

// The least game the finder can be given: a real board and fixed answers to the other questions.
// The board pointer is not owned; the Ref in the benchmark keeps it alive.
class BoardOnly : public PathFinderGame {
 public:
  explicit BoardOnly(Board* board) : board_(board) {}
  Board* GetBoard() const override { return board_; }
  int32_t CurrentPlayerWedgeCount() const override { return 0; }
  int32_t WedgesNeeded() const override { return 6; }
  bool ExactHubRollRequired() const override { return false; }

 private:
  Board* board_;
};

Ref<Board> GameBoard() {
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(kStoragePlainDisk);
  // Gives null when the file does not load, which the caller must check before using the board.
  if (!file->Load(ORBQUIZ_SOURCE_DIR "/media/properties/board.xml")) return nullptr;
  return Ref<Board>(new Board(file.get()));
}

// The textbook search: a queue, first arrival wins; the neighbours of each space are
// taken in slot order, and the queue keeps spaces in order of distance.
struct PlainSearch {
  // Indexed directly by space number, 1 to kSpaceCount; the extra element is the unused slot 0.
  std::array<int32_t, Board::kSpaceCount + 1> distance;
  std::array<int32_t, Board::kSpaceCount + 1> predecessor;

  void Run(const Board& board, int32_t start) {
    distance.fill(INT_MAX);
    predecessor.fill(-1);
    std::deque<int32_t> queue{start};
    distance[static_cast<size_t>(start)] = 0;
    while (!queue.empty()) {
      const int32_t space = queue.front();
      queue.pop_front();
      for (uint8_t next : board.GetPosition(space)->Neighbours()) {
        // A 0 marks a neighbour slot without a space, and a distance other than INT_MAX means the
        // space was already reached by a route at least as short.
        if (next == 0 || distance[next] != INT_MAX) continue;
        distance[next] = distance[static_cast<size_t>(space)] + 1;
        predecessor[next] = space;
        queue.push_back(next);
      }
    }
  }
  // Reads the distances left by Run, which must come first. Appends in ascending order and does
  // not clear the list.
  void Targets(int32_t roll, std::vector<int32_t>* targets) const {
    for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
      if (distance[static_cast<size_t>(space)] == roll) targets->push_back(space);
    }
  }
};

void BM_PathFinderAllStartsAndRolls_VsPlainSearch(benchmark::State& state) {
  Ref<Board> board = GameBoard();
  if (board == nullptr) {
    state.SkipWithError("media/properties/board.xml does not load");
    return;
  }
  BoardOnly game(board.get());
  // PathFinder keeps a pointer to this local object, so each way out from here on has to reset it.
  PathFinder::SetGame(&game);
  Ref<PathFinder> finder(new PathFinder);
  PlainSearch plain;
  std::vector<int32_t> ours;
  std::vector<int32_t> theirs;
  // The distances agree; only equal-length routes may differ between the two searches.
  for (int32_t start = 1; start <= Board::kSpaceCount; ++start) {
    plain.Run(*board, start);
    for (int32_t roll = 1; roll <= kRolls; ++roll) {
      ours.clear();
      theirs.clear();
      finder->FindTargets(start, roll, &ours);
      plain.Targets(roll, &theirs);
      // Compares the order as well as the contents, so the finder has to list its targets in
      // ascending order too.
      if (ours != theirs) {
        state.SkipWithError("the path finder and the plain search disagree");
        PathFinder::SetGame(nullptr);
        return;
      }
    }
  }
  side_by_side::Compare(
      state,
      [&] {
        for (int32_t start = 1; start <= Board::kSpaceCount; ++start) {
          for (int32_t roll = 1; roll <= kRolls; ++roll) {
            ours.clear();
            finder->FindTargets(start, roll, &ours);
            benchmark::DoNotOptimize(ours.data());
          }
        }
      },
      [&] {
        for (int32_t start = 1; start <= Board::kSpaceCount; ++start) {
          // One search per start serves all six rolls here, while the finder is asked anew for
          // each roll.
          plain.Run(*board, start);
          for (int32_t roll = 1; roll <= kRolls; ++roll) {
            theirs.clear();
            plain.Targets(roll, &theirs);
            benchmark::DoNotOptimize(theirs.data());
          }
        }
      },
      2.0);
  PathFinder::SetGame(nullptr);
}
BENCHMARK(BM_PathFinderAllStartsAndRolls_VsPlainSearch);

}  // namespace
