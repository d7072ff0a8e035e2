#pragma once
// The play session's bookkeeping: when loading ended, how long the player really
// played, how many games were begun and counted, whether the sound was off. It owns
// the report record through which it shows the score page after a game and sends the
// game-info report when the game is released.
//
// Runs on the game thread, except ReportExit, which the teardown calls on the host's
// thread once the game thread has stopped.

#include <cstdint>
#include <memory>

#include "portal/GameInfoReport.h"
#include "portal/PortalParameters.h"

class PortalSession {
 public:
  PortalSession(const PortalParameters& parameters, HostNotification notify);

  // Loading has finished; only the first call counts.
  void RecordLoadEnd();
  void OnGameBegun();
  void CountGamePlayed();
  void StartPlayClock();
  void StopPlayClock();
  void SetSoundMuted(bool muted) { soundMuted_ = muted; }
  // Whole seconds from the start to the end of loading, or to now while loading.
  int32_t LoadSeconds() const;
  // Raises the bests and shows the score page (which the report record holds back
  // while scores are disabled).
  void SubmitScore(int32_t score, int32_t level);
  // Stops the play clock and sends the game-info report once per session, unless data
  // gathering is disabled; returns when the report's transfer has ended.
  void ReportExit();

  GameInfoReport& Report() { return *report_; }
  bool ScoresEnabled() const { return scoresEnabled_; }
  int32_t GamesBegun() const { return gamesBegun_; }
  int32_t GamesCounted() const { return gamesCounted_; }
  int64_t PlayTotalMs() const { return playTotalMs_; }

 private:
  int32_t IdleSeconds() const;

  bool reportSent_ = false;
  bool soundMuted_ = false;
  int32_t gamesCounted_ = 0;
  int32_t gamesBegun_ = 0;
  uint32_t startTime_ = 0;
  uint32_t loadedTime_ = 0;
  bool loaded_ = false;
  uint32_t clockSince_ = 0;
  int64_t playTotalMs_ = 0;
  bool clockStopped_ = true;
  bool scoresEnabled_;
  bool dataGatheringEnabled_;
  std::unique_ptr<GameInfoReport> report_;
};
