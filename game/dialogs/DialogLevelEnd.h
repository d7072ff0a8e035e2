#pragma once
// The base of the level-end dialogs: it holds the game's ranking, composes up to four
// token pictures from each ranked player's colour and won wedges, and continues, once
// allowed, to the advertisement of the full edition (when the host shows adverts and
// has a download) or back to the title screen. A plain level end never allows
// continuing by itself: a derived dialog's presentation does, at its end.
//
// One click continues once: a press on the continue button is left to the button,
// whose release continues, so a click there never continues twice. Game thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "core/object/Ref.h"
#include "game/dialogs/DialogOrbquiz.h"

class Button;
class GamePlayer;
class Sprite;

// The share of right answers among all answers of the player, or -1 without answers.
float GetAnswerPercentage(const GamePlayer* player);
// The whole percentage of right answers, 0 to 100, computed in integers so that 7 of
// 10 gives 70; 0 without answers (or without a player).
int32_t GetAnswerPercent(const GamePlayer* player);

class DialogLevelEnd : public DialogOrbquiz {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kTokens = 4;
  static constexpr const char* kTokenPrefix = "TOKEN";
  static constexpr const char* kContinueButton = "BUTTON_CLICKTOCONTINUE";
  static constexpr const char* kSection = "scenegame";
  static constexpr const char* kTokenImage = "PLAYER_TOKEN_COLOR";
  static constexpr const char* kWedgeImage = "PLAYER_WEDGEFULL_COLOR";
  static constexpr const char* kContinueSound = "SOUND_BUTTON";
  // The wedges are laid over the token in this order; later ones cover earlier ones.
  static constexpr std::array<int32_t, 6> kWedgeOrder{4, 3, 2, 0, 1, 5};
  // The pop's pivot lies this far left of and above the sprite's centre.
  static constexpr int32_t kPopPivotOffset = 5;
  static constexpr int32_t kPopStepMs = 50;

  explicit DialogLevelEnd(PropertyNode* node);
  ~DialogLevelEnd() override;

  // Factory creator registered as "DialogLevelEnd".
  static Object* Create(PropertyNode* node);

  // The base show steps, the fade-in and the fade of the music to silence.
  void OnShow() override;
  // Once continuing is allowed, a press anywhere but on the continue button continues;
  // the press is never consumed.
  bool OnLeftDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) override;

  // The players in ranking order, handed over by the game screen before the dialog is
  // shown; the dialog keeps them alive.
  void SetRanking(const std::vector<GamePlayer*>& ranking);
  const std::vector<Ref<GamePlayer>>& GetRanking() const { return ranking_; }

  // The token pictures of the ranked players, at most one per token child and one per
  // player of the running game.
  static void ComposeTokens(DialogLevelEnd* dialog);
  // A modifier call-back (data: the dialog): continuing is allowed from now on.
  static void EnableContinue(void* dialog, GameNode* target);
  // A short squash and stretch of the sprite about a point near its centre.
  static void PopSprite(Sprite* sprite);
  // The continue step (context: the dialog), the continue button's handler.
  static void Continue(void* dialog, Object* widget);

  bool IsContinueAllowed() const { return continueAllowed_; }
  Sprite* GetToken(int index) const;
  Button* GetContinueButton() const { return continueButton_; }

 private:
  // The picture of one ranked player; null without the base token picture.
  static Ref<Surface> ComposeToken(const GamePlayer* player);
  static void FadeMusicOut();

  std::array<Sprite*, kTokens> tokens_{};
  std::vector<Ref<GamePlayer>> ranking_;
  bool continueAllowed_ = false;
  Button* continueButton_ = nullptr;
};
