#pragma once
// A player's panel on the game screen: the token picture in the player's colour with the
// wedges held, a highlight while it is the player's turn, the lives left in time attack
// and one or two lines of statistics (the score in time attack, the answered count and
// the share of right answers in solitaire). It follows the player's turn and answers
// through the bus; the game screen shows and hides it. New scores and percentages count
// up on a ticker that shows nothing itself: the panel writes each counting value into its
// own statistics line.

#include <array>
#include <cstdint>

#include "core/object/Ref.h"
#include "core/text/Text.h"
#include "platform/graphics/BitmapFont.h"
#include "rules/PlayerListener.h"
#include "ui/ModifierCallback.h"
#include "ui/Sprite.h"

class GamePlayer;
class Label;
class LabelTicker;

class UIPlayer : public Sprite, public PlayerListener {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int32_t kLifePictures = 5;

  explicit UIPlayer(GamePlayer* player);
  ~UIPlayer() override;

  void Show(bool animate, void* context, ModifierCallback::Function callback);
  void Hide(bool animate, void* context, ModifierCallback::Function callback);
  void RefreshStatus();
  // The short panel of a game of three or four players: the statistics beside the token
  // instead of below it, framed by a shorter highlight.
  void SetCompact(bool compact);
  // Counts the statistics line toward the score or the share of right answers the player
  // has reached.
  void UpdateScore();
  // Keeps the statistics line on the ticker's value while it counts.
  void Update(int32_t elapsed) override;
  // The ticker's finished call-back; `context` is the panel.
  static void OnTickerFinished(void* context, Object* ticker);

  void ShowScore(int32_t value);
  void ShowAnswered(int32_t count);
  void ShowPercentage(int32_t percent);

  void OnTurnStart(PlayerEvent* event) override;
  void OnTurnEnd(PlayerEvent* event) override;
  void OnAnswerResult(PlayerEvent* event) override;
  void HighlightOn();
  void HighlightOff();

  // 100 x right / answered, in whole percent rounded down; 0 without answers.
  static int32_t Percentage(int32_t right, int32_t answered);

  GamePlayer* GetPlayer() const { return player_.get(); }
  Sprite* GetHighlight() const { return highlight_; }
  Sprite* GetToken() const { return token_; }
  Sprite* GetWedge(int32_t category) const { return wedges_[static_cast<size_t>(category)]; }
  Sprite* GetLife(int32_t index) const { return lives_[static_cast<size_t>(index)]; }
  Label* GetStatLine1() const { return stat1_; }
  Label* GetStatLine2() const { return stat2_; }
  LabelTicker* GetTicker() const { return ticker_; }

 private:
  // The running game's mode; -1 without one.
  static int32_t Mode();
  int32_t Answered() const;
  int32_t PlayerPercentage() const;
  // Whether the mode counts anything: the score in time attack, the share of right
  // answers in solitaire.
  static bool Counts(int32_t mode);
  // The number the mode counts toward.
  int32_t Counted(int32_t mode) const;
  // Shows `value` on the line the mode counts on.
  void ShowCounted(int32_t mode, int32_t value);
  bool HasTheTurn() const;
  void PopInLives();
  void LoseLife(int32_t index);
  template <class T>
  T* Build(const char* definition);

  Ref<GamePlayer> player_;
  Sprite* highlight_ = nullptr;
  Sprite* token_ = nullptr;
  std::array<Sprite*, 6> wedges_{};
  std::array<Sprite*, kLifePictures> lives_{};
  Label* stat1_ = nullptr;
  Label* stat2_ = nullptr;
  LabelTicker* ticker_ = nullptr;
  // The lives the panel shows, so that every life the rules take is taken here too.
  int32_t livesShown_ = 0;
  bool compact_ = false;
  // Each statistics line's place, width and font in the tall panel.
  struct TallLine {
    int32_t x = 0;
    int32_t width = 0;
    Ref<BitmapFont> font;
  };
  std::array<TallLine, 2> tallLines_;
};
