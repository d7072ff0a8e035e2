#pragma once
// The path finder's search as it first stood: the nearest open space settled next, the
// lowest number among equals, over ordered maps. Slow and plain, it is what the fast
// search is checked against.

#include <cstdint>
#include <map>
#include <vector>

class Board;

class PlainPathSearch {
 public:
  PlainPathSearch(const Board* board, int32_t start);

  int32_t Distance(int32_t space) const;
  int32_t Predecessor(int32_t space) const;
  // The spaces exactly `roll` links away, ascending (the hub rule left out).
  std::vector<int32_t> Targets(int32_t roll) const;

 private:
  std::map<int32_t, int32_t> distances_;
  std::map<int32_t, int32_t> predecessors_;
};
