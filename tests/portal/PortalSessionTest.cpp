/*
 * Checks host extraction from urls and the timing and notification rules of the portal object,
 * with no network. The fixture's clock starts at 5000 and moves when a test moves it, so elapsed
 * times are exact. The codebase host stays empty to keep exit reports from going out, and
 * notifications are gathered as name=value text.
 */
#include <gtest/gtest.h>

#include "portal/PortalServices.h"
#include "portal/UrlText.h"
#include "tests/portal/ClockForTest.h"

namespace {

TEST(UrlHostLower, TakesTheHostPartInSmallLetters) {
  struct Case {
    const char* url;
    const char* host;
  };
  for (const Case& c : {Case{"http://WWW.Example.COM/games/x.html", "www.example.com"},
                        Case{"HTTP://Host:8080", "host:8080"}, Case{"example.com/x", ""},
                        Case{"http://h?x=/y", "h"}, Case{"http://h#f/y", "h"},
                        Case{"http://\xC3\x89X/", "\xC3\x89x"}, Case{"a://b://c/d", "b:"}}) {
    EXPECT_EQ(UrlHostLower(c.url), c.host) << c.url;
  }
}

// The interval's reference time is reset before a portal exists, so one test's time cannot reach
// the next. Destroy runs while the clock and the list used by the portal are still there.
class PortalLink : public ::testing::Test {
 protected:
  void SetUp() override { PortalServices::ResetIntervalReferenceForTesting(); }
  void TearDown() override { PortalServices::Destroy(); }

  PortalServices* Make() {
    PortalParameters p;
    p.valueText = "http://portal/full";
    p.codebaseHost = "";  // no report goes out
    return PortalServices::Create(p, [this](const std::string& name, const std::string& value) {
      sent_.push_back(name + "=" + value);
    });
  }

  ClockForTest clock_{5000};
  std::vector<std::string> sent_;
};

// The first call notes 5000 even with the flag off, but the second leaves that reference alone, so
// enabling the flag finds 100 s elapsed. Each true result moves the reference to the current time,
// from which the next 30 s count.
TEST_F(PortalLink, IntervalElapsesOnlyWhenEnabledAndOncePerInterval) {
  PortalServices* portal = Make();
  portal->SetInterval(30);
  EXPECT_FALSE(portal->IntervalElapsed());  // takes the reference time
  clock_.Advance(100000);
  EXPECT_FALSE(portal->IntervalElapsed());  // flag off
  portal->SetIntervalEnabled(true);
  EXPECT_TRUE(portal->IntervalElapsed());
  clock_.Advance(30000);
  EXPECT_FALSE(portal->IntervalElapsed());  // exactly 30 s is not more than 30 s
  clock_.Advance(1);
  EXPECT_TRUE(portal->IntervalElapsed());
  clock_.Advance(29000);
  EXPECT_FALSE(portal->IntervalElapsed());
}

// INT32_MIN guards the change from seconds to milliseconds, where a product could overflow into a
// usable interval.
TEST_F(PortalLink, IntervalOfZeroOrLessIsOff) {
  PortalServices* portal = Make();
  portal->SetIntervalEnabled(true);
  for (int32_t seconds : {0, -1, INT32_MIN}) {
    portal->SetInterval(seconds);
    portal->IntervalElapsed();
    clock_.Advance(4000000);
    EXPECT_FALSE(portal->IntervalElapsed()) << seconds;
  }
}

TEST_F(PortalLink, NotificationsCarryTheValueText) {
  PortalServices* portal = Make();
  EXPECT_EQ(PortalServices::Instance(), portal);
  portal->SendHostNotification("goFulmor");
  portal->SendHostNotification("restartGame");
  EXPECT_EQ(sent_, (std::vector<std::string>{"goFulmor=http://portal/full",
                                             "restartGame=http://portal/full"}));
  PortalServices::Destroy();
  EXPECT_EQ(PortalServices::Instance(), nullptr);
}

// The total is 1500 + 500 ms. A second start must not restart the period, and the 7000 ms after
// the stop belong to no period.
TEST_F(PortalLink, PlayClockAddsEachPeriodOnce) {
  PortalSession& session = Make()->Session();
  session.StopPlayClock();  // not running: nothing
  session.StartPlayClock();
  clock_.Advance(1500);
  session.StartPlayClock();  // running already: the period goes on
  clock_.Advance(500);
  session.StopPlayClock();
  clock_.Advance(7000);
  session.StopPlayClock();
  EXPECT_EQ(session.PlayTotalMs(), 2000);
}

TEST_F(PortalLink, LoadSecondsCountToTheEndOfLoadingOrToNow) {
  PortalSession& session = Make()->Session();
  clock_.Advance(2999);
  EXPECT_EQ(session.LoadSeconds(), 2);
  clock_.Advance(1);
  session.RecordLoadEnd();
  clock_.Advance(60000);
  session.RecordLoadEnd();  // only the first counts
  EXPECT_EQ(session.LoadSeconds(), 3);
}

// Unsigned 32-bit subtraction carries the period over the wrap: 0x1000 ms before it and 0xC00
// after it make 0x1C00, or 7168 ms. The clock is set before Make because loading counts from the
// session's creation.
TEST_F(PortalLink, ClockWrapAroundKeepsPeriodsShort) {
  clock_.Set(0xFFFFF000u);
  PortalSession& session = Make()->Session();
  session.StartPlayClock();
  clock_.Set(0x00000C00u);  // 7 s later, after the wrap
  session.StopPlayClock();
  EXPECT_EQ(session.PlayTotalMs(), 0x1C00);
  session.RecordLoadEnd();
  EXPECT_EQ(session.LoadSeconds(), 7);
}

}  // namespace
