#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/properties/PropertyValue.h"
#include "tests/ui/UiFixtures.h"
#include "ui/Label.h"
#include "ui/LabelTicker.h"

namespace {

// A ticker whose label is made by the factory; the text table's separator is "'".
class LabelTickerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectFactory::Instance()->Register("Label", &Label::Create);
    GlobalVariables::Create();
    Ref<PropertyValue> separator(new PropertyValue("TEXT_DECIMAL_SEPARATOR", u"'"));
    GlobalVariables::StoreText(separator.get());
  }
  void TearDown() override {
    GlobalVariables::ReleaseInstance();
    ObjectFactory::ReleaseInstance();
  }

  static Ref<LabelTicker> MakeTicker(
      std::initializer_list<std::pair<const char*, const char*>> keys, bool withLabel = true) {
    NodeBuilder node("LabelTicker");
    for (const auto& [name, value] : keys) node.Set(name, value);
    if (withLabel) node.get()->Add(new PropertyNode("label", "Label"));
    Ref<LabelTicker> ticker(new LabelTicker(node.get()));
    ticker->finished.SetCallback(&OnFinished, &arrivals_);
    return ticker;
  }
  static std::string Shown(LabelTicker* ticker) {
    return WStringToString(ticker->GetLabel()->GetText());
  }
  static void OnFinished(void* context, Object*) { ++*static_cast<int*>(context); }

  static int arrivals_;
};

int LabelTickerTest::arrivals_ = 0;

}  // namespace

TEST_F(LabelTickerTest, FixedStepsOvershootIntoTheTarget) {
  arrivals_ = 0;
  Ref<LabelTicker> ticker = MakeTicker({{"type", "value"}, {"add", "10"}, {"interval", "100"}});
  ASSERT_NE(ticker->GetLabel(), nullptr);
  EXPECT_EQ(ticker->GetLabel()->GetParent(), ticker.get());
  ticker->SetTarget(25);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    ticker->Update(50);
    shown.push_back(Shown(ticker.get()));
    ticker->Update(50);
    shown.push_back(Shown(ticker.get()));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"", "10", "10", "20", "20", "25", "25", "25"}));
  EXPECT_EQ(arrivals_, 1);
}

TEST_F(LabelTickerTest, TenfoldStepsShrinkWithTheDistance) {
  Ref<LabelTicker> ticker = MakeTicker({{"type", "tenfold"}, {"interval", "10"}});
  ticker->SetTarget(12345);
  std::vector<double> values;
  while (ticker->GetValue() != 12345 && values.size() < 50) {
    ticker->Update(10);
    values.push_back(ticker->GetValue());
  }
  EXPECT_EQ(values, (std::vector<double>{10000, 11000, 12000, 12100, 12200, 12300, 12310, 12320,
                                         12330, 12340, 12341, 12342, 12343, 12344, 12345}));
  EXPECT_EQ(Shown(ticker.get()), "12'345");
}

TEST_F(LabelTickerTest, CountingDownSnapsWhenItPassesTheTarget) {
  Ref<LabelTicker> ticker =
      MakeTicker({{"type", "value"}, {"add", "7"}, {"interval", "10"}, {"value", "20"}});
  ticker->SetTarget(5);
  std::vector<double> values;
  for (int i = 0; i < 4; ++i) {
    ticker->Update(10);
    values.push_back(ticker->GetValue());
  }
  EXPECT_EQ(values, (std::vector<double>{13, 6, 5, 5}));
}

TEST_F(LabelTickerTest, TheTimeTypeArrivesInTheGivenTimeInEqualSteps) {
  Ref<LabelTicker> ticker = MakeTicker({{"type", "time"}, {"param", "2000"}, {"interval", "50"}});
  ticker->SetTarget(1000);
  int elapsed = 0;
  while (ticker->GetValue() != 1000 && elapsed < 5000) {
    ticker->Update(50);
    elapsed += 50;
    if (elapsed == 1000) {
      EXPECT_DOUBLE_EQ(ticker->GetValue(), 500);
    }
  }
  EXPECT_EQ(elapsed, 2000);
  // Without a duration the count arrives at the first step.
  Ref<LabelTicker> instant = MakeTicker({{"type", "time"}, {"param", "0"}, {"interval", "50"}});
  instant->SetTarget(70);
  instant->Update(50);
  EXPECT_EQ(instant->GetValue(), 70);
}

TEST_F(LabelTickerTest, WithoutAnIntervalEachUpdateIsOneStep) {
  Ref<LabelTicker> ticker = MakeTicker({{"type", "value"}, {"add", "4"}});
  ticker->SetTarget(10);
  ticker->Update(16);
  EXPECT_EQ(ticker->GetValue(), 4);
  EXPECT_EQ(Shown(ticker.get()), "4");
  ticker->Update(16);
  ticker->Update(16);
  EXPECT_EQ(ticker->GetValue(), 10);
}

TEST_F(LabelTickerTest, TheRelativeTypeNeverOvershoots) {
  Ref<LabelTicker> ticker = MakeTicker({{"param", "3000"}, {"interval", "100"}});
  ticker->SetTarget(100);
  ticker->Update(50);
  EXPECT_LE(ticker->GetValue(), 100);
  ticker->Update(100);
  EXPECT_EQ(ticker->GetValue(), 100);
  EXPECT_EQ(Shown(ticker.get()), "100");
}

TEST_F(LabelTickerTest, NumbersUseTheTextTableSeparatorAndKeepTheirSign) {
  struct Case {
    int32_t value;
    bool dot;
    const char* shown;
  };
  for (const Case& c :
       {Case{1234567, true, "<1'234'567>"}, Case{1234567, false, "<1234567>"},
        Case{-1234567, true, "<-1'234'567>"}, Case{-5, false, "<-5>"}, Case{999, true, "<999>"}}) {
    Ref<LabelTicker> ticker = MakeTicker({{"dot", c.dot ? "true" : "false"}});
    ticker->prefix = u"<";
    ticker->suffix = u">";
    ticker->SetValue(c.value);
    EXPECT_EQ(Shown(ticker.get()), c.shown);
  }
}

TEST_F(LabelTickerTest, APendingRefreshRewritesTheTextOnceAStepIsDue) {
  arrivals_ = 0;
  Ref<LabelTicker> ticker = MakeTicker({{"value", "42"}, {"target", "42"}, {"interval", "100"}});
  ticker->Update(50);
  EXPECT_EQ(Shown(ticker.get()), "");
  ticker->Update(50);
  EXPECT_EQ(Shown(ticker.get()), "42");
  EXPECT_EQ(arrivals_, 0);
  // A suspended ticker does not count.
  ticker->SetTarget(50);
  ticker->SetSuspended(true);
  ticker->Update(1000);
  EXPECT_EQ(ticker->GetValue(), 42);
}

TEST_F(LabelTickerTest, AnUnknownLabelClassLeavesNoLabel) {
  NodeBuilder node("LabelTicker");
  node.get()->Add(new PropertyNode("label", "NoSuchClass"));
  node.Set("interval", "10").Set("type", "value").Set("add", "5");
  Ref<LabelTicker> ticker(new LabelTicker(node.get()));
  EXPECT_EQ(ticker->GetLabel(), nullptr);
  ticker->SetTarget(3);
  ticker->Update(10);
  EXPECT_EQ(ticker->GetValue(), 3);
}

TEST_F(LabelTickerTest, AGivenLabelReplacesTheOwnOneWhichLeavesTheTree) {
  Ref<LabelTicker> ticker = MakeTicker({{"type", "value"}, {"add", "5"}});
  Ref<Label> own(ticker->GetLabel());
  ASSERT_TRUE(own);
  Ref<Label> given(new Label(nullptr));
  ticker->SetLabel(given.get());
  EXPECT_TRUE(own->IsFinished());
  EXPECT_EQ(ticker->GetLabel(), given.get());
  ticker->SetTarget(10);
  ticker->Update(16);
  EXPECT_EQ(WStringToString(given->GetText()), "5");
  EXPECT_EQ(WStringToString(own->GetText()), "");
}
