/*
 * Builds the two messages that leave the game: the usage report, fetched as a web address with a
 * bounded wait, and the score page, whose address is handed to the host's notification. Both join
 * their values into a query with a checksum, encode it under a freshly drawn key number and carry
 * it as hex in "cipherdata", but each has its own encoding and place for the key. ShowScorePage
 * also records the highest score and level, which SendGameInfo reports later.
 */
#include "portal/GameInfoReport.h"

#include <chrono>

#include "core/crypto/Crc32.h"
#include "core/crypto/Random.h"
#include "core/crypto/Scramble.h"
#include "core/crypto/StreamCipher.h"
#include "core/storage/Folders.h"
#include "os/kernel32/Sleep.h"
#include "os/winmm/Timer.h"
#include "portal/HttpDownload.h"
#include "portal/UrlText.h"

namespace {

// The report is sent while the host waits for the game to go: a few seconds at most.
constexpr uint32_t kReportWaitMs = 5000;
// Connecting and receiving may together take 6000 ms, so the overall wait of 5000 can still be
// what ends a report.
constexpr uint32_t kReportConnectMs = 3000;
constexpr uint32_t kReportReceiveMs = 3000;
constexpr uint32_t kPollMs = 5;
// A draw of 0 comes once in 127 tries; this many in a row do not happen.
constexpr int kMaxKeyDraws = 1000;

TextBuffer ToTextBuffer(const std::string& text) {
  TextBuffer buffer;
  for (char c : text) buffer.AppendChar(c);
  return buffer;
}

std::string KeyByte(int32_t keyNumber) { return std::string(1, static_cast<char>(keyNumber)); }

}  // namespace

// The checksum covers the query as it stands before its own pair is added.
std::string AppendQueryCrc(const std::string& query) {
  Crc32 crc;
  crc.Update(reinterpret_cast<const uint8_t*>(query.data()), static_cast<int32_t>(query.size()));
  return query + "&crc32=" + UIntToText(crc.Value());
}

std::string BuildCheckedQuery(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string query;
  for (const auto& [key, value] : pairs) {
    // A pair with an empty side is left out whole: a=1, b without a value and c=2 give "a=1&c=2"
    // before the checksum. The separator depends on the text so far, so a skipped first pair
    // leaves no leading "&".
    if (key.empty() || value.empty()) continue;
    if (!query.empty()) query += '&';
    query += UrlEncode(key) + "=" + UrlEncode(value);
  }
  return AppendQueryCrc(query);
}

int32_t DrawKeyNumber(uint32_t time) {
  CipherRandom generator(time, 0);
  for (int i = 0; i < kMaxKeyDraws; ++i) {
    // A remainder of 0 is drawn again: 254 leaves 0 and is refused, 130 leaves 3 and is taken. If
    // every draw fails, the 1 below still gives a key other than 0.
    const auto key = static_cast<int32_t>(KeyNumberOffset(generator.Next(32)) % 127);
    if (key != 0) return key;
  }
  return 1;
}

// The score page uses the host of the document the game is shown in, the report the codebase host;
// the two may differ.
GameInfoReport::GameInfoReport(const PortalParameters& p, HostNotification notify)
    : scoresEnabled_(p.scoresEnabled),
      pageHost_(UrlHostLower(p.documentBase)),
      reportHost_(p.codebaseHost),
      gameId_(p.gameId),
      visitId_(p.visitId),
      skinnedGameId_(p.skinnedGameId),
      gameSetId_(p.gameSetId),
      notify_(std::move(notify)),
      reportPath_(p.reportPath),
      pagePath_(p.scorePath),
      waitMs_(kReportWaitMs),
      connectMs_(kReportConnectMs),
      receiveMs_(kReportReceiveMs) {}

void GameInfoReport::SendGameInfo(bool soundMuted, int32_t gamesPlayed, int32_t restarts,
                                  int32_t loadSeconds, int32_t playSeconds, int32_t idleSeconds) {
  // Keys and values are matched by position, so a new entry must go to the same place in both
  // lists. Play time comes before load time here, the reverse of the parameters.
  keys_ = {"visitID",     "skinnedGameID", "gameSetID", "sound",    "highestLevel", "highestScore",
           "gamesPlayed", "restarts",      "playTime",  "loadTime", "idleTime"};
  values_ = {visitId_,
             skinnedGameId_,
             gameSetId_,
             soundMuted ? "False" : "True",
             IntToText(highestLevel_),
             IntToText(highestScore_),
             IntToText(gamesPlayed),
             IntToText(restarts),
             IntToText(playSeconds),
             IntToText(loadSeconds),
             IntToText(idleSeconds)};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (size_t i = 0; i < keys_.size(); ++i) pairs.emplace_back(keys_[i], values_[i]);
  const std::string query = BuildCheckedQuery(pairs);
  const int32_t key = DrawKeyNumber(timeGetTime());
  // The key's byte goes in front, unscrambled, and the hex encoding then covers both parts.
  const TextBuffer payload =
      ConcatTextBuffers(ToTextBuffer(KeyByte(key)), ScrambleText(key, ToTextBuffer(query)));
  const std::string url =
      "http://" + reportHost_ + reportPath_ + "?cipherdata=" + UrlEncode(HexEncode(payload).Str());
  HttpDownload download;
  download.SetTimeouts(connectMs_, receiveMs_);
  download.Start(url, ReplyFilePath(), 0, false);
  // Measured on the steady clock: the game's own clock may stand still in tests.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
  while (download.Busy() && std::chrono::steady_clock::now() < giveUp) Sleep(kPollMs);
  // Reached when the download has finished or the time is up; in the second case this ends it, so
  // the host is not held any longer.
  download.Cancel();
  keys_.clear();
  values_.clear();
}

void GameInfoReport::ShowScorePage(const MaskedInt& level, const MaskedInt& score) {
  // The maxima are raised before the test below, so the report has them even when score pages are
  // switched off.
  highestScore_ = std::max(highestScore_, score.Get());
  highestLevel_ = std::max(highestLevel_, level.Get());
  if (!scoresEnabled_) return;
  const std::string query =
      AppendQueryCrc("0=" + UrlEncode(gameId_) + "&1=" + UrlEncode(IntToText(score.Get())) +
                     "&2=" + UrlEncode(score.ToString()));
  const int32_t key = DrawKeyNumber(timeGetTime());
  StreamCipher cipher;
  const TextBuffer enciphered =
      cipher.EncipherWithCrc(ToTextBuffer(query), key, ToTextBuffer(visitId_));
  // Here the key's byte comes last and is hex-encoded on its own, unlike in the report, where it
  // comes first.
  const std::string payload =
      HexEncode(enciphered).Str() + HexEncode(ToTextBuffer(KeyByte(key))).Str();
  ShowDocument(pageHost_, pagePath_ + "?cipherdata=" + UrlEncode(payload));
}

void GameInfoReport::ShowDocument(const std::string& host, const std::string& pathAndQuery) {
  // Without a notification the call does nothing.
  if (notify_) notify_("localShowDocument", "http://" + host + pathAndQuery);
}

// The new limits apply from the next SendGameInfo, which reads them when it starts its download.
void GameInfoReport::SetReportLimits(uint32_t waitMs, uint32_t connectMs, uint32_t receiveMs) {
  waitMs_ = waitMs;
  connectMs_ = connectMs;
  receiveMs_ = receiveMs;
}

std::string GameInfoReport::ReplyFilePath() { return GetGameTempDir() + "/test"; }
