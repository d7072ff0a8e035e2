// The question box's reveal from the player's space, the layout of the question and
// its answers, and the close back onto the space.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/crypto/Random.h"
#include "core/properties/PropertyVector.h"
#include "core/resources/ResourceManager.h"
#include "game/dialogs/DialogQuestion.h"
#include "game/dialogs/DialogQuestionChains.h"
#include "game/scenes/UIBoard.h"
#include "game/scenes/UIPosition.h"
#include "platform/graphics/BitmapFont.h"
#include "rules/Board.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/PositionData.h"
#include "rules/TuningConstants.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ModifierCallback.h"
#include "ui/NodePlacement.h"

using namespace question_steps;

namespace {

constexpr int32_t kLargestFont = 12;
constexpr int32_t kSmallestFont = 9;
constexpr const char* kBonusClass = "DialogBonus";
constexpr char16_t kEllipsis[] = u"...";

// The bonus round derives from this box; its class is known here by name only.
bool IsKindOfNamed(const ClassRecord* record, const char* name) {
  if (record == nullptr) return false;
  if (std::string(record->name) == name) return true;
  for (const ClassRecord* const* base = record->bases; *base != nullptr; ++base) {
    if (IsKindOfNamed(*base, name)) return true;
  }
  return false;
}

BitmapFont* FontOfSize(int32_t size, const char* kind) {
  const std::string name = "FONT_VAG_MASK_" + std::to_string(size) + "_" + kind;
  return ObjectCast<BitmapFont>(ResourceManager::GetResource("default", name));
}

void SetFont(Label* label, BitmapFont* font) {
  if (font == nullptr) return;
  label->SetFont(font);
  label->Layout();
}

// A text still too high at the smallest font loses words from its end, behind an
// ellipsis, until it fits: it is never drawn beyond its box.
void CutToHeight(Label* label, int32_t maxHeight) {
  if (label->GetHeight() <= maxHeight) return;
  WString text = label->GetText();
  while (label->GetHeight() > maxHeight && !text.empty()) {
    const size_t space = text.find_last_of(u' ');
    text.resize(space == WString::npos || space == 0 ? text.size() - 1 : space);
    label->SetText(text + kEllipsis);
  }
}

int32_t TallestLabel(Label* const* labels, int n) {
  int32_t tallest = 0;
  for (int i = 0; i < n; ++i) {
    if (labels[i] != nullptr) tallest = std::max(tallest, labels[i]->GetHeight());
  }
  return tallest;
}

int32_t AnchorByDefinitionName(PropertyNode* element) {
  if (!element->HasChild("anchorpoint")) return Sprite::kTopLeft;
  static const char* const names[] = {"topleft", "top",        "topright", "left",       "center",
                                      "right",   "bottomleft", "bottom",   "bottomright"};
  const std::string text = element->GetString("anchorpoint", "");
  for (int32_t mode = 0; mode < 9; ++mode) {
    if (text == names[mode]) return mode;
  }
  return -1;
}

PositionData* CurrentSpaceOf(GamePlayer* player) {
  GameController* controller = GameController::Instance();
  Board* board = controller != nullptr ? controller->GetBoard() : nullptr;
  return board != nullptr && player != nullptr ? board->GetPosition(player->GetSpace()) : nullptr;
}

}  // namespace

bool IsAnswerText(const WString& text) {
  if (text.empty() || text[0] != u'.') return true;
  return !(text.size() == 1 || text[1] == u'\r');
}

bool DialogQuestion::CanWinWedge() {
  if (!CurrentQuestion) return false;
  const int32_t category = CurrentQuestion->GetCategory();
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  if (category < 0 || player == nullptr || player->HasWedge(category)) return false;
  GameRules* rules = controller->GetRules();
  PositionData* space = CurrentSpaceOf(player);
  return (space != nullptr && space->IsWedge()) || (rules != nullptr && rules->wedgeOnAnyQuestion);
}

void DialogQuestion::FlightStart(int32_t& x, int32_t& y) const {
  x = background_->GetX();
  y = background_->GetY();
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  UIBoard* board = UIBoard::Instance();
  UIPosition* space =
      board != nullptr && player != nullptr ? board->GetSpace(player->GetSpace()) : nullptr;
  if (space == nullptr) return;
  x = space->GetCenterX() - background_->GetOriginX();
  y = space->GetCenterY() - background_->GetOriginY();
}

void DialogQuestion::PlayShowAnimation() {
  const int32_t fade = TuningConstants::DIALOG_FADE_TIME;
  SetUseBuffer(false);
  SetWidgetInput(false);
  SetInputEnabled(false);
  Fade(this, 0, 255, fade);

  SetAnchorKeepPosition(background_, Sprite::kCenter);
  int32_t px = 0;
  int32_t py = 0;
  FlightStart(px, py);
  Scale(background_, 0.1F, 1.0F, fade);
  MoveStep(background_, px, py, background_->GetX(), background_->GetY(), fade, EaseLinear);
  Fade(background_, 0, 255, fade, true);
  PlaySoundStep(background_, CanWinWedge() ? "SOUND_QUESTION_SHOW_WEDGE" : "SOUND_QUESTION_SHOW");
  WaitMs(background_, fade);
  background_->AddModifier(new ModifierCallback(&DialogQuestion::OnShowAnimationDone, this), true);

  const auto half = static_cast<int32_t>(std::lround(fade * 0.5));
  for (GameNode* child = GetComponents()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    auto* sprite = ObjectCast<Sprite>(child);
    if (sprite == nullptr || sprite == background_) continue;
    sprite->SetAlpha(0);
    WaitMs(sprite, fade);
    Fade(sprite, 0, 255, half);
  }
  // These keep alpha 0: the layout fades them in.
  const int n = AnswerCount();
  for (int i = 0; i < n; ++i) {
    labels_[static_cast<size_t>(i)]->ClearModifiers();
    buttons_[static_cast<size_t>(i)]->ClearModifiers();
  }
  categoryLabel_->ClearModifiers();
  questionLabel_->ClearModifiers();
}

void DialogQuestion::OnShowAnimationDone(void* dialog, GameNode* target) {
  FadeInDone(dialog, target);
  static_cast<DialogQuestion*>(dialog)->PresentQuestion();
}

void DialogQuestion::RestoreDefinitionPlaces() {
  PropertyNode* definition = GetDefinition();
  if (definition == nullptr || !definition->HasChild("components")) return;
  for (const Ref<PropertyAbstract>& entry : definition->GetVector("components")->Children()) {
    PropertyNode* element = entry->AsNode();
    if (element == nullptr) continue;
    auto* sprite = ObjectCast<Sprite>(FindComponent(element->GetString("name", "")));
    if (sprite == nullptr) continue;
    const int32_t anchor = AnchorByDefinitionName(element);
    if (anchor >= 0) SetAnchorKeepPosition(sprite, anchor);
    if (element->HasChild("x")) sprite->SetX(element->GetInt("x", 0));
    if (element->HasChild("y")) sprite->SetY(element->GetInt("y", 0));
  }
}

void DialogQuestion::Layout() {
  const int n = AnswerCount();
  if (IsKindOfNamed(ClassId(), kBonusClass)) RestoreDefinitionPlaces();
  const int32_t bandHeight = TuningConstants::QUESTION_HEIGHT;

  // The question, in the largest font that fits its band.
  questionLabel_->SetText(CurrentQuestion ? CurrentQuestion->GetText() : WString());
  for (int32_t size = kLargestFont;
       size >= kSmallestFont && questionLabel_->GetHeight() >= bandHeight; --size)
    SetFont(questionLabel_, FontOfSize(size, "QUESTION"));
  CutToHeight(questionLabel_, bandHeight + bandHeight / 2);
  const int32_t qy = questionLabel_->GetY();
  const int32_t qh = questionLabel_->GetHeight();
  questionLabel_->SetY(qy + (bandHeight - qh) / 2);

  categoryLabel_->SetText(CurrentQuestion ? CurrentQuestion->GetCategoryName() : WString());

  if (answerOrder_.empty() && n > 0) {
    Random* random = Random::Global();
    while (static_cast<int>(answerOrder_.size()) < n) {
      const auto draw = static_cast<uint32_t>(random != nullptr ? random->NextInt() : 0);
      auto r = static_cast<int32_t>(draw % static_cast<uint32_t>(n));
      // Without a generator the answers keep their file order.
      if (random == nullptr) r = static_cast<int32_t>(answerOrder_.size());
      if (std::find(answerOrder_.begin(), answerOrder_.end(), r) == answerOrder_.end())
        answerOrder_.push_back(r);
    }
  }
  for (int i = 0; i < n; ++i) {
    labels_[static_cast<size_t>(i)]->SetText(
        CurrentQuestion->GetAnswer(answerOrder_[static_cast<size_t>(i)]));
    if (answerOrder_[static_cast<size_t>(i)] == 0) rightPosition_ = i;
  }
  const int32_t answerHeight = TuningConstants::ANSWER_HEIGHT;
  for (int32_t size = kLargestFont;
       size >= kSmallestFont && TallestLabel(labels_.data(), n) >= answerHeight; --size) {
    BitmapFont* font = FontOfSize(size, "ANSWER");
    for (int i = 0; i < n; ++i) SetFont(labels_[static_cast<size_t>(i)], font);
  }

  int32_t y = qy + bandHeight + TuningConstants::QUESTION_OFFSET;
  if (qh > bandHeight) y += (qh - bandHeight) / 2;
  y += buttons_[0]->GetHeight() / 2;
  std::array<bool, kPositions> shown{};
  for (int i = 0; i < n; ++i) {
    Button* button = buttons_[static_cast<size_t>(i)];
    Label* label = labels_[static_cast<size_t>(i)];
    CutToHeight(label, std::min(button->GetHeight(), answerHeight));
    button->SetY(y);
    label->SetY(y);
    button->SetVisible(false);
    label->SetVisible(false);
    button->SetEnabled(false);
    if (i != rightPosition_ &&
        !IsAnswerText(CurrentQuestion->GetAnswer(answerOrder_[static_cast<size_t>(i)])))
      continue;
    shown[static_cast<size_t>(i)] = true;
    for (Sprite* sprite : {static_cast<Sprite*>(label), static_cast<Sprite*>(button)}) {
      sprite->SetAlpha(0);
      sprite->SetVisible(true);
    }
    y += button->GetHeight() + TuningConstants::ANSWER_OFFSET;
  }

  for (Label* label : {questionLabel_, categoryLabel_}) {
    label->SetAlpha(0);
    Fade(label, 0, 255, TuningConstants::QUESTION_FADETIME);
  }
  GameNode* last = questionLabel_;
  for (int i = 0; i < n; ++i) {
    if (!shown[static_cast<size_t>(i)]) continue;
    for (GameNode* node : {static_cast<GameNode*>(buttons_[static_cast<size_t>(i)]),
                           static_cast<GameNode*>(labels_[static_cast<size_t>(i)])}) {
      WaitMs(node, i * TuningConstants::ANSWER_FADEDELAY);
      Show(node);
      Fade(node, 0, 255, TuningConstants::ANSWER_FADETIME);
    }
    last = buttons_[static_cast<size_t>(i)];
  }
  WaitFor(background_, last);
  background_->AddModifier(new ModifierCallback(&DialogQuestion::OnStartAnswering, this), true);
}

void DialogQuestion::PlayHideAnimation() {
  const int32_t fade = TuningConstants::DIALOG_FADE_TIME;
  SetUseBuffer(false);
  SetWidgetInput(false);
  SetInputEnabled(false);
  // The score's floaters may still be holding their number: they go with the box.
  for (Sprite* floater :
       {static_cast<Sprite*>(scoreFloater_), static_cast<Sprite*>(chainFloater_)}) {
    if (floater != nullptr) floater->ClearModifiers();
  }
  for (GameNode* child = GetComponents()->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    auto* sprite = ObjectCast<Sprite>(child);
    if (sprite != nullptr && sprite != background_) Fade(sprite, sprite->GetAlpha(), 0, fade);
  }
  SetAnchorKeepPosition(background_, Sprite::kCenter);
  int32_t px = 0;
  int32_t py = 0;
  FlightStart(px, py);
  WaitMs(background_, fade);
  Scale(background_, 1.0F, 0.1F, fade);
  MoveStep(background_, background_->GetX(), background_->GetY(), px, py, fade, EaseLinear);
  Fade(background_, 255, 0, fade, true);
  background_->AddModifier(new ModifierCallback(&DialogQuestion::OnHidden, this), true);
  WaitMs(this, fade);
  Fade(this, 255, 0, fade);
}

void DialogQuestion::OnHidden(void* dialog, GameNode* /*target*/) {
  Dialog::CloseInCurrentScene(static_cast<DialogQuestion*>(dialog));
}
