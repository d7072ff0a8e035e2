#pragma once
// The game's player profile: tutorial-hint switches, the preferences for a custom game,
// each category's question deck (seed and position), the preferred color and the
// player's statistics.

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "core/object/Ref.h"
#include "core/profiles/Player.h"
#include "core/properties/PropertyNode.h"
#include "rules/CustomPreferences.h"
#include "rules/PlayerStatistics.h"

class OrbquizVintarPlayer : public Player {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kCategoryCount = PlayerStatistics::kCategoryCount;
  // Colors 0 to 5 are the tokens' colors; 6 is no preference.
  static constexpr int32_t kNoColor = 6;

  // A new profile: no hint switches, custom preferences 6, false, true, each seed from
  // the millisecond clock, every deck position 0, no color, empty statistics.
  explicit OrbquizVintarPlayer(std::string name);
  // A stored profile: the defaults, then what the node holds. The node comes from a
  // file that may be damaged or edited, so a deck position below 0, a color outside
  // 0-6 and a hint id below 0 are ignored.
  explicit OrbquizVintarPlayer(PropertyNode* node);
  ~OrbquizVintarPlayer() override;

  // Factory creator registered as "OrbquizVintarPlayer".
  static Object* Create(PropertyNode* node);

  void Write(PropertyNode* node) override;

  // Stores the switch; switching on also lets the hint trigger again.
  void SetHint(int32_t hintId, bool on);
  // SetHint for every hint the hint manager has.
  void SetAllHints(bool on);
  // True while any of the hint manager's hints is on (a hint without a switch is on).
  bool AnyHintOn() const;
  bool IsHintOn(int32_t hintId) const;
  const std::map<int32_t, bool>& GetHints() const { return hints_; }

  CustomPreferences& GetCustomPreferences() { return customPreferences_; }
  const CustomPreferences& GetCustomPreferences() const { return customPreferences_; }

  // Deck seeds and positions by category; reads out of range give 0, writes out of
  // range are ignored.
  int64_t GetSeed(int32_t category) const;
  void SetSeed(int32_t category, int64_t seed);
  int32_t GetDeckPosition(int32_t category) const;
  void SetDeckPosition(int32_t category, int32_t position);

  int32_t GetColor() const { return color_; }
  void SetColor(int32_t color) { color_ = color; }

  PlayerStatistics* GetStatistics() const { return statistics_.get(); }

 private:
  void SetDefaults();
  void ReadProfile(PropertyNode* node);
  void ReadHints(PropertyVector* hints);
  void ReadDecks(PropertyVector* decks);
  void ReadPreferences(PropertyNode* node);
  void WriteHints(PropertyNode* node) const;
  void WriteDecks(PropertyNode* node) const;

  std::map<int32_t, bool> hints_;
  CustomPreferences customPreferences_;
  std::array<int64_t, kCategoryCount> seeds_{};
  std::array<int32_t, kCategoryCount> deckPositions_{};
  int32_t color_ = kNoColor;
  Ref<PlayerStatistics> statistics_;
};
