#pragma once
// The question box of the game screen: the question's category picture flies in from
// the current player's space, the question and up to four answers appear in a random
// order, the question clock runs while the answers are live, one click (or the clock)
// decides, the feedback plays (right, wrong, time-out, with a missed wedge shaking away)
// and the picture flies back onto the space. When the box is destroyed it hands the
// result and the score to the current player of the rules, and the player's deck of
// that category moves on.
//
// The base is never made by name: the time-attack box and the bonus round derive from
// it. Every named child the definition must give is listed below; a missing one is a
// fault of the definitions. Game thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "core/object/Ref.h"
#include "core/text/Text.h"
#include "game/dialogs/DialogOrbquiz.h"
#include "rules/QuestionState.h"
#include "ui/ModifierCallback.h"

class Button;
class Label;
class LabelTicker;
class Sprite;

class DialogQuestion : public DialogOrbquiz {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kPositions = 4;
  static constexpr const char* kTickerDefinition = "SCORETICKER";
  static constexpr const char* kBonusDialog = "DIALOG_BONUS";
  static constexpr const char* kPictureSection = "dialogs";
  static constexpr const char* kSoundSection = "sounds";
  static constexpr const char* kChainText = "TEXT_QUESTION_CHAINBONUS";

  // How a missed wedge is shaken away: `done` (context, wedge) once it has gone; false
  // when it cannot shake that node, and the box closes at once. Null: a UIWedge shakes
  // and vanishes.
  using WedgeShaker = bool (*)(GameNode* wedge, void* context, ModifierCallback::Function done);
  static WedgeShaker shakeWedge;

  explicit DialogQuestion(PropertyNode* node);
  // Commits the answer (see Commit).
  ~DialogQuestion() override;

  bool IsQuestionDialog() const override { return true; }

  // The category picture, the dialog base's show steps (without its generic fade) and
  // the reveal.
  void OnShow() override;
  // The question clock and the time-out.
  void Update(int32_t elapsed) override;

  // The answer buttons' call-back (context: the box).
  static void OnAnswerClicked(void* context, Object* widget);
  // The buttons of the first n positions that are visible (n: the question's answers).
  void SetAnswersEnabled(bool enabled);
  // The answers are live and the clock runs.
  void StartAnswering();
  virtual void TickTime(int32_t elapsed);
  // 0 right, 1 wrong, 2 time-out: the feedback chains, then the close.
  virtual void Evaluate(int32_t result);
  // The end of the feedback: a missed wedge shakes away first, then the close.
  virtual void AfterAnswer();
  virtual void PresentQuestion();
  // The question, the category name and the answers, placed and faded in; the answers
  // go live after the last one.
  virtual void Layout();

  // The reveal from the player's space and the close back onto it.
  void PlayShowAnimation();
  static void OnShowAnimationDone(void* dialog, GameNode* target);
  void PlayHideAnimation();
  // The missed wedge has vanished (data: the slot of the box that waits for it, cleared
  // when that box is destroyed first).
  static void OnWedgeGone(void* waiting, GameNode* target);
  // The end of the close: the box leaves the scene.
  static void OnHidden(void* dialog, GameNode* target);
  static void OnAfterAnswer(void* dialog, GameNode* target);
  static void OnStartAnswering(void* dialog, GameNode* target);
  // The score floater shows the whole score (the end of the chain floater's run).
  static void ShowTotalScore(void* dialog, GameNode* target);

  // Hands the result to the current player once: event 7 for the bonus round instead,
  // nothing without a controller. An unanswered box only moves the deck on.
  void Commit();

  // The number of answers the box shows: the question's, at most four; 0 without one.
  static int AnswerCount();
  // The sound of a reveal: whether the question can win the wedge of its category.
  static bool CanWinWedge();

  int32_t GetResult() const { return result_; }
  int32_t GetScore() const { return score_; }
  int32_t GetHoldTime() const { return holdTime_; }
  int32_t GetRightPosition() const { return rightPosition_; }
  int32_t GetClickedPosition() const { return clickedPosition_; }
  const std::vector<int32_t>& GetAnswerOrder() const { return answerOrder_; }
  Button* GetAnswerButton(int position) const { return buttons_[static_cast<size_t>(position)]; }
  Label* GetAnswerLabel(int position) const { return labels_[static_cast<size_t>(position)]; }
  Label* GetQuestionLabel() const { return questionLabel_; }
  Label* GetCategoryLabel() const { return categoryLabel_; }
  Label* GetScoreFloater() const { return scoreFloater_; }
  Label* GetChainFloater() const { return chainFloater_; }
  LabelTicker* GetScoreTicker() const { return ticker_.get(); }
  Sprite* GetClickSprite() const { return clickSprite_; }
  Sprite* GetWrongSprite() const { return wrongSprite_; }
  Sprite* GetRightSprite() const { return rightSprite_; }
  Sprite* GetRightFloater() const { return rightFloater_; }
  Sprite* GetTimeOutFloater() const { return timeOutFloater_; }
  Sprite* GetBackgroundSprite() const { return background_; }
  Sprite* GetTimeBar() const { return timeBar_; }
  bool IsCommitted() const { return committed_; }

 protected:
  // The point, in the background's parent's frame, that puts the background's centre
  // on the current player's space; the background's own place without a board.
  void FlightStart(int32_t& x, int32_t& y) const;
  // The bonus round puts its components back where the definition has them.
  void RestoreDefinitionPlaces();
  // The chains of the evaluation.
  void PlaceFeedbackSprites();
  void PlayClickChain();
  void PlayWrongChain();
  void PlayTimeOutChain();
  void PlayRightChain();
  void PlayScoreFloater(int32_t base, int32_t streak);
  void PlayChainFloater(int32_t streak, int32_t x0, int32_t y0);
  void PlayClosingChain();
  // A floater pops up after the click and wrong sprites: shown, faded in, grown to 120 %
  // and back.
  void PopUp(Sprite* floater);
  // The question text fades out after the click and wrong sprites.
  void FadeQuestionOut();
  // Waits for the click and the wrong sprite.
  void WaitForClick(GameNode* node);
  // The wedge of the game screen when it is shown.
  static GameNode* VisibleWedge();

  int32_t rightPosition_ = -1;
  int32_t clickedPosition_ = -1;
  std::array<Button*, kPositions> buttons_{};
  std::array<Label*, kPositions> labels_{};
  Label* questionLabel_ = nullptr;
  Label* categoryLabel_ = nullptr;
  Label* scoreFloater_ = nullptr;
  Label* chainFloater_ = nullptr;
  Ref<LabelTicker> ticker_;
  Sprite* clickSprite_ = nullptr;
  Sprite* wrongSprite_ = nullptr;
  Sprite* rightSprite_ = nullptr;
  Sprite* rightFloater_ = nullptr;
  Sprite* timeOutFloater_ = nullptr;
  Sprite* background_ = nullptr;
  int32_t result_ = -1;
  int32_t score_ = 0;
  int32_t holdTime_ = 0;
  std::vector<int32_t> answerOrder_;
  Sprite* timeBar_ = nullptr;
  bool committed_ = false;

 private:
  // The box whose close waits for the missed wedge to vanish; the wedge outlives boxes.
  static DialogQuestion* waitingForWedge_;
};

// False for an unused answer slot: "." followed by a carriage return, or "." alone (the
// question reader drops the carriage return of the file's lines).
bool IsAnswerText(const WString& text);
