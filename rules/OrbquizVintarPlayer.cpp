/*
 * Moves a player's profile between memory and a property node, and answers queries about hints and
 * question decks. Both constructors set the defaults first; the one given a node then overwrites
 * them with what the node holds, so an absent hint or deck list leaves its default in place. Write
 * stores the parts under the keys the reading methods look for, so a key has to change on both
 * sides together. Hint switches are sparse: an id without an entry counts as on, and the number of
 * hints comes from the registered hint manager.
 */
#include "rules/OrbquizVintarPlayer.h"

#include <cmath>
#include <limits>

#include "os/winmm/Timer.h"
#include "rules/HintManagerInterface.h"

ORBQUIZ_DEFINE_CLASS_RECORD(OrbquizVintarPlayer, Player)

namespace {

bool IsCategory(int32_t category) {
  return category >= 0 && category < OrbquizVintarPlayer::kCategoryCount;
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// A seed is written as its exact decimal integer. Files from before held the seed
// rounded through a 32-bit float, always a whole number in the same field, so they
// read as the same value. A text with a fraction or an exponent is read as a number
// and cut to a whole one; anything else is 0.
int64_t ParseSeed(WStringView text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r'))) ++i;
  const bool negative = i < text.size() && text[i] == u'-';
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  const size_t digits = i;
  uint64_t magnitude = 0;
  // The negative range reaches one further, to 2^63 against 2^63 - 1.
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // The test comes before the multiplication, so the product cannot overflow. With the positive
    // limit 9223372036854775807 and digit 8, (limit - 8) / 10 is 922337203685477579; a magnitude
    // of 922337203685477580 is larger and becomes the limit, while digit 7 would still fit
    // exactly. Once at the limit, further digits leave it there.
    const uint64_t digit = static_cast<uint64_t>(text[i] - u'0');
    // Beyond the 64-bit range the value stays at its end.
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  // Needs at least one digit. "12" and "12abc" both give 12 here, while "12.5" and "12e3" go on to
  // the floating-point reading below.
  const bool whole =
      i > digits && (i == text.size() || (text[i] != u'.' && text[i] != u'e' && text[i] != u'E'));
  // Negating in unsigned arithmetic also covers 2^63, whose negative fits in int64_t although 2^63
  // itself does not.
  if (whole)
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
  double value = 0.0;
  if (!ParseDouble(text, value) || std::isnan(value)) return 0;
  constexpr double kTop = 9223372036854775808.0;  // 2^63
  // Converting a double outside the int64_t range is undefined, so both ends are cut off before
  // the cast. 2^63 itself is already too large, but -2^63 still fits, hence >= here and < below.
  if (value >= kTop) return std::numeric_limits<int64_t>::max();
  if (value < -kTop) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(value);
}

// A null element or one that is not a node gives DUMMY_NODE, so the caller can read from the
// result without a null check.
PropertyNode* ElementNode(PropertyVector* vector, int index) {
  PropertyAbstract* element = vector->At(index);
  PropertyNode* node = element != nullptr ? element->AsNode() : nullptr;
  return node != nullptr ? node : DUMMY_NODE;
}

}  // namespace

OrbquizVintarPlayer::OrbquizVintarPlayer(std::string name) : Player(std::move(name)) {
  SetDefaults();
}

OrbquizVintarPlayer::OrbquizVintarPlayer(PropertyNode* node) : Player(node) {
  // Has to run before ReadProfile, which loads into the statistics object created here and uses
  // the default color as its fallback.
  SetDefaults();
  if (node != nullptr) ReadProfile(node);
}

OrbquizVintarPlayer::~OrbquizVintarPlayer() = default;

Object* OrbquizVintarPlayer::Create(PropertyNode* node) { return new OrbquizVintarPlayer(node); }

void OrbquizVintarPlayer::SetDefaults() {
  for (int64_t& seed : seeds_) seed = static_cast<int64_t>(timeGetTime());
  deckPositions_.fill(0);
  color_ = kNoColor;
  statistics_ = new PlayerStatistics(this);
}

void OrbquizVintarPlayer::ReadProfile(PropertyNode* node) {
  statistics_->Load(node);
  if (node->HasChild("preferredShowHints")) ReadHints(node->GetVector("preferredShowHints"));
  if (node->HasChild("questions")) ReadDecks(node->GetVector("questions"));
  ReadPreferences(node);
}

// The stored list replaces the switches held so far. Elements that are not nodes or lack a
// "hintid" are skipped, and those hints then count as on.
void OrbquizVintarPlayer::ReadHints(PropertyVector* hints) {
  hints_.clear();
  for (const auto& element : hints->Children()) {
    PropertyNode* hint = element->AsNode();
    if (hint == nullptr || !hint->HasChild("hintid")) continue;
    const int32_t id = hint->GetValue("hintid")->ToInt();
    // The first switch of an id counts.
    if (id >= 0) hints_.emplace(id, hint->GetValue("show")->ToBool());
  }
}

// A deck carries no category of its own; its place in the vector is the category, so WriteDecks
// must keep the same order.
void OrbquizVintarPlayer::ReadDecks(PropertyVector* decks) {
  for (int category = 0; category < kCategoryCount; ++category) {
    PropertyNode* deck = ElementNode(decks, category);
    seeds_[category] = ParseSeed(deck->GetValue("seed")->Text());
    const int32_t position = deck->GetValue("index")->ToInt();
    deckPositions_[category] = position >= 0 ? position : 0;
  }
}

void OrbquizVintarPlayer::ReadPreferences(PropertyNode* node) {
  const int32_t color = node->GetInt("color", color_);
  // The upper bound includes kNoColor, so a stored "no preference" is accepted too.
  if (color >= 0 && color <= kNoColor) color_ = color;
  CustomPreferences& custom = customPreferences_;
  custom.SetNumWedgesNeeded(
      node->GetInt("customPreferencesNumWedgesNeeded", custom.GetNumWedgesNeeded()));
  custom.SetWedgeOnAnyQuestion(
      node->GetBool("customPreferencesWedgeOnAnyQuestion", custom.GetWedgeOnAnyQuestion()));
  // The key's spelling must stay equal to the one in Write, or the setting in stored profiles is
  // no longer found.
  custom.SetExactHubRollRequired(
      node->GetBool("customPreferencesExaxtHubRollRequired", custom.GetExactHubRollRequired()));
}

void OrbquizVintarPlayer::Write(PropertyNode* node) {
  if (node == nullptr) return;
  Player::Write(node);
  // Set after the base class has written, so this name is the one that stays; the factory creator
  // is registered under it.
  node->SetTypeName("OrbquizVintarPlayer");
  WriteHints(node);
  WriteDecks(node);
  node->Add(new PropertyValue("color", color_, Typing::Untyped));
  node->Add(new PropertyValue("customPreferencesNumWedgesNeeded",
                              customPreferences_.GetNumWedgesNeeded(), Typing::Untyped));
  node->AddBoolean("customPreferencesWedgeOnAnyQuestion",
                   customPreferences_.GetWedgeOnAnyQuestion(), Typing::Untyped);
  node->AddBoolean("customPreferencesExaxtHubRollRequired",
                   customPreferences_.GetExactHubRollRequired(), Typing::Untyped);
  statistics_->Write(node);
}

void OrbquizVintarPlayer::WriteHints(PropertyNode* node) const {
  Ref<PropertyVector> hints(new PropertyVector("preferredShowHints"));
  // Only hints with an entry are written, in ascending order of id; the others stay on by default
  // after loading.
  for (const auto& [id, on] : hints_) {
    Ref<PropertyNode> hint(new PropertyNode("", "Hint"));
    hint->Add(new PropertyValue("hintid", id, Typing::Untyped));
    hint->AddBoolean("show", on, Typing::Untyped);
    hints->Add(hint.get());
  }
  node->Add(hints.get());
}

void OrbquizVintarPlayer::WriteDecks(PropertyNode* node) const {
  Ref<PropertyVector> decks(new PropertyVector("questions"));
  for (int category = 0; category < kCategoryCount; ++category) {
    Ref<PropertyNode> deck(new PropertyNode("", "Category"));
    // Written as decimal text so that all 64 bits survive; ParseSeed reads it back.
    deck->Add(new PropertyValue("seed", std::to_string(seeds_[category]), Typing::Untyped));
    deck->Add(new PropertyValue("index", deckPositions_[category], Typing::Untyped));
    decks->Add(deck.get());
  }
  node->Add(decks.get());
}

void OrbquizVintarPlayer::SetHint(int32_t hintId, bool on) {
  hints_[hintId] = on;
  // The reset also happens when the switch was on already.
  if (on) ResetHintEventCount(hintId);
}

void OrbquizVintarPlayer::SetAllHints(bool on) {
  const int32_t count = HintCount();
  for (int32_t id = 0; id < count; ++id) SetHint(id, on);
}

bool OrbquizVintarPlayer::AnyHintOn() const {
  const int32_t count = HintCount();
  // Fewer entries than hints means that some hint has no switch and is therefore on: 3 entries for
  // 5 hints give true at once. Enough entries prove nothing, since some may belong to ids beyond
  // the count, so the loop checks each hint. With a count of 0 the result is false.
  if (static_cast<int64_t>(hints_.size()) < count) return true;
  for (int32_t id = 0; id < count; ++id) {
    if (IsHintOn(id)) return true;
  }
  return false;
}

bool OrbquizVintarPlayer::IsHintOn(int32_t hintId) const {
  auto found = hints_.find(hintId);
  return found == hints_.end() || found->second;
}

int64_t OrbquizVintarPlayer::GetSeed(int32_t category) const {
  return IsCategory(category) ? seeds_[static_cast<size_t>(category)] : 0;
}

void OrbquizVintarPlayer::SetSeed(int32_t category, int64_t seed) {
  if (IsCategory(category)) seeds_[static_cast<size_t>(category)] = seed;
}

int32_t OrbquizVintarPlayer::GetDeckPosition(int32_t category) const {
  return IsCategory(category) ? deckPositions_[static_cast<size_t>(category)] : 0;
}

void OrbquizVintarPlayer::SetDeckPosition(int32_t category, int32_t position) {
  if (IsCategory(category)) deckPositions_[static_cast<size_t>(category)] = position;
}
