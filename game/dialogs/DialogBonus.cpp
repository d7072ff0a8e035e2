#include "game/dialogs/DialogBonus.h"

#include <algorithm>
#include <string>

#include "core/crypto/Random.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierWait.h"
#include "game/dialogs/GameDialogSupport.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/UIPlayer.h"
#include "platform/graphics/Surface.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/Question.h"
#include "rules/QuestionDealer.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/ModifierAlpha.h"
#include "ui/ModifierCallback.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogBonus, DialogQuestionTimeAttack)

namespace {

constexpr int32_t kCategoryCount = 6;

Surface* Picture(const std::string& name) {
  return ObjectCast<Surface>(ResourceManager::GetResource(DialogQuestion::kPictureSection, name));
}

void Fade(GameNode* node, int32_t from, int32_t to, int32_t ms) {
  if (node != nullptr) node->AddModifier(new ModifierAlpha(from, to, ms), true);
}

GamePlayer* CurrentPlayer() {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

}  // namespace

DialogBonus::DialogBonus(PropertyNode* node) : DialogQuestionTimeAttack(node) {
  numberSprite_ = ObjectCast<Sprite>(FindComponent("SPRITE_NUMBER"));
  startButton_ =
      ObjectCast<Button>(BindComponent("BUTTON_BONUSHINT", this, &DialogBonus::OnStartClicked));
  bonusHint_ = ObjectCast<Sprite>(FindComponent("SPRITE_BONUSHINT"));
  Random* random = Random::Global();
  for (int32_t& category : categories_) {
    // Without a generator every question is of the first category.
    const auto draw = static_cast<uint32_t>(random != nullptr ? random->NextInt() : 0);
    category = static_cast<int32_t>(draw % kCategoryCount);
  }
  QuestionDealer* dealer = QuestionDealer::Instance();
  CurrentQuestion = dealer != nullptr ? dealer->DrawQuestion(categories_[0]) : nullptr;
  if (CurrentQuestion) asked_.push_back(CurrentQuestion);
}

DialogBonus::~DialogBonus() = default;

Object* DialogBonus::Create(PropertyNode* node) { return new DialogBonus(node); }

void DialogBonus::OnShow() {
  DialogQuestionTimeAttack::OnShow();
  if (GamePlayer* player = CurrentPlayer()) player->SetStreak(0);
  // The introduction's header names the first question's category beside its picture;
  // each question's layout fades the name in again.
  if (Label* category = GetCategoryLabel(); category != nullptr && CurrentQuestion) {
    category->SetText(CurrentQuestion->GetCategoryName());
    category->SetAlpha(255);
  }
}

void DialogBonus::OnStartClicked(void* context, Object* /*widget*/) {
  auto* self = static_cast<DialogBonus*>(context);
  // Two clicks may arrive on one frame; the round starts once.
  if (self->startButton_ != nullptr && !self->startButton_->IsEnabled()) return;
  Fade(self->bonusHint_, 255, 0, kHintFadeMs);
  Fade(self->startButton_, 255, 0, kHintFadeMs);
  if (self->startButton_ != nullptr) self->startButton_->SetEnabled(false);
  AppendBlocking(self, new ModifierWait(kHintFadeMs));
  self->AddModifier(new ModifierCallback(&DialogBonus::OnHintGone, self), true);
}

void DialogBonus::OnHintGone(void* dialog, GameNode* /*target*/) {
  auto* self = static_cast<DialogBonus*>(dialog);
  // A round without a single question ends at once.
  if (!CurrentQuestion) {
    self->DialogQuestion::AfterAnswer();
    return;
  }
  self->Layout();
}

void DialogBonus::Layout() {
  const int32_t category = CurrentQuestion ? CurrentQuestion->GetCategory() : -1;
  if (Surface* picture = Picture("QUESTION_" + std::to_string(category)))
    background_->SetImage(picture);
  if (numberSprite_ != nullptr) {
    numberSprite_->SetImage(Picture("BONUS_NR_" + std::to_string(questionNumber_)));
    numberSprite_->SetAlpha(0);
    Fade(numberSprite_, 0, 255, kNumberFadeMs);
  }
  DialogQuestion::Layout();
}

void DialogBonus::AfterAnswer() {
  questionNumber_ += 1;
  GamePlayer* player = CurrentPlayer();
  if (player != nullptr) {
    player->CountAnswer(static_cast<AnswerResult>(result_), score_);
    RefreshPanel(player);
  }
  AdvanceDeck();
  if (result_ == AnswerRight && questionNumber_ < kRoundQuestions) {
    if (Ref<Question> next = DrawNextQuestion()) {
      ResetForNextQuestion();
      Ask(next.get());
      return;
    }
  }
  DialogQuestion::AfterAnswer();
}

Ref<Question> DialogBonus::DrawNextQuestion() const {
  QuestionDealer* dealer = QuestionDealer::Instance();
  Ref<Question> next(dealer != nullptr ? dealer->DrawQuestion(categories_[questionNumber_])
                                       : nullptr);
  // A used-up deck is dealt again and would come round to the round's questions.
  if (next && std::find(asked_.begin(), asked_.end(), next) != asked_.end()) return Ref<Question>();
  return next;
}

void DialogBonus::Ask(Question* question) {
  CurrentQuestion = question;
  asked_.emplace_back(question);
  Layout();
}

void DialogBonus::AdvanceDeck() {
  OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
  const int32_t category = CurrentQuestion ? CurrentQuestion->GetCategory() : -1;
  if (profile == nullptr || category < 0 || category >= kCategoryCount) return;
  profile->SetDeckPosition(category, profile->GetDeckPosition(category) + 1);
}

void DialogBonus::RefreshPanel(GamePlayer* player) const {
  auto* screen = ObjectCast<SceneGame>(GetSceneGame());
  UIPlayer* panel = screen != nullptr ? screen->FindPlayerPanel(player->GetName()) : nullptr;
  if (panel == nullptr) return;
  panel->UpdateScore();
  // A solitaire panel counts the answers beside its share of right ones; without the
  // answer event it would go on showing the count from before the round.
  GameController* controller = GameController::Instance();
  if (controller != nullptr && controller->GetRules() != nullptr &&
      controller->GetRules()->mode == GameModeSolitaire)
    panel->ShowAnswered(player->GetRightAnswers() + player->GetWrongAnswers() +
                        player->GetTimeOuts());
}

void DialogBonus::ResetForNextQuestion() {
  for (int i = 0; i < kPositions; ++i) {
    buttons_[static_cast<size_t>(i)]->SetVisible(false);
    labels_[static_cast<size_t>(i)]->SetVisible(false);
  }
  for (Sprite* sprite : {clickSprite_, wrongSprite_, rightSprite_, rightFloater_})
    sprite->SetVisible(false);
  result_ = -1;
  QuestionTimeLeft = QuestionTimeLimit;
  score_ = 0;
  CurrentQuestion = nullptr;
  QuestionTimeRunning = false;
  QuestionTimePassed = 0;
  answerOrder_.clear();
  rightPosition_ = -1;
  clickedPosition_ = -1;
  // Both floaters come back opaque at full size: the score floater ends a chain faded
  // out, and the next right answer only shows, moves and scales it.
  for (Label* floater : {scoreFloater_, chainFloater_}) {
    floater->SetText(WString());
    floater->ClearModifiers();
    floater->SetAlpha(255);
    floater->SetScale(1.0f);
    floater->SetVisible(false);
  }
  ticker_->SetValue(0);
}
