#include "portal/PortalSession.h"

#include <algorithm>

#include "os/winmm/Timer.h"

PortalSession::PortalSession(const PortalParameters& parameters, HostNotification notify)
    : scoresEnabled_(parameters.scoresEnabled),
      dataGatheringEnabled_(parameters.dataGatheringEnabled),
      report_(std::make_unique<GameInfoReport>(parameters, std::move(notify))) {
  startTime_ = timeGetTime();
}

void PortalSession::RecordLoadEnd() {
  if (loaded_) return;
  loadedTime_ = timeGetTime();
  loaded_ = true;
}

void PortalSession::OnGameBegun() {
  ++gamesBegun_;
  reportSent_ = false;
}

void PortalSession::CountGamePlayed() { ++gamesCounted_; }

void PortalSession::StartPlayClock() {
  if (!clockStopped_) return;
  clockSince_ = timeGetTime();
  clockStopped_ = false;
}

void PortalSession::StopPlayClock() {
  if (clockStopped_ || clockSince_ == 0) return;
  // Unsigned: the clock's wrap-around cancels out.
  playTotalMs_ += timeGetTime() - clockSince_;
  clockStopped_ = true;
  clockSince_ = 0;
}

int32_t PortalSession::LoadSeconds() const {
  const uint32_t end = loaded_ ? loadedTime_ : timeGetTime();
  return static_cast<int32_t>((end - startTime_) / 1000);
}

int32_t PortalSession::IdleSeconds() const {
  if (!loaded_) return 0;
  // Signed 64 bits: more play than time since loading (a clock started before the
  // end of loading) gives 0, not a huge number.
  const int64_t idleMs = static_cast<int64_t>(timeGetTime() - loadedTime_) - playTotalMs_;
  return static_cast<int32_t>(std::clamp<int64_t>(idleMs / 1000, 0, INT32_MAX));
}

void PortalSession::SubmitScore(int32_t score, int32_t level) {
  MaskedInt maskedScore;
  maskedScore.Set(score);
  MaskedInt maskedLevel;
  maskedLevel.Set(level);
  report_->ShowScorePage(maskedLevel, maskedScore);
}

void PortalSession::ReportExit() {
  StopPlayClock();
  if (!dataGatheringEnabled_ || reportSent_) return;
  reportSent_ = true;
  // A game counted twice (a web restart after a counted level end) must not make the
  // restarts negative.
  const int32_t restarts = std::max(0, gamesBegun_ - gamesCounted_);
  report_->SendGameInfo(soundMuted_, gamesCounted_, restarts, LoadSeconds(),
                        static_cast<int32_t>(std::min<int64_t>(playTotalMs_ / 1000, INT32_MAX)),
                        IdleSeconds());
}
