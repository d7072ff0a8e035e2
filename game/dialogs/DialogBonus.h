#pragma once
// The bonus round, for a player who holds every wedge: an introduction that waits for
// the start button, then up to five questions in the one dialog, on categories drawn
// when it is made. Each answer counts for the player at once (no player event) and
// scores like a time-attack answer, the chain of right answers in the round
// multiplying the points. The first miss, or the fifth answer, closes the dialog, and
// its destruction under the name "DIALOG_BONUS" ends the game.
//
// The round never asks a question twice: when a category has no question left that the
// round has not asked (or none at all), the round ends with the questions it has
// asked. Game thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "core/object/Ref.h"
#include "game/dialogs/DialogQuestionTimeAttack.h"

class Button;
class GamePlayer;
class Question;
class Sprite;

class DialogBonus : public DialogQuestionTimeAttack {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kRoundQuestions = 5;
  static constexpr int32_t kHintFadeMs = 300;
  static constexpr int32_t kNumberFadeMs = 300;

  // Draws the round's categories from the shared generator and deals the first
  // question.
  explicit DialogBonus(PropertyNode* node);
  ~DialogBonus() override;

  // Factory creator registered as "DialogBonus".
  static Object* Create(PropertyNode* node);

  // The reveal, with the introduction left on screen; the round's chain starts at 1.
  void OnShow() override;
  // The reveal ends on the introduction.
  void PresentQuestion() override {}
  // The question's picture and number, then the question and its answers.
  void Layout() override;
  // Counts the answer; the next question in place, or the close.
  void AfterAnswer() override;
  // Everything one question's feedback changed, back to before the layout.
  void ResetForNextQuestion();

  // The start button's call-back (context: the dialog).
  static void OnStartClicked(void* context, Object* widget);
  // The introduction has faded (data: the dialog).
  static void OnHintGone(void* dialog, GameNode* target);

  const std::array<int32_t, kRoundQuestions>& GetCategories() const { return categories_; }
  int32_t GetQuestionNumber() const { return questionNumber_; }
  Sprite* GetNumberSprite() const { return numberSprite_; }
  Button* GetStartButton() const { return startButton_; }
  Sprite* GetBonusHint() const { return bonusHint_; }

 private:
  // The question of the round's next category, when it is one the round has not asked.
  Ref<Question> DrawNextQuestion() const;
  void Ask(Question* question);
  // The current profile's deck of the question's category moves on.
  static void AdvanceDeck();
  void RefreshPanel(GamePlayer* player) const;

  int32_t questionNumber_ = 0;
  std::array<int32_t, kRoundQuestions> categories_{};
  Sprite* numberSprite_ = nullptr;
  Button* startButton_ = nullptr;
  Sprite* bonusHint_ = nullptr;
  // The questions of this round so far.
  std::vector<Ref<Question>> asked_;
};
