#pragma once
// One board space as the rules see it: its question category, its kind and its links.

#include <array>
#include <cstdint>

#include "core/object/Object.h"

class PropertyNode;

class PositionData : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kNeighbourSlots = 6;

  // Reads one record of the board's "positions" list; null reads as an empty record.
  explicit PositionData(PropertyNode* record);
  ~PositionData() override;

  // 0-5, or -1 when the record names no category (the hub and the roll-again spaces).
  int32_t Category() const { return category_; }
  bool IsWedge() const { return isWedge_; }
  bool IsRoll() const { return isRoll_; }
  bool IsHub() const { return isHub_; }
  uint8_t IdPosition() const { return idPosition_; }

  // Linked space numbers from the first slot on; 0 marks an empty slot.
  const std::array<uint8_t, kNeighbourSlots>& Neighbours() const { return neighbours_; }
  int NeighbourCount() const;
  // Puts `space` into the first empty slot. False, and nothing stored, when all six
  // slots are taken.
  bool AddNeighbour(uint8_t space);

 private:
  int32_t category_ = -1;
  bool isWedge_ = false;
  bool isRoll_ = false;
  bool isHub_ = false;
  uint8_t idPosition_ = 0;
  std::array<uint8_t, kNeighbourSlots> neighbours_{};
};
