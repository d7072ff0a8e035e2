#pragma once
// A score-table entry of a solitaire game: the score and the share of right answers.

#include "core/profiles/HighScoreEntry.h"

class OrbquizVintarScoreSolitaire : public HighScoreEntry {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The entry's values, then "percentage" (0 when absent).
  explicit OrbquizVintarScoreSolitaire(PropertyNode* node);
  OrbquizVintarScoreSolitaire(std::string playerName, int32_t score, float percentage);
  ~OrbquizVintarScoreSolitaire() override;

  // Factory creator registered as "OrbquizVintarScoreSolitaire".
  static Object* Create(PropertyNode* node);

  float GetPercentage() const { return percentage_; }

  // The entry's values typed "OrbquizVintarScoreSolitaire", then "percentage" with six
  // decimals at most (trailing zeros and point removed).
  void Write(PropertyNode* node) override;
  // By score; between equal scores by percentage. Against an entry without a
  // percentage, by score alone.
  bool LessOrEqual(const HighScoreEntry* other) const override;

 private:
  float percentage_ = 0.0f;
};
