#pragma once
// One entry of a score table: who scored and how much.

#include <cstdint>
#include <string>

#include "core/object/Object.h"
#include "core/properties/PropertyNode.h"

class HighScoreEntry : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // "playername" and "scorevalue" (0 when absent); null leaves both empty.
  explicit HighScoreEntry(PropertyNode* node);
  HighScoreEntry(std::string playerName, int32_t score);
  ~HighScoreEntry() override;

  // Factory creator registered as "HighScoreEntry".
  static Object* Create(PropertyNode* node);

  const std::string& GetPlayerName() const { return playerName_; }
  int32_t GetScore() const { return score_; }

  // Types the node "HighScoreEntry" and adds "scorevalue" and then "playername".
  virtual void Write(PropertyNode* node);
  // True when this entry's score is at most the other's.
  virtual bool LessOrEqual(const HighScoreEntry* other) const;

 private:
  std::string playerName_;
  int32_t score_ = 0;
};
