#include "rules/Board.h"

#include "core/properties/PropertyNode.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Board, Object)

namespace {

PropertyNode* NodeAt(PropertyVector* vector, int index) {
  PropertyAbstract* element = vector->At(index);
  PropertyNode* node = element ? element->AsNode() : nullptr;
  return node ? node : DUMMY_NODE;
}

}  // namespace

Board::Board(PropertyNode* root) {
  if (root == nullptr) root = DUMMY_NODE;
  ReadPositions(root);
  ReadNeighbours(root);
}

Board::~Board() = default;

PositionData* Board::GetPosition(int32_t space) const {
  return IsSpace(space) ? positions_[static_cast<size_t>(space - 1)].get() : nullptr;
}

void Board::ReadPositions(PropertyNode* root) {
  PropertyVector* positions = root->GetVector("positions");
  for (int i = 0; i < kSpaceCount; ++i) {
    positions_[static_cast<size_t>(i)] = new PositionData(NodeAt(positions, i));
  }
}

void Board::ReadNeighbours(PropertyNode* root) {
  PropertyVector* neighbours = root->GetVector("neighbours");
  for (int i = 0; i < neighbours->Count(); ++i) {
    PropertyNode* link = NodeAt(neighbours, i);
    Link(link->GetInt("id1", 0), link->GetInt("id2", 0));
  }
}

void Board::Link(int32_t id1, int32_t id2) {
  // A link naming no space (a missing id reads as 0) would index outside the board or be
  // cut down to a wrong space number in a neighbour slot: it is dropped whole.
  if (!IsSpace(id1) || !IsSpace(id2)) return;
  // A full space drops its side only; the other space still records the link.
  GetPosition(id1)->AddNeighbour(static_cast<uint8_t>(id2));
  GetPosition(id2)->AddNeighbour(static_cast<uint8_t>(id1));
}
