/*
 * Runs a portal session against a local http server and decodes what the server received. Each
 * test builds its session through PortalServices, moves the fixture's clock by hand, and calls the
 * session's recording methods before ReportExit or SubmitScore. The exit report goes straight from
 * the session to the server, while the score page arrives as a notification that the test itself
 * fetches in the host's place. Times inside a report come from the set clock; how long a call
 * blocks is measured with the real one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>

#include "portal/GameInfoReport.h"
#include "portal/HttpDownload.h"
#include "portal/PortalServices.h"
#include "tests/portal/ClockForTest.h"
#include "tests/portal/PortalTestSupport.h"
#include "tests/portal/ReportDecoder.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

// Gives access by name but loses the order, and of two pairs with the same name the first stays.
// Order is therefore checked on the pairs themselves. A field that is absent reads as empty text
// and fails its comparison.
std::map<std::string, std::string> AsMap(const QueryPairs& pairs) {
  return std::map<std::string, std::string>(pairs.begin(), pairs.end());
}

// The portal is a single shared object whose callback writes to this fixture. TearDown destroys it
// while the clock, the list and the server still exist.
class PortalReportThreaded : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(server_.Port(), 0) << "the test server did not start"; }
  void TearDown() override { PortalServices::Destroy(); }

  // The visit ID holds a space and an ampersand so that wrong escaping would split or alter the
  // field. The exit report uses codebaseHost and the score page uses the host of documentBase;
  // here both lead to the test server.
  PortalParameters Parameters() const {
    PortalParameters p;
    p.gameId = "quiz-3";
    p.visitId = "V 1&x";
    p.skinnedGameId = "S9";
    p.gameSetId = "G7";
    p.documentBase = "http://" + server_.HostPort() + "/games/index.html";
    p.codebaseHost = server_.HostPort();
    p.valueText = "http://portal/full";
    return p;
  }

  // The reference points into the shared portal, so it must not be used after Destroy or after
  // another call of Make.
  PortalSession& Make(const PortalParameters& p) {
    return PortalServices::Create(p,
                                  [this](const std::string& name, const std::string& value) {
                                    notifications_.emplace_back(name, value);
                                  })
        ->Session();
  }

  // The requests the server has seen on the path.
  std::vector<RecordedRequest> RequestsTo(const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const RecordedRequest& r : server_.Requests()) {
      // Including the question mark in the prefix keeps out longer paths that merely begin with
      // the same text.
      if (r.path.rfind(path + "?", 0) == 0) found.push_back(r);
    }
    return found;
  }

  LocalHttpServer server_;
  TempDir workingFolder_;
  ClockForTest clock_{1000};
  std::vector<std::pair<std::string, std::string>> notifications_;
};

// The clock starts at 1000, so loading ends after 5 s at 6000 and play runs from there to 16000.
// Two begun games make one restart, since the first is not counted as one. SubmitScore takes the
// score first and the level second, the reverse of ShowScorePage.
TEST_F(PortalReportThreaded, ServerReceivesTheSessionFieldByField) {
  // The reply file never lands in the current folder.
  ScopedCurrentFolder folder(workingFolder_.Path());
  PortalSession& session = Make(Parameters());
  clock_.Set(6000);
  session.RecordLoadEnd();  // loaded after 5 s
  session.OnGameBegun();
  session.StartPlayClock();
  clock_.Set(16000);
  session.SubmitScore(120, 3);
  session.CountGamePlayed();
  session.StopPlayClock();  // 10 s of play
  session.OnGameBegun();
  session.SetSoundMuted(true);
  clock_.Set(30000);
  session.ReportExit();

  // The requests are read without waiting, so ReportExit has to hold its caller until the exchange
  // is over. The reply file checked further down depends on the same rule.
  const auto requests = RequestsTo("/servlet/DataGathering");
  ASSERT_EQ(requests.size(), 1u);
  const DecodedQuery decoded = DecodeReport(CipherDataOf(requests[0].path));
  ASSERT_TRUE(decoded.ok) << decoded.query;
  EXPECT_EQ(decoded.key, DrawKeyNumber(30000));
  const std::vector<std::string> order = {
      "visitID",     "skinnedGameID", "gameSetID", "sound",    "highestLevel", "highestScore",
      "gamesPlayed", "restarts",      "playTime",  "loadTime", "idleTime",     "crc32"};
  ASSERT_EQ(decoded.pairs.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) EXPECT_EQ(decoded.pairs[i].first, order[i]);
  auto fields = AsMap(decoded.pairs);
  EXPECT_EQ(fields["visitID"], "V 1&x");
  EXPECT_EQ(fields["skinnedGameID"], "S9");
  EXPECT_EQ(fields["gameSetID"], "G7");
  EXPECT_EQ(fields["sound"], "False");
  EXPECT_EQ(fields["highestLevel"], "3");
  EXPECT_EQ(fields["highestScore"], "120");
  EXPECT_EQ(fields["gamesPlayed"], "1");
  EXPECT_EQ(fields["restarts"], "1");
  EXPECT_EQ(fields["playTime"], "10");
  EXPECT_EQ(fields["loadTime"], "5");
  EXPECT_EQ(fields["idleTime"], "14");  // 30 s - 6 s loaded - 10 s played
  EXPECT_EQ(requests[0].headers.at("User-Agent"), "Mozilla/4.0 (compatible; olvex)");

  EXPECT_TRUE(std::filesystem::exists(GameInfoReport::ReplyFilePath()));
  EXPECT_EQ(FileText(GameInfoReport::ReplyFilePath()), "ok");
  EXPECT_FALSE(std::filesystem::exists(workingFolder_.File("test")));

  session.ReportExit();  // sent once per session
  EXPECT_EQ(RequestsTo("/servlet/DataGathering").size(), 1u);
}

// Without RecordLoadEnd the load time runs up to the exit: 8500 - 1000 is 7500 ms, cut down to 7
// whole seconds. None of that time may appear as idle time.
TEST_F(PortalReportThreaded, GameReleasedWhileLoadingReportsOnlyTheLoadTime) {
  PortalSession& session = Make(Parameters());
  clock_.Set(8500);
  session.ReportExit();
  const auto requests = RequestsTo("/servlet/DataGathering");
  ASSERT_EQ(requests.size(), 1u);
  const DecodedQuery decoded = DecodeReport(CipherDataOf(requests[0].path));
  ASSERT_TRUE(decoded.ok) << decoded.query;
  auto fields = AsMap(decoded.pairs);
  EXPECT_EQ(fields["loadTime"], "7");
  EXPECT_EQ(fields["playTime"], "0");
  EXPECT_EQ(fields["idleTime"], "0");
  EXPECT_EQ(fields["sound"], "True");
  EXPECT_EQ(fields["gamesPlayed"], "0");
  EXPECT_EQ(fields["restarts"], "0");
}

// SubmitScore just notifies the host and sends nothing to the server itself. Decoding takes the
// visit ID in its raw form, as in the parameters, not url-escaped.
TEST_F(PortalReportThreaded, ScorePageFetchedByTheHostCarriesTheScore) {
  PortalSession& session = Make(Parameters());
  session.SubmitScore(4321, 0);
  ASSERT_EQ(notifications_.size(), 1u);
  EXPECT_EQ(notifications_[0].first, "localShowDocument");
  // What the host does with the notification: it fetches the page.
  TempDir folder;
  HttpDownload host;
  host.Start(notifications_[0].second, folder.File("page"), 0, false);
  ASSERT_TRUE(WaitForDownload(host));
  EXPECT_TRUE(host.Done()) << host.Error();
  const auto requests = RequestsTo("/servlet/GameInfo");
  ASSERT_EQ(requests.size(), 1u);
  const DecodedQuery decoded = DecodeScorePage(CipherDataOf(requests[0].path), "V 1&x");
  ASSERT_TRUE(decoded.ok) << decoded.query;
  ASSERT_EQ(decoded.pairs.size(), 4u);
  EXPECT_EQ(decoded.pairs[0], (std::pair<std::string, std::string>("0", "quiz-3")));
  EXPECT_EQ(decoded.pairs[1], (std::pair<std::string, std::string>("1", "4321")));
  EXPECT_EQ(MaskedTextValue(decoded.pairs[2].second), 4321);
}

// The set clock stands still here, so giving up must depend on real time. Two cases must hold for
// at least 750 ms, a little under the 800 passed as the first limit, and all three must end within
// 3 s. The trickling server shows that arriving bytes do not keep the release waiting without end.
TEST_F(PortalReportThreaded, DeadOrSlowPortalHoldsTheReleaseBriefly) {
  struct Case {
    const char* name;
    std::string host;
    bool heldUntilGivenUp;
  };
  // Nothing listens on the port of a server that has gone.
  std::string gone;
  {
    LocalHttpServer closed;
    gone = closed.HostPort();
  }
  for (const Case& c :
       {Case{"never answers", server_.HostPort() + "/x?silent=1&", true},
        Case{"answers a byte at a time", server_.HostPort() + "/x?trickle=1&", true},
        Case{"is down", gone, false}}) {
    SCOPED_TRACE(c.name);
    PortalParameters p = Parameters();
    // The report's path follows the host text, so the query picks the behaviour.
    p.codebaseHost = c.host.substr(0, c.host.find('/'));
    // With "/x?silent=1&" as the report path, the trailing ampersand lets the report's own query
    // follow as further parameters. The host without a slash keeps the normal path.
    p.reportPath = c.host.find('/') == std::string::npos ? "/servlet/DataGathering"
                                                         : c.host.substr(c.host.find('/'));
    PortalSession& session = Make(p);
    session.Report().SetReportLimits(800, 2000, 10000);
    const auto start = std::chrono::steady_clock::now();
    session.ReportExit();
    const auto held = std::chrono::steady_clock::now() - start;
    EXPECT_LT(held, std::chrono::seconds(3));
    if (c.heldUntilGivenUp) {
      EXPECT_GE(held, std::chrono::milliseconds(750));
    }
  }
}

// Either condition alone stops the report. The 500 ms bound shows that an empty host is turned
// down at once and not after a connection time-out.
TEST_F(PortalReportThreaded, NoReportWithoutDataGatheringOrWithoutAHost) {
  PortalParameters off = Parameters();
  off.dataGatheringEnabled = false;
  Make(off).ReportExit();
  PortalParameters hostless = Parameters();
  hostless.codebaseHost = "";
  const auto start = std::chrono::steady_clock::now();
  Make(hostless).ReportExit();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  EXPECT_TRUE(server_.Requests().empty());
}

}  // namespace
