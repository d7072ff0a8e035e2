#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "rules/TuningConstants.h"

namespace {

class TuningConstantsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariables::Create();
    RegisterCoreClasses();
    tree_ = new PropertyNode("", "root");
  }
  void TearDown() override {
    tree_ = nullptr;
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
    LoadTuningConstants();  // back to zeros for the next test
  }

  void Define(const std::string& type, const std::string& name, const std::string& text) {
    tree_->Add(new PropertyValue(name, text, type));
  }
  void Store() { ObjectFactory::Instance()->CreateObjectsFromNode(tree_.get()); }

  // Every constant as the property files would give it: integers 1000 + their place in
  // the list, anchors with a fraction, the switch on.
  void DefineAll(const char* anchorType) {
    int place = 0;
#define DEFINE_CONSTANT(type, name)                                                        \
  if (std::is_same_v<type, float>) {                                                       \
    Define(anchorType, #name, std::to_string(place) + (anchorType[0] == 'F' ? ".5" : "")); \
  } else if (std::is_same_v<type, bool>) {                                                 \
    Define("Boolean", #name, "true");                                                      \
  } else {                                                                                 \
    Define("Integer", #name, std::to_string(1000 + place));                                \
  }                                                                                        \
  ++place;
    ORBQUIZ_TUNING_CONSTANTS(DEFINE_CONSTANT)
#undef DEFINE_CONSTANT
    Store();
  }

  Ref<PropertyNode> tree_;
};

}  // namespace

TEST_F(TuningConstantsTest, EveryConstantComesFromTheGlobalOfItsName) {
  DefineAll("Float");
  LoadTuningConstants();
  std::set<std::string> names;
  int place = 0;
#define CHECK_CONSTANT(type, name)                           \
  names.insert(#name);                                       \
  if (std::is_same_v<type, float>) {                         \
    EXPECT_EQ(TuningConstants::name, place + 0.5f) << #name; \
  } else if (std::is_same_v<type, bool>) {                   \
    EXPECT_EQ(TuningConstants::name, true) << #name;         \
  } else {                                                   \
    EXPECT_EQ(TuningConstants::name, 1000 + place) << #name; \
  }                                                          \
  ++place;
  ORBQUIZ_TUNING_CONSTANTS(CHECK_CONSTANT)
#undef CHECK_CONSTANT
  EXPECT_EQ(place, 69);
  EXPECT_EQ(names.size(), 69u);
  EXPECT_TRUE(TuningConstants::FADE_BACKGROUND_USED);
  EXPECT_EQ(TuningConstants::DIALOGQUESTION_TIMEATTACK_TIME_NORMAL,
            GlobalVariables::Integer("DIALOGQUESTION_TIMEATTACK_TIME_NORMAL"));
}

TEST_F(TuningConstantsTest, AnchorsWrittenAsIntegersReadAsWholeNumbers) {
  DefineAll("Integer");
  LoadTuningConstants();
  EXPECT_EQ(TuningConstants::BOARD_ANCHOR_X, 30.0f);
  EXPECT_EQ(TuningConstants::BOARD_ANCHOR_Y, 31.0f);
  EXPECT_EQ(TuningConstants::WEDGE_ANCHOR_X, 32.0f);
  EXPECT_EQ(TuningConstants::WEDGE_ANCHOR_Y, 33.0f);
}

TEST_F(TuningConstantsTest, MissingNamesReadAsZeroAndFalse) {
  DefineAll("Float");
  LoadTuningConstants();
  tree_ = new PropertyNode("", "root");
  GlobalVariables::ReleaseInstance();
  GlobalVariables::Create();
  // Entries of the wrong kind do not count either.
  Define("Integer", "FADE_BACKGROUND_USED", "1");
  Define("Boolean", "DIALOG_FADE_TIME", "true");
  Store();
  LoadTuningConstants();
#define CHECK_ZERO(type, name) EXPECT_EQ(TuningConstants::name, type{}) << #name;
  ORBQUIZ_TUNING_CONSTANTS(CHECK_ZERO)
#undef CHECK_ZERO
}
