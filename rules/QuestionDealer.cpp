#include "rules/QuestionDealer.h"

#include <numeric>
#include <vector>

#include "core/crypto/Random.h"
#include "core/object/ProcessWide.h"
#include "core/profiles/PlayerStore.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "os/winmm/Timer.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/QuestionList.h"

ORBQUIZ_DEFINE_CLASS_RECORD(QuestionDealer, Object)

QuestionDealer* QuestionDealer::instance_ = nullptr;

namespace {

bool IsCategory(int32_t category) {
  return category >= 0 && category < QuestionPool::kCategoryCount;
}

// The loaded questions of a category, copied under the queue mutex: the resource
// manager hands the pool out only there.
std::vector<Ref<Question>> LoadedQuestions(int32_t category) {
  MutexLock lock(ResourceManager::QueueMutex());
  if (!lock.Held()) return {};
  auto* pool = ObjectCast<QuestionPool>(
      ResourceManager::GetResource(QuestionList::kSection, QuestionList::kResource));
  if (pool == nullptr) return {};
  return pool->GetQuestions(category);
}

}  // namespace

QuestionDealer* QuestionDealer::Create() { return CreateProcessWide(instance_); }

void QuestionDealer::ReleaseInstance() { ReleaseProcessWide(instance_); }

QuestionDealer::QuestionDealer() = default;

QuestionDealer::~QuestionDealer() {
  if (instance_ == this) instance_ = nullptr;
}

OrbquizVintarPlayer* QuestionDealer::CurrentProfile() {
  PlayerStore* store = PlayerStore::Get();
  return store != nullptr ? ObjectCast<OrbquizVintarPlayer>(store->GetCurrentPlayer()) : nullptr;
}

void QuestionDealer::DealAll() {
  decks_ = new QuestionPool();
  for (int32_t category = 0; category < QuestionPool::kCategoryCount; ++category) {
    Deal(category);
  }
}

void QuestionDealer::Deal(int32_t category) {
  if (!IsCategory(category)) return;
  if (!decks_) decks_ = new QuestionPool();
  decks_->ClearCategory(category);
  const std::vector<Ref<Question>> questions = LoadedQuestions(category);
  OrbquizVintarPlayer* profile = CurrentProfile();
  const uint64_t seed = profile != nullptr ? static_cast<uint64_t>(profile->GetSeed(category)) : 0;
  Ref<Random> random(new Random(static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)));
  // Indices still to deal, in ascending order.
  std::vector<size_t> remaining(questions.size());
  std::iota(remaining.begin(), remaining.end(), size_t{0});
  while (!remaining.empty()) {
    const size_t k = static_cast<uint32_t>(random->NextInt()) % remaining.size();
    decks_->Add(questions[remaining[k]].get());
    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(k));
  }
}

Question* QuestionDealer::DrawQuestion(int32_t category) {
  OrbquizVintarPlayer* profile = CurrentProfile();
  if (!IsCategory(category) || profile == nullptr) return nullptr;
  // Games deal at their start; a draw before any deal still follows the profile.
  if (!decks_) DealAll();
  // A deck dealt before the list had loaded is empty: deal it again from the same seed.
  if (decks_->Count(category) == 0) Deal(category);
  // Still empty (no list, or a category without questions): there is no question, and
  // the player's place in the deck stays as it is.
  if (decks_->Count(category) == 0) return nullptr;
  const int32_t position = profile->GetDeckPosition(category);
  if (position < 0 || position >= decks_->Count(category)) {
    profile->SetSeed(category, static_cast<int64_t>(timeGetTime()));
    profile->SetDeckPosition(category, 0);
    Deal(category);
  }
  return decks_->At(category, profile->GetDeckPosition(category));
}
