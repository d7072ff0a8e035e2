/*
 * Moves a name and a score to and from a property node under the same two names, and compares
 * entries by score alone.
 */
#include "core/profiles/HighScoreEntry.h"

ORBQUIZ_DEFINE_CLASS_RECORD(HighScoreEntry, Object)

HighScoreEntry::HighScoreEntry(PropertyNode* node) {
  if (node == nullptr) return;
  playerName_ = node->GetString("playername", std::string());
  score_ = node->GetInt("scorevalue", 0);
}

HighScoreEntry::HighScoreEntry(std::string playerName, int32_t score)
    : playerName_(std::move(playerName)), score_(score) {}

HighScoreEntry::~HighScoreEntry() = default;

// The new entry has a count of 0 until the caller takes a reference.
Object* HighScoreEntry::Create(PropertyNode* node) { return new HighScoreEntry(node); }

void HighScoreEntry::Write(PropertyNode* node) {
  if (node == nullptr) return;
  node->SetTypeName("HighScoreEntry");
  node->Add(new PropertyValue("scorevalue", score_, Typing::Untyped));
  node->Add(new PropertyValue("playername", playerName_, Typing::Untyped));
}

// Equal scores answer true both ways, so this is no strict ordering for std::sort.
bool HighScoreEntry::LessOrEqual(const HighScoreEntry* other) const {
  return other != nullptr && score_ <= other->score_;
}
