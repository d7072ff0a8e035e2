#pragma once
// The time-attack set-up: the player picks normal or hard, the dialog fades out and
// then builds the one-player game from the current profile, hands it to the game
// controller and lets the board build itself up, after which the game screen starts
// play. A game is built only while nothing pauses it: a pause dialog or a hint opened
// over the set-up would swallow the game's first events, so the start waits on the
// game screen until the pause is over.

#include <cstdint>

#include "game/dialogs/DialogOrbquiz.h"

// -1 until a button was pressed, then 0 (normal) or 1 (hard).
extern int32_t ChosenDifficulty;

class DialogGameSetupTimeAttack : public DialogOrbquiz {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kNormalButton = "BUTTON_NORMAL";
  static constexpr const char* kHardButton = "BUTTON_HARD";

  explicit DialogGameSetupTimeAttack(PropertyNode* node);
  ~DialogGameSetupTimeAttack() override;

  // Factory creator registered as "DialogGameSetupTimeAttack".
  static Object* Create(PropertyNode* node);

  // Binds the buttons on the first showing (the components exist from then on) and
  // fades in.
  void OnShow() override;

  static void OnNormal(void* dialog, Object* button);
  static void OnHard(void* dialog, Object* button);
  // The end of the fade-out: closes the dialog and starts the game.
  static void StartTimeAttackGame(void* dialog, Dialog* self);
  // Builds the rules, the turn and the current profile's player, starts them on the
  // controller and the board's build-up; false without a controller or a profile.
  static bool BuildTimeAttackGame(int32_t difficulty);

  Object* GetNormalButton() const { return normalButton_; }
  Object* GetHardButton() const { return hardButton_; }

 private:
  static void Choose(void* dialog, int32_t difficulty);

  GameNode* normalButton_ = nullptr;
  GameNode* hardButton_ = nullptr;
  bool bound_ = false;
};
