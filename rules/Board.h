#pragma once
// The 73 spaces of the board and their links, read from "media/properties/board.xml".

#include <array>
#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "rules/PositionData.h"

class PropertyNode;

class Board : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kSpaceCount = 73;
  // Every player starts on the hub.
  static constexpr int32_t kHub = 73;

  // Builds the spaces from the root of the board file. The spaces are taken by list
  // position, so the file lists them in number order. Missing or malformed parts read as
  // empty spaces without links; nothing fails.
  explicit Board(PropertyNode* root);
  ~Board() override;

  static bool IsSpace(int32_t space) { return space >= 1 && space <= kSpaceCount; }

  // Space number `space` (1-73); null for any other number.
  PositionData* GetPosition(int32_t space) const;

 private:
  void ReadPositions(PropertyNode* root);
  void ReadNeighbours(PropertyNode* root);
  void Link(int32_t id1, int32_t id2);

  std::array<Ref<PositionData>, kSpaceCount> positions_;
};
