#include "game/dialogs/DialogLevelEndTimeAttack.h"

#include <cmath>
#include <string>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierEaseMove.h"
#include "core/scene/ModifierWait.h"
#include "game/dialogs/GameDialogSupport.h"
#include "portal/PortalServices.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/TuningConstants.h"
#include "ui/Button.h"
#include "ui/DestroyUnheld.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierPulse.h"
#include "ui/ModifierSound.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogLevelEndTimeAttack, DialogLevelEnd)

namespace {

constexpr const char* kLabelNames[] = {"LABEL_SCORE", "LABEL_ANSWERED", "LABEL_ANSWEREDRIGHT",
                                       "LABEL_PERCENTAGE"};
constexpr const char* kValueSuffix = "_VALUE";
constexpr const char* kPercentSign = "TEXT_GLOBAL_SIGNS_PERCENTAGE";
constexpr int32_t kOpaque = 255;

// The modifier helpers take a part the definition may lack; a missing part is skipped.
void Fade(GameNode* node, int32_t from, int32_t to, int32_t ms, bool blocking) {
  if (node == nullptr) return;
  auto* fade = new ModifierAlpha(from, to, ms);
  if (blocking) {
    AppendBlocking(node, fade);
  } else {
    node->AddModifier(fade, true);
  }
}

void Wait(GameNode* node, int32_t ms) {
  if (node != nullptr) AppendBlocking(node, new ModifierWait(ms));
}

// Waits until `awaited` has no modifiers left; a missing one is no wait at all.
void WaitFor(GameNode* node, GameNode* awaited) {
  if (node != nullptr && awaited != nullptr) AppendBlocking(node, new ModifierWait(awaited));
}

void Call(GameNode* node, ModifierCallback::Function function, void* data) {
  if (node != nullptr) node->AddModifier(new ModifierCallback(function, data), true);
}

void SuspendPart(GameNode* node, bool suspended) {
  if (node != nullptr) node->SetSuspended(suspended);
}

// Placed at the start at once, then eased up to the end after the waits before it.
void Rise(Sprite* sprite, int32_t x, int32_t fromY, int32_t toY, int32_t ms) {
  if (sprite == nullptr) return;
  AppendBlocking(sprite, new ModifierEaseMove(x, fromY, x, toY, ms));
  sprite->SetPosition(x, fromY);
}

void ShowImage(Sprite* sprite, const char* name) {
  if (sprite == nullptr) return;
  sprite->SetImage(
      ObjectCast<Surface>(ResourceManager::GetResource(DialogLevelEnd::kSection, name)));
}

int64_t Whole(double value) {
  return std::isfinite(value) ? static_cast<int64_t>(std::trunc(value)) : 0;
}

GamePlayer* ResultPlayer() {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

LabelTicker* MakeTicker(const char* name) {
  DialogStore* store = DialogStore::Instance();
  ObjectFactory* factory = ObjectFactory::Instance();
  if (store == nullptr || factory == nullptr) return nullptr;
  PropertyNode* definition = store->FindTopLevel(name);
  if (definition == nullptr || definition == DUMMY_NODE) return nullptr;
  Object* made = factory->Create(definition);
  auto* ticker = ObjectCast<LabelTicker>(made);
  if (ticker == nullptr) DestroyUnheld(made);
  return ticker;
}

}  // namespace

DialogLevelEndTimeAttack::DialogLevelEndTimeAttack(PropertyNode* node)
    : DialogLevelEnd(node), soundAccumulator_(TuningConstants::LEVELEND_SOUND_SCORE_INTERVAL) {
  shout_ = ObjectCast<Sprite>(FindComponent("SHOUT"));
  shoutHighlight_ = ObjectCast<Sprite>(FindComponent("SHOUTHIGHLIGHT"));
  banner_ = ObjectCast<Sprite>(FindComponent("BANNER"));
  bannerGlow_ = ObjectCast<Sprite>(FindComponent("BANNER_GLOW"));
  for (int32_t count = 0; count < kCounts; ++count) {
    const std::string label = kLabelNames[count];
    labels_[static_cast<size_t>(count)] = ObjectCast<Sprite>(FindComponent(label));
    values_[static_cast<size_t>(count)] = ObjectCast<Sprite>(FindComponent(label + kValueSuffix));
  }
  MakeTickers();
  timeline_ = new GameNode();
  GetComponents()->AddChild(timeline_.get());
}

DialogLevelEndTimeAttack::~DialogLevelEndTimeAttack() {
  for (const Ref<LabelTicker>& ticker : tickers_) {
    if (ticker) ticker->SetFinished(true);
  }
  timeline_->SetFinished(true);
  timeline_ = nullptr;
}

Object* DialogLevelEndTimeAttack::Create(PropertyNode* node) {
  return new DialogLevelEndTimeAttack(node);
}

Sprite* DialogLevelEndTimeAttack::GetLabel(int32_t count) const {
  return count >= 0 && count < kCounts ? labels_[static_cast<size_t>(count)] : nullptr;
}

Sprite* DialogLevelEndTimeAttack::GetValue(int32_t count) const {
  return count >= 0 && count < kCounts ? values_[static_cast<size_t>(count)] : nullptr;
}

LabelTicker* DialogLevelEndTimeAttack::GetTicker(int32_t count) const {
  return count >= 0 && count < kCounts ? tickers_[static_cast<size_t>(count)].get() : nullptr;
}

void DialogLevelEndTimeAttack::MakeTickers() {
  for (int32_t count = 0; count < kCounts; ++count) {
    Ref<LabelTicker> ticker(MakeTicker(count == kScore ? kScoreTicker : kStatTicker));
    if (!ticker) continue;
    ticker->SetLabel(ObjectCast<Label>(values_[static_cast<size_t>(count)]));
    if (count == kPercentage) ticker->suffix = u" " + GlobalVariables::Text(kPercentSign);
    ticker->SetValue(0);
    AddChild(ticker.get());
    tickers_[static_cast<size_t>(count)] = ticker;
  }
}

void DialogLevelEndTimeAttack::OnShow() {
  DialogLevelEnd::OnShow();
  const int32_t fade = TuningConstants::DIALOG_FADE_TIME;
  Wait(banner_, fade);
  Wait(timeline_.get(), fade);
  GamePlayer* player = ResultPlayer();
  win_ = player != nullptr && player->GetLives() > 0;
  SubmitResult(player);
  timeline_->AddModifier(new ModifierSound(win_ ? kWonSound : kLostSound, kSoundSection, true),
                         true);
  QueueBanner();
  QueueShout();
  QueueValues();
  ComposeTokens(this);
  Sprite* token = GetToken(0);
  WaitFor(token, banner_);
  Fade(token, 0, kOpaque, kLabelFadeMs, false);
  for (int32_t count = kAnswered; count < kCounts; ++count) {
    SuspendPart(labels_[static_cast<size_t>(count)], true);
    SuspendPart(values_[static_cast<size_t>(count)], true);
  }
  constexpr CallbackFunction kCounted[kCounts] = {
      &DialogLevelEndTimeAttack::OnScoreCounted, &DialogLevelEndTimeAttack::OnAnsweredCounted,
      &DialogLevelEndTimeAttack::OnRightCounted, &DialogLevelEndTimeAttack::OnPercentageCounted};
  for (int32_t count = 0; count < kCounts; ++count) {
    LabelTicker* ticker = tickers_[static_cast<size_t>(count)].get();
    if (ticker == nullptr) continue;
    ticker->SetSuspended(true);
    ticker->finished.SetCallback(kCounted[count], this);
  }
  SetTargets(player);
  QueueContinue();
}

void DialogLevelEndTimeAttack::SubmitResult(const GamePlayer* player) const {
  PortalServices* portal = PortalServices::Instance();
  if (portal == nullptr) return;
  portal->Session().CountGamePlayed();
  portal->SetIntervalEnabled(true);
  portal->Session().SubmitScore(player != nullptr ? player->GetTotalScore() : 0, 0);
}

void DialogLevelEndTimeAttack::QueueBanner() {
  Rise(banner_, kBannerX, kBannerStartY, kBannerEndY, kRiseMs);
  if (win_) {
    if (bannerGlow_ != nullptr) {
      bannerGlow_->AddModifier(
          new ModifierPulse(kOpaque, kGlowLowAlpha, kGlowPulseMs, kGlowPulseMs, 0, 0, 0), true);
    }
    Wait(bannerGlow_, TuningConstants::DIALOG_FADE_TIME);
    Rise(bannerGlow_, kBannerX, kBannerStartY, kBannerEndY, kRiseMs);
  }
  ShowImage(shout_, win_ ? "SHOUT_FANTASTIC" : "SHOUT_TOOBAD");
  ShowImage(shoutHighlight_, win_ ? "HIGHLIGHT_FANTASTIC" : "HIGHLIGHT_TOOBAD");
}

void DialogLevelEndTimeAttack::QueueShout() {
  WaitFor(shout_, banner_);
  Fade(shout_, 0, kOpaque, 0, false);
  WaitFor(shoutHighlight_, banner_);
  Fade(shoutHighlight_, 0, kOpaque, 0, true);
  Wait(shoutHighlight_, kHighlightHoldMs);
  Fade(shoutHighlight_, kOpaque, 0, kHighlightFadeMs, true);
}

void DialogLevelEndTimeAttack::QueueValues() {
  constexpr ModifierCallback::Function kStarts[kCounts] = {
      &DialogLevelEndTimeAttack::StartScoreCount, &DialogLevelEndTimeAttack::StartAnsweredCount,
      &DialogLevelEndTimeAttack::StartRightCount, &DialogLevelEndTimeAttack::StartPercentageCount};
  for (int32_t count = 0; count < kCounts; ++count) {
    Sprite* label = labels_[static_cast<size_t>(count)];
    Sprite* value = values_[static_cast<size_t>(count)];
    GameNode* starter = value != nullptr ? value : label;
    if (count == kScore) {
      // Without the score's pair the timeline starts the chain after the banner.
      if (starter == nullptr) starter = timeline_.get();
      WaitFor(label, banner_);
      WaitFor(value, banner_);
      if (starter == timeline_.get()) WaitFor(starter, banner_);
    }
    Fade(label, 0, kOpaque, kLabelFadeMs, false);
    Fade(value, 0, kOpaque, kLabelFadeMs, true);
    // A later pair the definition lacks is started by the count before it.
    Call(starter, kStarts[count], this);
  }
}

void DialogLevelEndTimeAttack::SetTargets(const GamePlayer* player) {
  int32_t targets[kCounts] = {0, 0, 0, 0};
  if (player != nullptr) {
    targets[kScore] = player->GetTotalScore();
    targets[kAnswered] =
        player->GetRightAnswers() + player->GetWrongAnswers() + player->GetTimeOuts();
    targets[kRight] = player->GetRightAnswers();
    targets[kPercentage] = GetAnswerPercent(player);
  }
  for (int32_t count = 0; count < kCounts; ++count) {
    if (LabelTicker* ticker = tickers_[static_cast<size_t>(count)].get())
      ticker->SetTarget(targets[count]);
  }
}

void DialogLevelEndTimeAttack::QueueContinue() {
  Button* button = GetContinueButton();
  if (button != nullptr) {
    // Its caption is a child, which its alpha does not reach: it fades alongside.
    std::vector<GameNode*> parts{button};
    for (GameNode* child = button->GetFirstChild(); child != nullptr;
         child = child->GetNextSibling())
      parts.push_back(child);
    for (GameNode* part : parts) {
      Wait(part, kContinueWaitMs);
      Fade(part, 0, kOpaque, kContinueFadeMs, false);
    }
    button->SetSuspended(true);
  }
  WaitFor(this, button);
  Call(this, &DialogLevelEnd::EnableContinue, this);
}

void DialogLevelEndTimeAttack::StartCount(int32_t count) {
  LabelTicker* ticker = tickers_[static_cast<size_t>(count)].get();
  if (ticker == nullptr || Whole(ticker->GetTarget()) == Whole(ticker->GetValue())) {
    if (ticker != nullptr) ticker->SetSuspended(false);
    FinishCount(count);
    return;
  }
  ticker->SetSuspended(false);
}

void DialogLevelEndTimeAttack::FinishCount(int32_t count) {
  PopSprite(values_[static_cast<size_t>(count)]);
  const int32_t next = count + 1;
  if (next == kCounts) {
    SuspendPart(GetContinueButton(), false);
    return;
  }
  Sprite* label = labels_[static_cast<size_t>(next)];
  Sprite* value = values_[static_cast<size_t>(next)];
  SuspendPart(label, false);
  SuspendPart(value, false);
  if (label == nullptr && value == nullptr) StartCount(next);
}

void DialogLevelEndTimeAttack::StartScoreCount(void* dialog, GameNode* /*target*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->StartCount(kScore);
}
void DialogLevelEndTimeAttack::StartAnsweredCount(void* dialog, GameNode* /*target*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->StartCount(kAnswered);
}
void DialogLevelEndTimeAttack::StartRightCount(void* dialog, GameNode* /*target*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->StartCount(kRight);
}
void DialogLevelEndTimeAttack::StartPercentageCount(void* dialog, GameNode* /*target*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->StartCount(kPercentage);
}

void DialogLevelEndTimeAttack::OnScoreCounted(void* dialog, Object* /*ticker*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->FinishCount(kScore);
}
void DialogLevelEndTimeAttack::OnAnsweredCounted(void* dialog, Object* /*ticker*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->FinishCount(kAnswered);
}
void DialogLevelEndTimeAttack::OnRightCounted(void* dialog, Object* /*ticker*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->FinishCount(kRight);
}
void DialogLevelEndTimeAttack::OnPercentageCounted(void* dialog, Object* /*ticker*/) {
  static_cast<DialogLevelEndTimeAttack*>(dialog)->FinishCount(kPercentage);
}

bool DialogLevelEndTimeAttack::IsCounting() const {
  for (const Ref<LabelTicker>& ticker : tickers_) {
    if (ticker && !ticker->IsSuspended() && Whole(ticker->GetValue()) < Whole(ticker->GetTarget()))
      return true;
  }
  return false;
}

void DialogLevelEndTimeAttack::Update(int32_t elapsed) {
  DialogLevelEnd::Update(elapsed);
  if (!IsCounting()) return;
  soundAccumulator_ += elapsed;
  if (soundAccumulator_ < TuningConstants::LEVELEND_SOUND_SCORE_INTERVAL) return;
  PlayDialogSound(kSoundSection, kTickSound);
  soundAccumulator_ = 0;
}
