#pragma once
// The two ways the portal learns about a play session: the score page, which the host
// is asked to show after a game, and the game-info report, an HTTP GET sent when the
// game is released. Both carry a query of key and value pairs with its own CRC-32,
// enciphered under a key number drawn from the clock and written in hexadecimal into
// one "cipherdata" parameter.

#include <cstdint>
#include <string>
#include <vector>

#include "core/crypto/MaskedInt.h"
#include "portal/PortalParameters.h"

// The query of the pairs in order, a pair with an empty key or value left out, each
// written UrlEncode(key) "=" UrlEncode(value) with "&" between; then "&crc32=" and the
// CRC-32 of the text before it.
std::string BuildCheckedQuery(const std::vector<std::pair<std::string, std::string>>& pairs);
// "&crc32=" and the unsigned decimal CRC-32 of the query, appended to it.
std::string AppendQueryCrc(const std::string& query);
// A key number from 1 to 126 drawn from a generator seeded with the time.
int32_t DrawKeyNumber(uint32_t time);

class GameInfoReport {
 public:
  GameInfoReport(const PortalParameters& parameters, HostNotification notify);

  // Sends the report and returns when its transfer has ended or has been given up:
  // a portal that is down or never answers holds the caller for a short while only.
  void SendGameInfo(bool soundMuted, int32_t gamesPlayed, int32_t restarts, int32_t loadSeconds,
                    int32_t playSeconds, int32_t idleSeconds);
  // Raises the bests and, with scores enabled, asks the host to show the score page.
  void ShowScorePage(const MaskedInt& level, const MaskedInt& score);
  // Asks the host to show "http://" + host + path and query.
  void ShowDocument(const std::string& host, const std::string& pathAndQuery);

  int32_t HighestLevel() const { return highestLevel_; }
  int32_t HighestScore() const { return highestScore_; }

  // The longest the report may hold its caller (ms), and its request's connect and
  // receive time-outs.
  void SetReportLimits(uint32_t waitMs, uint32_t connectMs, uint32_t receiveMs);
  // Where the report's reply goes: "test" in the game's temporary folder.
  static std::string ReplyFilePath();

 private:
  bool scoresEnabled_;
  std::string pageHost_;
  std::string reportHost_;
  std::string gameId_;
  std::string visitId_;
  std::string skinnedGameId_;
  std::string gameSetId_;
  int32_t highestLevel_ = 0;
  int32_t highestScore_ = 0;
  HostNotification notify_;
  std::string reportPath_;
  std::string pagePath_;
  std::vector<std::string> keys_;
  std::vector<std::string> values_;
  uint32_t waitMs_;
  uint32_t connectMs_;
  uint32_t receiveMs_;
};
