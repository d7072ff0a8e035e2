#pragma once
// A score-table entry of a time-attack game.

#include "core/profiles/HighScoreEntry.h"

class OrbquizVintarScoreTimeAttack : public HighScoreEntry {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit OrbquizVintarScoreTimeAttack(PropertyNode* node);
  OrbquizVintarScoreTimeAttack(std::string playerName, int32_t score);
  ~OrbquizVintarScoreTimeAttack() override;

  // Factory creator registered as "OrbquizVintarScoreTimeAttack".
  static Object* Create(PropertyNode* node);

  // The entry's values, typed "OrbquizVintarScoreTimeAttack".
  void Write(PropertyNode* node) override;
};
