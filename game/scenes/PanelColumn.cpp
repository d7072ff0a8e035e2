#include "game/scenes/PanelColumn.h"

#include <algorithm>

PanelColumn PanelColumn::ForPlayers(int32_t players) {
  PanelColumn column;
  switch (std::clamp(players, 1, kMostPanels)) {
    case 1:
      column.firstTop = 40;
      column.pitch = 110;
      column.dieTop = 200;
      break;
    case 2:
      // The die below the second panel's highlight.
      column.firstTop = 40;
      column.pitch = 110;
      column.dieTop = 256;
      break;
    default:
      // Three or four short panels, the die where it stands for two players.
      column.compact = true;
      column.firstTop = 16;
      column.pitch = 60;
      column.dieTop = 256;
      break;
  }
  return column;
}

int32_t PanelColumn::PanelTop(int32_t index) const {
  return firstTop + std::clamp(index, 0, kMostPanels - 1) * pitch;
}
