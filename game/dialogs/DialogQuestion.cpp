#include "game/dialogs/DialogQuestion.h"

#include <algorithm>
#include <string>

#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/ModifierWait.h"
#include "game/dialogs/DialogQuestionChains.h"
#include "game/dialogs/DialogQuestionTimeAttack.h"
#include "game/scenes/SceneGame.h"
#include "game/scenes/SceneOrbquiz.h"
#include "game/scenes/UIRoll.h"
#include "game/scenes/UIWedge.h"
#include "platform/InputSequence.h"
#include "platform/graphics/Surface.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameStateMachine.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/QuestionDealer.h"
#include "rules/TuningConstants.h"
#include "ui/Button.h"
#include "ui/DestroyUnheld.h"
#include "ui/DialogStore.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"
#include "ui/ModifierCallback.h"
#include "ui/ModifierPulse.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogQuestion, DialogOrbquiz)

using namespace question_steps;

DialogQuestion::WedgeShaker DialogQuestion::shakeWedge = nullptr;
DialogQuestion* DialogQuestion::waitingForWedge_ = nullptr;

namespace {

constexpr int32_t kClickFade = 200;
constexpr int32_t kClickPulse = 100;
constexpr int32_t kClickPulses = 2;
constexpr int32_t kFeedbackHold = 1000;
constexpr int32_t kFeedbackFade = 500;
constexpr int32_t kQuestionFadeOut = 50;
constexpr int32_t kChainRise = 200;
constexpr int32_t kChainToScore = 400;
constexpr int32_t kChainHold = 2500;
constexpr int32_t kTotalPop = 100;
constexpr int32_t kTotalHold = 2000;
constexpr int32_t kPopUpTime = 300;
constexpr int32_t kPopUpSettle = 50;

template <class T>
T* Child(DialogQuestion* dialog, const std::string& name) {
  return ObjectCast<T>(dialog->FindComponent(name));
}

Surface* Picture(const std::string& name) {
  return ObjectCast<Surface>(ResourceManager::GetResource(DialogQuestion::kPictureSection, name));
}

LabelTicker* MakeTicker() {
  DialogStore* store = DialogStore::Instance();
  PropertyNode* node =
      store != nullptr ? store->FindTopLevel(DialogQuestion::kTickerDefinition) : nullptr;
  Object* made = node != nullptr ? ObjectFactory::Instance()->Create(node) : nullptr;
  if (auto* ticker = ObjectCast<LabelTicker>(made)) return ticker;
  // Without the definition the dialog still has its ticker, an empty one.
  DestroyUnheld(made);
  return new LabelTicker(nullptr);
}

void ResetQuestionState() {
  CurrentQuestion = nullptr;
  QuestionTimeRunning = false;
  QuestionTimeLimit = 0;
  QuestionTimePassed = 0;
  QuestionTimeLeft = 0;
  QuestionTimeOutEnabled = false;
}

GamePlayer* CurrentPlayer() {
  GameController* controller = GameController::Instance();
  return controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
}

const char* TierSound(int32_t base) {
  if (base <= 250) return "SOUND_QUESTION_BONUS_1";
  if (base <= 500) return "SOUND_QUESTION_BONUS_2";
  if (base <= 750) return "SOUND_QUESTION_BONUS_3";
  if (base <= 1000) return "SOUND_QUESTION_BONUS_4";
  return nullptr;
}

bool ShakeWedgePiece(GameNode* wedge, void* context, ModifierCallback::Function done) {
  auto* piece = ObjectCast<UIWedge>(wedge);
  if (piece == nullptr) return false;
  piece->ShakeAndVanish(context, done);
  return true;
}

bool ValidCategory(int32_t category) { return category >= 0 && category < GamePlayer::kCategories; }

}  // namespace

DialogQuestion::DialogQuestion(PropertyNode* node) : DialogOrbquiz(node) {
  for (int i = 0; i < kPositions; ++i) {
    const std::string digit = std::to_string(i);
    buttons_[static_cast<size_t>(i)] = Child<Button>(this, "BUTTON_ANSWER" + digit);
    labels_[static_cast<size_t>(i)] = Child<Label>(this, "LABEL_ANSWER" + digit);
  }
  questionLabel_ = Child<Label>(this, "LABEL_QUESTION");
  categoryLabel_ = Child<Label>(this, "LABEL_CATEGORY");
  clickSprite_ = Child<Sprite>(this, "SPRITE_CLICK");
  wrongSprite_ = Child<Sprite>(this, "SPRITE_WRONG");
  rightSprite_ = Child<Sprite>(this, "SPRITE_RIGHT");
  rightFloater_ = Child<Sprite>(this, "SPRITE_FLOATER_RIGHT");
  background_ = Child<Sprite>(this, "SPRITE_BACKGROUND");

  ticker_ = MakeTicker();
  AddChild(ticker_.get());
  ticker_->SetFinished(false);

  ResetQuestionState();

  for (int i = 0; i < kPositions; ++i) {
    Button* button = buttons_[static_cast<size_t>(i)];
    BindWidget(button, this, &DialogQuestion::OnAnswerClicked);
    if (button != nullptr) button->SetVisible(false);
    if (Label* label = labels_[static_cast<size_t>(i)]) label->SetVisible(false);
  }
}

DialogQuestion::~DialogQuestion() {
  if (waitingForWedge_ == this) waitingForWedge_ = nullptr;
  Commit();
}

int DialogQuestion::AnswerCount() {
  if (!CurrentQuestion) return 0;
  return std::min(CurrentQuestion->AnswerCount(), kPositions);
}

void DialogQuestion::OnShow() {
  const int32_t category = CurrentQuestion ? CurrentQuestion->GetCategory() : -1;
  // A question without a category keeps the picture of the definition.
  if (Surface* picture = Picture("QUESTION_" + std::to_string(category)))
    background_->SetImage(picture);
  DialogOrbquiz::OnShow();
  RenderBackground();
  SetSoundsOn(false);
  PlayShowAnimation();
}

void DialogQuestion::Update(int32_t elapsed) {
  DialogOrbquiz::Update(elapsed);
  GameController* controller = GameController::Instance();
  if (controller == nullptr || controller->GetStateMachine() == nullptr) return;
  if (controller->GetStateMachine()->GetState() == GameStatePaused || !QuestionTimeRunning) return;
  TickTime(elapsed);
  if (QuestionTimeOutEnabled && QuestionTimeLeft <= 0) Evaluate(AnswerTimeOut);
}

void DialogQuestion::TickTime(int32_t elapsed) {
  QuestionTimePassed += elapsed;
  QuestionTimeLeft -= elapsed;
}

void DialogQuestion::OnAnswerClicked(void* context, Object* widget) {
  auto* self = static_cast<DialogQuestion*>(context);
  // Two buttons may fire on one frame; the first answer counts.
  if (self->result_ != -1 || !QuestionTimeRunning) return;
  const int n = AnswerCount();
  for (int p = 0; p < n; ++p) {
    if (self->buttons_[static_cast<size_t>(p)] != widget) continue;
    self->clickedPosition_ = p;
    self->Evaluate(p == self->rightPosition_ ? AnswerRight : AnswerWrong);
    self->SetAnswersEnabled(false);
    return;
  }
}

void DialogQuestion::SetAnswersEnabled(bool enabled) {
  const int n = AnswerCount();
  for (int i = 0; i < n; ++i) {
    Button* button = buttons_[static_cast<size_t>(i)];
    if (button != nullptr && button->IsVisible()) button->SetEnabled(enabled);
  }
}

void DialogQuestion::StartAnswering() {
  SetAnswersEnabled(true);
  QuestionTimeRunning = true;
  // A question without answers could never be answered: it ends as a time-out.
  if (AnswerCount() == 0) Evaluate(AnswerTimeOut);
}

void DialogQuestion::OnStartAnswering(void* dialog, GameNode* /*target*/) {
  static_cast<DialogQuestion*>(dialog)->StartAnswering();
}

void DialogQuestion::PresentQuestion() { Layout(); }

void DialogQuestion::Evaluate(int32_t result) {
  QuestionTimeRunning = false;
  SetAnswersEnabled(false);
  result_ = result;
  holdTime_ = 0;
  PlaceFeedbackSprites();
  if (clickedPosition_ >= 0) PlayClickChain();
  if (result == AnswerWrong) PlayWrongChain();
  if (result == AnswerTimeOut) PlayTimeOutChain();
  if (result == AnswerRight) PlayRightChain();
  PlayClosingChain();
}

void DialogQuestion::PlaceFeedbackSprites() {
  if (clickedPosition_ >= 0) {
    Button* clicked = buttons_[static_cast<size_t>(clickedPosition_)];
    for (Sprite* sprite : {clickSprite_, wrongSprite_})
      sprite->SetPosition(clicked->GetX(), clicked->GetY());
  }
  if (rightPosition_ >= 0) {
    Button* right = buttons_[static_cast<size_t>(rightPosition_)];
    rightSprite_->SetPosition(right->GetX(), right->GetY());
  }
}

void DialogQuestion::WaitForClick(GameNode* node) {
  WaitFor(node, clickSprite_);
  WaitFor(node, wrongSprite_);
}

void DialogQuestion::PlayClickChain() {
  Show(clickSprite_);
  Fade(clickSprite_, 0, 255, kClickFade);
  clickSprite_->AddModifier(
      new ModifierPulse(255, 128, kClickPulse, kClickPulse, 0, 0, kClickPulses), true);
  WaitMs(clickSprite_, kFeedbackHold);
}

void DialogQuestion::PlayWrongChain() {
  WaitFor(wrongSprite_, clickSprite_);
  Show(wrongSprite_);
  Fade(wrongSprite_, 0, 255, kFeedbackFade, true);
  PlaySoundStep(wrongSprite_,
                VisibleWedge() != nullptr ? "SOUND_QUESTION_WRONG_WEDGE" : "SOUND_QUESTION_WRONG");
  WaitMs(wrongSprite_, kFeedbackHold);
  rightSprite_->SetImage(Picture("ANSWER_UNPRESSED"));
  // The right answer's sound comes after the wrong one's, from a node of its own that
  // goes once the sound has started.
  auto* voice = new GameNode();
  GetComponents()->AddChild(voice);
  WaitForClick(voice);
  PlaySoundStep(voice, "SOUND_QUESTION_WRONG_CORRECT", true);
}

void DialogQuestion::FadeQuestionOut() {
  WaitForClick(questionLabel_);
  Fade(questionLabel_, 255, 0, kQuestionFadeOut);
}

void DialogQuestion::PopUp(Sprite* floater) {
  const int32_t w = floater->GetWidth();
  const int32_t h = floater->GetHeight();
  WaitForClick(floater);
  Show(floater);
  Fade(floater, 0, 255, kPopUpTime);
  Grow(floater, Scaled(w, 0.1F), Scaled(h, 0.1F), Scaled(w, 1.2F), Scaled(h, 1.2F), kPopUpTime,
       true);
  Grow(floater, Scaled(w, 1.2F), Scaled(h, 1.2F), w, h, kPopUpSettle, true);
}

void DialogQuestion::PlayTimeOutChain() {
  FadeQuestionOut();
  if (timeOutFloater_ != nullptr) PopUp(timeOutFloater_);
  rightSprite_->SetImage(Picture("ANSWER_UNPRESSED"));
  if (scoreFloater_ != nullptr) PlaySoundStep(scoreFloater_, "SOUND_QUESTION_TIMEOUT");
  holdTime_ = TuningConstants::QUESTION_FLOATER_DURATION;
}

void DialogQuestion::PlayRightChain() {
  rightSprite_->SetImage(Picture("ANSWER_RIGHT"));
  FadeQuestionOut();
  PopUp(rightFloater_);
  PlaySoundStep(rightFloater_, VisibleWedge() != nullptr ? "SOUND_QUESTION_CORRECT_WEDGE"
                                                         : "SOUND_QUESTION_CORRECT");
  if (!IsKindOf<DialogQuestionTimeAttack>(this) || scoreFloater_ == nullptr) return;
  GamePlayer* player = CurrentPlayer();
  const int32_t streak = player != nullptr ? player->GetStreak() : 0;
  PlayScoreFloater(score_ / (streak + 1), streak);
}

void DialogQuestion::PlayScoreFloater(int32_t base, int32_t streak) {
  const int32_t fade = TuningConstants::QUESTION_FLOATER_FADETIME;
  const int32_t barY = timeBar_ != nullptr ? timeBar_->GetY() : scoreFloater_->GetY();
  scoreFloater_->ClearModifiers();
  const int32_t x0 = scoreFloater_->GetX();
  const int32_t y0 = scoreFloater_->GetY();
  scoreFloater_->SetText(u"+" + IntToWString(base));
  WaitForClick(scoreFloater_);
  Show(scoreFloater_);
  MoveStep(scoreFloater_, x0, barY, x0, y0, fade, EaseLinear);
  Scale(scoreFloater_, 0.1F, 1.5F, fade, true);
  Scale(scoreFloater_, 1.5F, 1.0F, fade);
  if (const char* tier = TierSound(base)) PlaySoundStep(scoreFloater_, tier);
  holdTime_ = fade + TuningConstants::QUESTION_FLOATER_DURATION;
  if (streak > 0 && chainFloater_ != nullptr) PlayChainFloater(streak, x0, y0);
}

void DialogQuestion::PlayChainFloater(int32_t streak, int32_t x0, int32_t y0) {
  const int32_t fade = TuningConstants::QUESTION_FLOATER_FADETIME;
  const int32_t back = TuningConstants::QUESTION_FLOATER_LOCATION;
  const int32_t barY = timeBar_ != nullptr ? timeBar_->GetY() : chainFloater_->GetY();
  const int32_t x1 = chainFloater_->GetX();
  const int32_t y1 = chainFloater_->GetY();
  // The text comes from the data: only its first integer conversion is filled in.
  chainFloater_->SetText(UIRoll::FormatRoll(GlobalVariables::Text(kChainText), streak + 1));
  WaitForClick(chainFloater_);
  WaitMs(chainFloater_, holdTime_);
  Show(chainFloater_);
  MoveStep(chainFloater_, x1, barY, x1, y1, kChainRise, EaseLinear);
  Scale(chainFloater_, 0.1F, 1.5F, fade, true);
  Scale(chainFloater_, 1.5F, 1.0F, fade);
  WaitMs(chainFloater_, TuningConstants::QUESTION_FLOATER_DURATION);
  MoveStep(chainFloater_, x1, y1, x0, y0, kChainToScore, EaseSmoothstep);
  Scale(chainFloater_, 1.0F, 1.5F, back, true);
  Scale(chainFloater_, 1.5F, 0.1F, back);
  WaitMs(chainFloater_, 100);
  chainFloater_->AddModifier(new ModifierCallback(&DialogQuestion::ShowTotalScore, this), true);
  WaitMs(chainFloater_, 100);
  Hide(chainFloater_);
  holdTime_ += kChainHold;
}

void DialogQuestion::ShowTotalScore(void* dialog, GameNode* /*target*/) {
  auto* self = static_cast<DialogQuestion*>(dialog);
  Label* floater = self->scoreFloater_;
  if (floater == nullptr) return;
  floater->SetText(u"+" + IntToWString(self->score_));
  Scale(floater, 1.0F, 1.5F, kTotalPop, true);
  Scale(floater, 1.5F, 1.0F, kTotalPop, true);
  WaitMs(floater, kTotalHold);
  Fade(floater, 255, 0, TuningConstants::QUESTION_FLOATER_FADETIME);
}

void DialogQuestion::PlayClosingChain() {
  WaitForClick(rightSprite_);
  Show(rightSprite_);
  Fade(rightSprite_, 0, 255, kFeedbackFade, true);
  WaitMs(rightSprite_, std::max(holdTime_, kFeedbackHold));
  rightSprite_->AddModifier(new ModifierCallback(&DialogQuestion::OnAfterAnswer, this), true);
}

void DialogQuestion::OnAfterAnswer(void* dialog, GameNode* /*target*/) {
  static_cast<DialogQuestion*>(dialog)->AfterAnswer();
}

GameNode* DialogQuestion::VisibleWedge() {
  auto* screen = ObjectCast<SceneGame>(GetSceneGame());
  GameNode* wedge = screen != nullptr ? screen->GetWedge() : nullptr;
  return wedge != nullptr && wedge->IsVisible() ? wedge : nullptr;
}

void DialogQuestion::AfterAnswer() {
  GameNode* wedge = result_ != AnswerRight ? VisibleWedge() : nullptr;
  if (wedge != nullptr) {
    wedge->SetSuspended(false);
    waitingForWedge_ = this;
    const WedgeShaker shake = shakeWedge != nullptr ? shakeWedge : &ShakeWedgePiece;
    if (shake(wedge, &waitingForWedge_, &DialogQuestion::OnWedgeGone)) return;
    waitingForWedge_ = nullptr;
  }
  PlayHideAnimation();
}

void DialogQuestion::OnWedgeGone(void* waiting, GameNode* /*target*/) {
  DialogQuestion* dialog = *static_cast<DialogQuestion**>(waiting);
  waitingForWedge_ = nullptr;
  if (dialog != nullptr) dialog->PlayHideAnimation();
}

void DialogQuestion::Commit() {
  if (committed_) return;
  committed_ = true;
  if (InputSequence* input = InputSequence::Instance()) input->RemoveOwner(this);
  if (ticker_) ticker_->SetFinished(true);
  GameController* controller = GameController::Instance();
  if (controller == nullptr) return;
  if (GetName() == kBonusDialog) {
    if (GameStateMachine* machine = controller->GetStateMachine())
      machine->HandleEvent(GameMachineGameOver);
    return;
  }
  // The answer may start the next turn, which may ask the next question: the category
  // of this one is taken first.
  const int32_t category = CurrentQuestion ? CurrentQuestion->GetCategory() : -1;
  // An unanswered box (the screen dropped it) reports nothing the rules could act on:
  // the player's machine knows no result but right, wrong and time-out.
  GamePlayer* player = controller->GetCurrentPlayer();
  if (player != nullptr && result_ >= AnswerRight && result_ <= AnswerTimeOut)
    player->OnAnswer(static_cast<AnswerResult>(result_), score_);
  OrbquizVintarPlayer* profile = QuestionDealer::CurrentProfile();
  if (profile != nullptr && ValidCategory(category))
    profile->SetDeckPosition(category, profile->GetDeckPosition(category) + 1);
}
