#pragma once
// The question dialogs over the screen fixture: a time-attack game of one player on the
// game's own board, a current profile, the global random generator, definitions of the
// time-attack question box whose children are plain sprites, buttons and labels of
// fixed sizes, and a record of the answers the player is handed (player event 38).

#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/DialogQuestionTimeAttack.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerListener.h"
#include "rules/Question.h"
#include "tests/game/GameScreenFixtures.h"

class BitmapFont;
class GamePlayer;
class UIWedge;

// "38 <kind> <score>" for each answer result.
class AnswerRecord : public PlayerListener {
 public:
  AnswerRecord();
  ~AnswerRecord() override;
  void OnAnswerResult(PlayerEvent* event) override;
  std::vector<std::string> lines;
};

class QuestionDialogTest : public GameScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A time-attack game of the difficulty, its one player on `space`.
  void StartGame(int32_t difficulty = 0, int32_t space = 73);
  // A question of the category with the answers, the right one first.
  static Ref<Question> MakeQuestion(int32_t category, const std::vector<std::u16string>& answers,
                                    const std::u16string& text = u"Which one?");
  // The box fetched from the scene, the question made current, the box shown.
  DialogQuestionTimeAttack* Open(Question* question,
                                 const std::string& name = "DIALOG_QUESTION_TIMEATTACK");
  // Frames until the answers are live (at most `ms`); false when they never are.
  bool RunUntilAnswering(int32_t ms = 5000);
  // Frames until the box has left the scene's table (at most `ms`).
  bool RunUntilClosed(const std::string& name = "DIALOG_QUESTION_TIMEATTACK", int32_t ms = 20000);
  // A click on the screen position's button.
  void Click(int position);
  GamePlayer* Player() const;
  // A game screen (not current) whose wedge of the category is shown in the current
  // scene, as over a question that can win it.
  UIWedge* ShowWedge(int32_t category);
  // The "default" section of the build's media.dat, with the game's fonts.
  bool LoadGameFonts();
  static BitmapFont* GameFont(int32_t size, const char* kind);

  Scene* scene = nullptr;
  DialogQuestionTimeAttack* dialog = nullptr;
  OrbquizVintarPlayer* profile = nullptr;
  std::unique_ptr<AnswerRecord> answers;

 private:
  bool fontsLoaded_ = false;
};

extern const char kQuestionDefinitions[];
