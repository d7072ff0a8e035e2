/*
 * Adds a percentage to a score-table entry, carries it through the property node and uses it to
 * break ties between equal scores.
 */
#include "rules/OrbquizVintarScoreSolitaire.h"

ORBQUIZ_DEFINE_CLASS_RECORD(OrbquizVintarScoreSolitaire, HighScoreEntry)

OrbquizVintarScoreSolitaire::OrbquizVintarScoreSolitaire(PropertyNode* node)
    : HighScoreEntry(node) {
  if (node != nullptr) percentage_ = node->GetFloat("percentage", 0.0f);
}

OrbquizVintarScoreSolitaire::OrbquizVintarScoreSolitaire(std::string playerName, int32_t score,
                                                         float percentage)
    : HighScoreEntry(std::move(playerName), score), percentage_(percentage) {}

OrbquizVintarScoreSolitaire::~OrbquizVintarScoreSolitaire() = default;

Object* OrbquizVintarScoreSolitaire::Create(PropertyNode* node) {
  return new OrbquizVintarScoreSolitaire(node);
}

void OrbquizVintarScoreSolitaire::Write(PropertyNode* node) {
  if (node == nullptr) return;
  HighScoreEntry::Write(node);
  node->SetTypeName("OrbquizVintarScoreSolitaire");
  // Added after the base class's values, under the key the node constructor reads.
  node->Add(new PropertyValue("percentage", std::string(), static_cast<double>(percentage_)));
}

// A score of 500 with 80 against 500 with 90 compares 80 <= 90 and gives true; 400 against 500 is
// left to the base class. The kind check also guards the cast below.
bool OrbquizVintarScoreSolitaire::LessOrEqual(const HighScoreEntry* other) const {
  if (other == nullptr) return false;
  if (GetScore() != other->GetScore() || !IsKindOf<OrbquizVintarScoreSolitaire>(other)) {
    return HighScoreEntry::LessOrEqual(other);
  }
  return percentage_ <= static_cast<const OrbquizVintarScoreSolitaire*>(other)->percentage_;
}
