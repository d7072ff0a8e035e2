#pragma once
// Shortest distances over the board's links, the spaces a die roll reaches and the path
// a token walks to one of them.
//
// The results live in tables shared by the whole process and hold the search of one
// start space at a time; a repeated query from the same start reuses them. One path
// finder exists while a game controller exists; when the last path finder goes, the
// tables are emptied.

#include <cstdint>
#include <vector>

#include "core/object/Object.h"

class Board;
class Path;
class PathFinderGame;

class PathFinder : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  PathFinder();
  ~PathFinder() override;

  // Registers the running game whose board is searched and whose current player the hub
  // rule asks about; null when the game goes away. The tables are emptied, as they may
  // belong to another board.
  static void SetGame(const PathFinderGame* game);
  static const PathFinderGame* Game();

  // Fills the tables for `start`: the number of links from it to every space (all links
  // weigh 1) and the space before each on a shortest path. Among equally near spaces the
  // lower number is settled first, which decides between equal routes. A null board has
  // no links.
  void ComputeDistances(const Board* board, int32_t start);

  // Appends to `targets`, in ascending order, the spaces exactly `roll` links from
  // `start`, then the hub when the hub rule lets the current player enter it early.
  void FindTargets(int32_t start, int32_t roll, std::vector<int32_t>* targets);

  // Inserts in front of `path` the spaces from `from` to `to` along the shortest route
  // the search chose; `from` alone when `to` is `from` or cannot be reached.
  void BuildPath(int32_t from, int32_t to, Path* path);

  // The tables: the distance from the computed start (INT_MAX when not reached), the
  // previous space on the route (-1 for the start and for spaces not reached) and the
  // start they were computed for (0 when none).
  static int32_t Distance(int32_t space);
  static int32_t Predecessor(int32_t space);
  static int32_t ComputedStart();

 private:
  // Recomputes the tables on the game's board unless they already hold `start`.
  void EnsureComputed(int32_t start);
  // Whether the current player may enter the hub, nearer than `roll`, from the computed
  // start.
  static bool HubRuleAdmits(int32_t roll);
  static void ClearTables();
};
