/*
 * Checks the text of the portal's requests without a network: url escaping, the key drawn from the
 * clock, the checked query and the score page address. The plain tests call the free functions
 * directly. The ScorePage tests give a report a callback that appends to a list, call
 * ShowScorePage and then examine the address that reached the list.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "portal/GameInfoReport.h"
#include "portal/UrlText.h"
#include "tests/portal/ClockForTest.h"
#include "tests/portal/ReportDecoder.h"

namespace {

struct Notification {
  std::string name;
  std::string value;
};

// A space becomes a plus; other bytes outside the kept set become a percent sign and two capital
// hex digits, so 0xE9 gives %E9. The NUL case passes its length because a plain literal would end
// at that byte.
TEST(GameInfoReport, UrlEncodeKeepsOnlyTheSafeBytes) {
  struct Case {
    std::string in;
    std::string out;
  };
  for (const Case& c :
       {Case{"a b", "a+b"}, Case{"~", "%7E"}, Case{"\xE9", "%E9"}, Case{"-_.*", "-_.*"},
        Case{"/", "%2F"}, Case{"&", "%26"}, Case{"Az09", "Az09"},
        Case{std::string("\0\x7F", 2), "%00%7F"}, Case{"%d%s", "%25d%25s"}, Case{"", ""}}) {
    EXPECT_EQ(UrlEncode(c.in), c.out) << c.in;
  }
}

// The key follows from the millisecond value alone, so a test that fixes the clock also fixes the
// key. The loop samples each seventh value below 2000 for the range 1 to 126.
TEST(GameInfoReport, KeyNumbersFollowTheGeneratorsDraws) {
  EXPECT_EQ(DrawKeyNumber(0), 95);
  EXPECT_EQ(DrawKeyNumber(1), 34);
  EXPECT_EQ(DrawKeyNumber(1000), 17);
  for (uint32_t t = 0; t < 2000; t += 7) {
    const int32_t key = DrawKeyNumber(t);
    EXPECT_GE(key, 1);
    EXPECT_LE(key, 126);
  }
}

// A pair is dropped with its separator when its value or its name is empty. The checksum covers
// the escaped text before "&crc32=" and is written in decimal.
TEST(GameInfoReport, QueryLeavesOutEmptyPairsAndCarriesTheCrcOfWhatPrecedesIt) {
  const std::string q0 =
      "sound=True&highestLevel=0&highestScore=0&gamesPlayed=0&restarts=0&playTime=0&loadTime=0&"
      "idleTime=0";
  const std::string query = BuildCheckedQuery({{"visitID", ""},
                                               {"skinnedGameID", ""},
                                               {"gameSetID", ""},
                                               {"sound", "True"},
                                               {"highestLevel", "0"},
                                               {"highestScore", "0"},
                                               {"gamesPlayed", "0"},
                                               {"restarts", "0"},
                                               {"playTime", "0"},
                                               {"loadTime", "0"},
                                               {"idleTime", "0"}});
  EXPECT_EQ(query, q0 + "&crc32=627866476");
  EXPECT_EQ(crc32(0, reinterpret_cast<const Bytef*>(q0.data()), q0.size()), 627866476u);
  EXPECT_EQ(BuildCheckedQuery({{"", "x"}, {"a b", "c&d"}}), AppendQueryCrc("a+b=c%26d"));
}

// The callback holds the fixture's address, so a report must not outlive the fixture. Reports made
// in the same test share one list.
class ScorePage : public ::testing::Test {
 protected:
  GameInfoReport Make(bool scoresEnabled, const std::string& documentBase) {
    PortalParameters p;
    p.scoresEnabled = scoresEnabled;
    p.documentBase = documentBase;
    p.gameId = "game 7";
    p.visitId = "V1";
    return GameInfoReport(p, [this](const std::string& name, const std::string& value) {
      notifications_.push_back({name, value});
    });
  }

  static MaskedInt Masked(int32_t value) {
    MaskedInt masked;
    masked.Set(value);
    return masked;
  }

  std::vector<Notification> notifications_;
};

// The address takes the page's host in small letters and drops the page's path. The score travels
// twice, plain in pair 1 and masked in pair 2, and both must read back as 120.
TEST_F(ScorePage, AsksTheHostForThePageWithTheEncipheredScore) {
  ClockForTest clock(1000);
  GameInfoReport report = Make(true, "HTTP://WWW.Example.COM/games/x.html");
  report.ShowScorePage(Masked(0), Masked(120));
  ASSERT_EQ(notifications_.size(), 1u);
  EXPECT_EQ(notifications_[0].name, "localShowDocument");
  const std::string prefix = "http://www.example.com/servlet/GameInfo?cipherdata=";
  ASSERT_EQ(notifications_[0].value.substr(0, prefix.size()), prefix);
  const DecodedQuery decoded = DecodeScorePage(CipherDataOf(notifications_[0].value), "V1");
  ASSERT_TRUE(decoded.ok) << decoded.query;
  EXPECT_EQ(decoded.key, 17);  // drawn at 1000 ms
  ASSERT_EQ(decoded.pairs.size(), 4u);
  EXPECT_EQ(decoded.pairs[0], (std::pair<std::string, std::string>("0", "game 7")));
  EXPECT_EQ(decoded.pairs[1], (std::pair<std::string, std::string>("1", "120")));
  EXPECT_EQ(decoded.pairs[2].first, "2");
  EXPECT_EQ(MaskedTextValue(decoded.pairs[2].second), 120);
  EXPECT_EQ(decoded.pairs[3].first, "crc32");
}

// A lower result, 1 and 80 after 2 and 120, leaves the bests alone but still asks for a page. With
// scores disabled the bests are still recorded and just the notification is held back.
TEST_F(ScorePage, BestsOnlyGrowAndDisabledScoresShowNoPage) {
  GameInfoReport report = Make(true, "http://h/x");
  report.ShowScorePage(Masked(2), Masked(120));
  report.ShowScorePage(Masked(1), Masked(80));
  EXPECT_EQ(report.HighestScore(), 120);
  EXPECT_EQ(report.HighestLevel(), 2);
  EXPECT_EQ(notifications_.size(), 2u);

  notifications_.clear();
  GameInfoReport silent = Make(false, "http://h/x");
  silent.ShowScorePage(Masked(3), Masked(50));
  EXPECT_EQ(silent.HighestScore(), 50);
  EXPECT_EQ(silent.HighestLevel(), 3);
  EXPECT_TRUE(notifications_.empty());
}

// A document base without "://" gives an empty host, hence the three slashes. The request still
// goes out, so the host program must cope with such an address.
TEST_F(ScorePage, EmptyPageHostStillAsksForThePage) {
  GameInfoReport report = Make(true, "no-scheme-here");
  report.ShowScorePage(Masked(0), Masked(5));
  ASSERT_EQ(notifications_.size(), 1u);
  EXPECT_EQ(notifications_[0].value.rfind("http:///servlet/GameInfo?cipherdata=", 0), 0u);
}

}  // namespace
