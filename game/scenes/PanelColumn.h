#pragma once
// Where the game screen's column right of the game area (x 506 to 634, y 8 to 392) puts
// the players' panels and the die for a number of players. A panel stands at its centre
// x and top y; its highlight frames it when it is the player's turn. One or two players'
// panels show their statistics below the token; three or four show them beside it, in a
// panel short enough that four of them and the die fit the column one below the other.

#include <algorithm>
#include <cstdint>

struct PanelColumn {
  static constexpr int32_t kMostPanels = 4;
  static constexpr int32_t kPanelX = 570;
  static constexpr int32_t kTop = 8;
  static constexpr int32_t kBottom = 392;

  // The rows a panel covers, relative to its top, with its highlight.
  struct Extent {
    int32_t top;
    int32_t bottom;
  };
  static constexpr Extent kTallPanel = {-6, 98};
  static constexpr Extent kCompactPanel = {-5, 47};
  // The die's plate, relative to the die's top.
  static constexpr Extent kDie = {0, 104};

  bool compact = false;
  int32_t firstTop = 0;
  int32_t pitch = 0;
  int32_t dieTop = 0;

  // The column for `players` players (clamped to 1 to 4).
  static constexpr PanelColumn ForPlayers(int32_t players) {
    // One or two players: the die below the second panel's highlight. Three or four
    // short panels: the die where it stands for two.
    if (players <= 1) return {false, 40, 110, 200};
    if (players == 2) return {false, 40, 110, 256};
    return {true, 16, 60, 256};
  }
  // The top of the panel of the player with turn-order index `index`; players past the
  // fourth share the last place.
  constexpr int32_t PanelTop(int32_t index) const {
    return firstTop + std::clamp(index, 0, kMostPanels - 1) * pitch;
  }
  Extent PanelExtent() const { return compact ? kCompactPanel : kTallPanel; }
};
