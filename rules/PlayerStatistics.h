#pragma once
// What a profile's player has done: answers per category, games per mode, the longest
// runs of right and wrong answers, and a ring of the last answered questions.

#include <array>
#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/profiles/Player.h"
#include "core/properties/PropertyNode.h"

class PlayerStatistics : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kCategoryCount = 6;
  static constexpr int kGameModeCount = 3;
  static constexpr int kRingSize = 1024;

  explicit PlayerStatistics(Player* owner);
  ~PlayerStatistics() override;

  // Reads the child "statistics" of the profile node, when there is one. The file may
  // have been damaged or edited: entries for a category or game mode out of range are
  // ignored, and so is a negative record count.
  void Load(PropertyNode* profile);
  // Adds the node "statistics" to the profile node.
  void Write(PropertyNode* profile);
  // Stores one answered question in the next ring slot, with the local day of the week,
  // and updates the counters and the longest runs.
  void RecordQuestion(PropertyNode* record);
  // Copies the record's values into the next ring slot.
  void LoadRecord(PropertyNode* record);
  // The run of right answers, and of answers that were not right, up to the newest.
  int32_t CurrentRightChain() const;
  int32_t CurrentWrongChain() const;

  // Counts a game begun in the mode; a mode out of range is ignored.
  void CountGameStarted(int32_t mode);

  Player* GetOwner() const { return owner_; }
  int32_t GetRecordCount() const { return recordCount_; }
  // The ring slot at position 0 to 1023; DUMMY_NODE outside.
  PropertyNode* GetRecord(int32_t slot) const;
  // Counters by category or mode; 0 out of range.
  int32_t GetAnswered(int32_t category) const;
  int32_t GetCorrect(int32_t category) const;
  int32_t GetStarted(int32_t mode) const;
  int32_t GetFinished(int32_t mode) const;
  int32_t GetWon(int32_t mode) const;
  int32_t GetMaxChainCorrect() const { return maxChainCorrect_; }
  int32_t GetMaxChainWrong() const { return maxChainWrong_; }

 private:
  PropertyNode* NextSlot();
  int32_t Chain(bool right) const;
  void LoadCounters(PropertyNode* statistics);

  Player* owner_;  // the profile that owns these statistics
  std::array<Ref<PropertyNode>, kRingSize> ring_;
  int32_t recordCount_ = 0;
  std::array<int32_t, kCategoryCount> answered_{};
  std::array<int32_t, kCategoryCount> correct_{};
  std::array<int32_t, kGameModeCount> started_{};
  std::array<int32_t, kGameModeCount> finished_{};
  std::array<int32_t, kGameModeCount> won_{};
  int32_t maxChainCorrect_ = 0;
  int32_t maxChainWrong_ = 0;
};
