#pragma once
// The level end of a one-player game: a banner rises, a shout flashes with its
// highlight (the fantastic pictures while the player still had lives, the too-bad ones
// once they were used up), then the score, the answered questions, the right answers
// and their percentage count up one after another with a tick, each value popping when
// its count is done; the player's token fades in and, last, the continue button, after
// which continuing is allowed. Showing it counts the game as played and submits the
// score to the portal, once per showing, before any animation has run.
//
// The whole presentation is queued when the dialog is shown: modifiers on its parts,
// the four tickers (suspended until their turn) and their finished call-backs. A part
// the definition lacks is left out; the chain still reaches the continue button.

#include <array>
#include <cstdint>

#include "core/object/Ref.h"
#include "game/dialogs/DialogLevelEnd.h"

class GameNode;
class LabelTicker;
class Sprite;

class DialogLevelEndTimeAttack : public DialogLevelEnd {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kScoreTicker = "SCORETICKER";
  static constexpr const char* kStatTicker = "STATTICKER";
  static constexpr const char* kSoundSection = "sounds";
  static constexpr const char* kWonSound = "SOUND_GAME_WON";
  static constexpr const char* kLostSound = "SOUND_GAME_GAMEOVER";
  static constexpr const char* kTickSound = "SOUND_GAME_SCORE";
  static constexpr int32_t kBannerX = 250;
  static constexpr int32_t kBannerStartY = 500;
  static constexpr int32_t kBannerEndY = 175;
  static constexpr int32_t kRiseMs = 300;
  static constexpr int32_t kLabelFadeMs = 300;
  static constexpr int32_t kHighlightHoldMs = 350;
  static constexpr int32_t kHighlightFadeMs = 750;
  static constexpr int32_t kGlowPulseMs = 300;
  static constexpr int32_t kGlowLowAlpha = 128;
  static constexpr int32_t kContinueWaitMs = 500;
  static constexpr int32_t kContinueFadeMs = 300;

  // The four counts, in the order they run.
  enum Count : int32_t { kScore = 0, kAnswered = 1, kRight = 2, kPercentage = 3, kCounts = 4 };

  explicit DialogLevelEndTimeAttack(PropertyNode* node);
  ~DialogLevelEndTimeAttack() override;

  // Factory creator registered as "DialogLevelEndTimeAttack".
  static Object* Create(PropertyNode* node);

  // Queues the presentation, see the class comment.
  void OnShow() override;
  // The tick while a count runs: at once on its first frame, then once per interval.
  void Update(int32_t elapsed) override;

  // Modifier call-backs (data: the dialog): a value has faded in and its count starts.
  static void StartScoreCount(void* dialog, GameNode* target);
  static void StartAnsweredCount(void* dialog, GameNode* target);
  static void StartRightCount(void* dialog, GameNode* target);
  static void StartPercentageCount(void* dialog, GameNode* target);
  // Ticker call-backs (context: the dialog): a count arrived.
  static void OnScoreCounted(void* dialog, Object* ticker);
  static void OnAnsweredCounted(void* dialog, Object* ticker);
  static void OnRightCounted(void* dialog, Object* ticker);
  static void OnPercentageCounted(void* dialog, Object* ticker);

  Sprite* GetLabel(int32_t count) const;
  Sprite* GetValue(int32_t count) const;
  LabelTicker* GetTicker(int32_t count) const;
  Sprite* GetShout() const { return shout_; }
  Sprite* GetShoutHighlight() const { return shoutHighlight_; }
  Sprite* GetBanner() const { return banner_; }
  Sprite* GetBannerGlow() const { return bannerGlow_; }
  GameNode* GetTimeline() const { return timeline_.get(); }
  // Whether the player of the result still had lives when it was last shown.
  bool IsWin() const { return win_; }

 private:
  void MakeTickers();
  void QueueBanner();
  void QueueShout();
  void QueueValues();
  void QueueContinue();
  void SetTargets(const GamePlayer* player);
  void SubmitResult(const GamePlayer* player) const;
  bool IsCounting() const;
  // Resumes the ticker of `count`, or goes on at once when there is nothing to count.
  void StartCount(int32_t count);
  // The count arrived: the next pair (or the continue button) runs, the value pops.
  void FinishCount(int32_t count);

  Sprite* shout_ = nullptr;
  Sprite* shoutHighlight_ = nullptr;
  Sprite* banner_ = nullptr;
  Sprite* bannerGlow_ = nullptr;
  std::array<Sprite*, kCounts> labels_{};
  std::array<Sprite*, kCounts> values_{};
  std::array<Ref<LabelTicker>, kCounts> tickers_;
  Ref<GameNode> timeline_;
  int32_t soundAccumulator_ = 0;
  bool win_ = false;
};
