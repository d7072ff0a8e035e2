#include "game/dialogs/DialogQuestionTimeAttack.h"

#include <algorithm>

#include "game/dialogs/GameDialogSupport.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/GameRules.h"
#include "rules/SectionScore.h"
#include "rules/TuningConstants.h"
#include "ui/Label.h"
#include "ui/ModifierPulse.h"

ORBQUIZ_DEFINE_CLASS_RECORD(DialogQuestionTimeAttack, DialogQuestion)

namespace {

constexpr int32_t kHardDifficulty = 1;
constexpr int32_t kBlinkFade = 200;

}  // namespace

DialogQuestionTimeAttack::DialogQuestionTimeAttack(PropertyNode* node) : DialogQuestion(node) {
  timeBar_ = ObjectCast<Sprite>(FindComponent("SPRITE_TIMEBAR_FULL"));
  timeOutFloater_ = ObjectCast<Sprite>(FindComponent("SPRITE_FLOATER_TIMEOUT"));
  scoreFloater_ = ObjectCast<Label>(FindComponent("LABEL_FLOATER_SCORE"));
  chainFloater_ = ObjectCast<Label>(FindComponent("LABEL_FLOATER_CHAIN"));
  GameController* controller = GameController::Instance();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  QuestionTimeLimit = TimeLimitFor(rules != nullptr ? rules->difficulty : 0);
  QuestionTimeLeft = QuestionTimeLimit;
  QuestionTimeOutEnabled = true;
}

DialogQuestionTimeAttack::~DialogQuestionTimeAttack() = default;

Object* DialogQuestionTimeAttack::Create(PropertyNode* node) {
  return new DialogQuestionTimeAttack(node);
}

int32_t DialogQuestionTimeAttack::TimeLimitFor(int32_t difficulty) {
  return difficulty == kHardDifficulty ? TuningConstants::DIALOGQUESTION_TIMEATTACK_TIME_HARD
                                       : TuningConstants::DIALOGQUESTION_TIMEATTACK_TIME_NORMAL;
}

void DialogQuestionTimeAttack::OnShow() {
  DialogQuestion::OnShow();
  UpdateTimeBar();
}

void DialogQuestionTimeAttack::UpdateTimeBar() {
  if (timeBar_ == nullptr) return;
  const int32_t w = timeBar_->GetWidth();
  // A limit of 0 (bad tuning) shows the bar empty; the time left below 0 on the frame
  // that times out, too.
  const double share =
      QuestionTimeLimit > 0
          ? std::clamp(static_cast<double>(QuestionTimeLeft) / QuestionTimeLimit, 0.0, 1.0)
          : 0.0;
  const auto left = static_cast<int32_t>(timeBar_->GetX() - w * 0.5);
  const auto width = static_cast<int32_t>(w * share);
  timeBar_->SetClipRect(left, timeBar_->GetY(), width, timeBar_->GetHeight());
}

void DialogQuestionTimeAttack::Update(int32_t elapsed) {
  DialogQuestion::Update(elapsed);
  UpdateTimeBar();
  if (timeBar_ == nullptr || QuestionTimeLimit <= 0 || result_ != -1) return;
  const double share = static_cast<double>(QuestionTimeLeft) / QuestionTimeLimit;
  if (share > kRunningOutShare) return;
  if (timeBar_->ModifierCount() == 0)
    timeBar_->AddModifier(new ModifierPulse(255, 128, kBlinkFade, kBlinkFade, 0, 0, 0), true);
  if (runningOut_ >= kTickInterval) {
    PlayDialogSound(kSoundSection, kRunningOutSound);
    runningOut_ %= kTickInterval;
  }
  runningOut_ += elapsed;
}

void DialogQuestionTimeAttack::Evaluate(int32_t result) {
  if (result == AnswerRight) {
    GameController* controller = GameController::Instance();
    GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
    const int32_t streak = player != nullptr ? player->GetStreak() : 0;
    score_ = GetSectionScore(QuestionTimeLimit, QuestionTimeLeft, streak + 1);
  }
  DialogQuestion::Evaluate(result);
  if (timeBar_ != nullptr) {
    timeBar_->ClearModifiers();
    timeBar_->SetAlpha(255);
  }
}
