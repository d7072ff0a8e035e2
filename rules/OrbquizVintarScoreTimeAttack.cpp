/*
 * Stores no values beyond those of the base entry; its own type name is what sets it apart in a
 * property node.
 */
#include "rules/OrbquizVintarScoreTimeAttack.h"

ORBQUIZ_DEFINE_CLASS_RECORD(OrbquizVintarScoreTimeAttack, HighScoreEntry)

OrbquizVintarScoreTimeAttack::OrbquizVintarScoreTimeAttack(PropertyNode* node)
    : HighScoreEntry(node) {}

OrbquizVintarScoreTimeAttack::OrbquizVintarScoreTimeAttack(std::string playerName, int32_t score)
    : HighScoreEntry(std::move(playerName), score) {}

OrbquizVintarScoreTimeAttack::~OrbquizVintarScoreTimeAttack() = default;

Object* OrbquizVintarScoreTimeAttack::Create(PropertyNode* node) {
  return new OrbquizVintarScoreTimeAttack(node);
}

void OrbquizVintarScoreTimeAttack::Write(PropertyNode* node) {
  if (node == nullptr) return;
  HighScoreEntry::Write(node);
  // Follows the base class's Write so that this type name is the last one set.
  node->SetTypeName("OrbquizVintarScoreTimeAttack");
}
