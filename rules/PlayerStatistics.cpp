/*
 * Keeps a player's tallies and moves them to and from a profile node. RecordQuestion puts an
 * answer in the ring, raises the category counters and then measures the current runs from the
 * ring, while Load and Write restore and save the same data. The record count ties this together:
 * its remainder by 1024 is the next slot to fill, and the slots just behind it hold the newest
 * answers. Load expects a fresh object, as it fills slots from wherever the count stands.
 */
#include "rules/PlayerStatistics.h"

#include <algorithm>
#include <climits>
#include <ctime>

ORBQUIZ_DEFINE_CLASS_RECORD(PlayerStatistics, Object)

namespace {

// Counters read from a file may already stand at the top of the range.
int32_t Increased(int32_t value) { return value < INT32_MAX ? value + 1 : value; }

// Every value of the record, attributes included (only the name map holds those),
// becomes an untyped value of the slot, replacing one of the same name.
void CopyValues(PropertyNode* record, PropertyNode* slot) {
  for (PropertyAbstract* child : record->NameMapOrder()) {
    if (PropertyValue* value = child->AsValue()) {
      slot->Add(new PropertyValue(value->Name(), value->Text(), Typing::Untyped));
    }
  }
}

// Days run from 0 for Sunday to 6 for Saturday. A failed conversion also gives 0, so it cannot be
// told from a Sunday.
int32_t LocalDayOfWeek() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  return localtime_r(&now, &local) != nullptr ? local.tm_wday : 0;
}

// A slot holds an answer only when it has a result; an empty slot ends every run.
bool HasResult(const PropertyNode* slot) { return slot->HasChild("qrs"); }
// A result of 0 means right and any other number not right. The presence test comes first so that
// a slot without a result is not judged by its number.
bool IsRight(const PropertyNode* slot) {
  return HasResult(slot) && slot->GetValue("qrs")->ToInt() == 0;
}

// One list of counters in the statistics node: which vector, the type of its items and
// the names of the index and of the count.
struct CounterList {
  const char* vector;
  const char* itemType;
  const char* index;
  const char* count;
};

constexpr CounterList kAnswered{"questionAnswered", "Question", "categoryId", "numAnswered"};
constexpr CounterList kCorrect{"questionCorrect", "Question", "categoryId", "numCorrect"};
constexpr CounterList kStarted{"gamesStarted", "GameMode", "gameModeId", "numStarted"};
constexpr CounterList kFinished{"gamesFinished", "GameMode", "gameModeId", "numFinished"};
constexpr CounterList kWon{"gamesWon", "GameMode", "gameModeId", "numWon"};

// Entries without an index, or with one that has no counter, are ignored.
template <size_t N>
void ReadCounters(PropertyNode* statistics, const CounterList& list,
                  std::array<int32_t, N>& counters) {
  // A missing list leaves the counters as they are.
  if (!statistics->HasChild(list.vector)) return;
  for (const auto& element : statistics->GetVector(list.vector)->Children()) {
    PropertyNode* entry = element->AsNode();
    if (entry == nullptr || !entry->HasChild(list.index)) continue;
    const int32_t index = entry->GetValue(list.index)->ToInt();
    // With six categories, index 5 is stored and index 6 is skipped. When an index occurs twice,
    // the later entry wins.
    if (index < 0 || index >= static_cast<int32_t>(N)) continue;
    counters[static_cast<size_t>(index)] = entry->GetValue(list.count)->ToInt();
  }
}

// Writes an entry for every counter, zeros included. Each entry names its own index, so reading
// does not depend on their order.
template <size_t N>
void WriteCounters(PropertyNode* statistics, const CounterList& list,
                   const std::array<int32_t, N>& counters) {
  Ref<PropertyVector> vector(new PropertyVector(list.vector));
  for (size_t i = 0; i < N; ++i) {
    Ref<PropertyNode> item(new PropertyNode("", list.itemType));
    item->Add(new PropertyValue(list.index, static_cast<int32_t>(i), Typing::Untyped));
    item->Add(new PropertyValue(list.count, counters[i], Typing::Untyped));
    vector->Add(item.get());
  }
  statistics->Add(vector.get());
}

template <size_t N>
int32_t CounterAt(const std::array<int32_t, N>& counters, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(N) ? counters[static_cast<size_t>(index)] : 0;
}

}  // namespace

// Every slot gets an empty node at once, so the rest of the class can use a slot without a null
// test. Empty slots have no result and so count as unanswered.
PlayerStatistics::PlayerStatistics(Player* owner) : owner_(owner) {
  for (auto& slot : ring_) slot = new PropertyNode("", "Question");
}

PlayerStatistics::~PlayerStatistics() = default;

void PlayerStatistics::Load(PropertyNode* profile) {
  if (profile == nullptr || !profile->HasChild("statistics")) return;
  PropertyNode* statistics = profile->GetNode("statistics");
  LoadCounters(statistics);
  // The current value is the default, so a profile without this entry changes nothing.
  maxChainCorrect_ = statistics->GetInt("maxChainCorrect", maxChainCorrect_);
  maxChainWrong_ = statistics->GetInt("maxChainWrong", maxChainWrong_);
  if (statistics->HasChild("qdb")) {
    // Every element takes a slot, so each record goes back where it was saved from.
    for (const auto& element : statistics->GetVector("qdb")->Children()) {
      PropertyNode* record = element->AsNode();
      LoadRecord(record != nullptr ? record : DUMMY_NODE);
    }
  }
  // This must follow the ring, because loading each record also advances the count. A profile
  // saved after 5 answers still lists 1024 slots, which brings a fresh count to 1024; the saved 5
  // then makes slot 5 the next to fill and slot 4 the newest.
  const int32_t count = statistics->GetInt("QIdx", recordCount_);
  if (count >= 0) recordCount_ = count;
}

void PlayerStatistics::LoadCounters(PropertyNode* statistics) {
  ReadCounters(statistics, kAnswered, answered_);
  ReadCounters(statistics, kCorrect, correct_);
  ReadCounters(statistics, kStarted, started_);
  ReadCounters(statistics, kFinished, finished_);
  ReadCounters(statistics, kWon, won_);
}

void PlayerStatistics::Write(PropertyNode* profile) {
  if (profile == nullptr) return;
  Ref<PropertyNode> statistics(new PropertyNode("statistics", "Statistics"));
  WriteCounters(statistics.get(), kAnswered, answered_);
  WriteCounters(statistics.get(), kCorrect, correct_);
  WriteCounters(statistics.get(), kStarted, started_);
  WriteCounters(statistics.get(), kFinished, finished_);
  WriteCounters(statistics.get(), kWon, won_);
  statistics->Add(new PropertyValue("maxChainCorrect", maxChainCorrect_, Typing::Untyped));
  statistics->Add(new PropertyValue("maxChainWrong", maxChainWrong_, Typing::Untyped));
  statistics->Add(new PropertyValue("QIdx", recordCount_, Typing::Untyped));
  Ref<PropertyVector> records(new PropertyVector("qdb"));
  // The slots go out by position, not by age, and empty ones are included. Leaving any out would
  // shift the later records to other slots on loading.
  for (const auto& slot : ring_) records->Add(slot.get());
  statistics->Add(records.get());
  profile->Add(statistics.get());
}

PropertyNode* PlayerStatistics::NextSlot() {
  // The slot is taken from the count before it advances. At INT32_MAX that is slot 1023, and the
  // count then becomes 1024, so slot 0 follows as usual.
  PropertyNode* slot = ring_[static_cast<size_t>(recordCount_ % kRingSize)].get();
  // At the top of the range the count goes on from the same slot position, a full
  // ring above zero, so the runs still see every slot.
  recordCount_ = recordCount_ < INT32_MAX ? recordCount_ + 1
                                          : (recordCount_ % kRingSize + 1) % kRingSize + kRingSize;
  return slot;
}

// Leaves counters and longest runs alone, as Load reads those from their own entries. A null
// record still uses up a slot, which keeps later ones in place.
void PlayerStatistics::LoadRecord(PropertyNode* record) {
  PropertyNode* slot = NextSlot();
  if (record != nullptr) CopyValues(record, slot);
}

void PlayerStatistics::RecordQuestion(PropertyNode* record) {
  if (record == nullptr) return;
  PropertyNode* slot = NextSlot();
  CopyValues(record, slot);
  slot->Add(new PropertyValue("dow", LocalDayOfWeek(), Typing::Untyped));
  const int32_t category = record->GetValue("cid")->ToInt();
  // The name is checked as well as the range, so a record without a category is not counted under
  // whatever number the missing value reads as.
  if (record->HasChild("cid") && category >= 0 && category < kCategoryCount) {
    answered_[static_cast<size_t>(category)] = Increased(answered_[static_cast<size_t>(category)]);
    if (IsRight(record)) {
      correct_[static_cast<size_t>(category)] = Increased(correct_[static_cast<size_t>(category)]);
    }
  }
  // The answer is already in its slot here, so the runs include it. The maximum keeps an older,
  // longer run that the ring no longer shows.
  maxChainCorrect_ = std::max(maxChainCorrect_, CurrentRightChain());
  maxChainWrong_ = std::max(maxChainWrong_, CurrentWrongChain());
}

// Walks back from the newest answer until the result changes. With a count of 1025 it visits slot
// 0, then 1023, 1022 and so on. Limiting the walk to the smaller of count and ring size keeps the
// index from going negative and visits no slot twice.
int32_t PlayerStatistics::Chain(bool right) const {
  const int32_t records = std::min(recordCount_, kRingSize);
  int32_t length = 0;
  for (int32_t back = 1; back <= records; ++back) {
    const PropertyNode* slot = ring_[static_cast<size_t>((recordCount_ - back) % kRingSize)].get();
    if (!HasResult(slot) || IsRight(slot) != right) break;
    ++length;
  }
  return length;
}

int32_t PlayerStatistics::CurrentRightChain() const { return Chain(true); }

int32_t PlayerStatistics::CurrentWrongChain() const { return Chain(false); }

void PlayerStatistics::CountGameStarted(int32_t mode) {
  if (mode < 0 || mode >= kGameModeCount) return;
  started_[static_cast<size_t>(mode)] = Increased(started_[static_cast<size_t>(mode)]);
}

// The number is a position in the ring, not an age: after 1025 records, slot 0 holds the newest
// and slot 1 the oldest.
PropertyNode* PlayerStatistics::GetRecord(int32_t slot) const {
  if (slot < 0 || slot >= kRingSize) return DUMMY_NODE;
  return ring_[static_cast<size_t>(slot)].get();
}

int32_t PlayerStatistics::GetAnswered(int32_t category) const {
  return CounterAt(answered_, category);
}
int32_t PlayerStatistics::GetCorrect(int32_t category) const {
  return CounterAt(correct_, category);
}
int32_t PlayerStatistics::GetStarted(int32_t mode) const { return CounterAt(started_, mode); }
int32_t PlayerStatistics::GetFinished(int32_t mode) const { return CounterAt(finished_, mode); }
int32_t PlayerStatistics::GetWon(int32_t mode) const { return CounterAt(won_, mode); }
