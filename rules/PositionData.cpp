/*
 * Turns one board record into a space, with defaults for values the record lacks. The links are
 * not read here but added afterwards through AddNeighbour.
 */
#include "rules/PositionData.h"

#include "core/properties/PropertyNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(PositionData, Object)

PositionData::PositionData(PropertyNode* record) {
  if (record == nullptr) record = DUMMY_NODE;
  // The number is kept in a byte, as the rules only ever hold 1-73.
  idPosition_ = static_cast<uint8_t>(record->GetInt("idPosition", 0));
  isWedge_ = record->GetBool("isWedge", false);
  isRoll_ = record->GetBool("isRoll", false);
  isHub_ = record->GetBool("isHub", false);
  category_ = record->GetInt("category", -1);
}

PositionData::~PositionData() = default;

int PositionData::NeighbourCount() const {
  int count = 0;
  for (uint8_t space : neighbours_) {
    if (space != 0) ++count;
  }
  return count;
}

// Slots fill from the front and are never emptied, so the links have no gaps. A repeated space is
// not detected and takes another slot.
bool PositionData::AddNeighbour(uint8_t space) {
  for (uint8_t& slot : neighbours_) {
    if (slot == 0) {
      slot = space;
      return true;
    }
  }
  return false;
}
