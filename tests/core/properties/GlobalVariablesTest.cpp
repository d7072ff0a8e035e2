/*
 * Checks how typed definitions in a property tree reach the global variable tables, and what
 * lookups answer for absent names. Tests fill tree_, then Store passes it to the object factory,
 * where the type name of an entry decides its table; until then lookups do not see it. The tables
 * and the factory are shared instances, so the fixture sets them up and releases them around its
 * tests.
 */
#include <gtest/gtest.h>

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"

namespace {

class GlobalVariablesTest : public ::testing::Test {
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
  }

  void Define(const std::string& type, const std::string& name, const char* text) {
    PropertyValue* value = new PropertyValue(name, text, Typing::Untyped);
    value->SetTypeName(type);
    tree_->Add(value);
  }
  void Store() { ObjectFactory::Instance()->CreateObjectsFromNode(tree_.get()); }

  Ref<PropertyNode> tree_;
};

}  // namespace

TEST_F(GlobalVariablesTest, StoreHandlersFillTheirTables) {
  // The leading # marks hexadecimal, so 10 is read as 16.
  Define("Integer", "HEX", "#10");
  Define("Double", "HALF", "0.5");
  Define("Float", "QUARTER", "0.25");
  // The text 0 counts as true here, while the switches in the game settings read it as off.
  Define("Boolean", "ZERO_IS_TRUE", "0");
  Define("Boolean", "OFF", "false");
  Define("String", "GAME_KEY_PAUSE", "p");
  Define("Text", "TEXT_YOU_ROLLED", "You rolled");
  Store();
  EXPECT_EQ(GlobalVariables::Integer("HEX"), 16);
  EXPECT_EQ(GlobalVariables::Double("HALF"), 0.5);
  EXPECT_EQ(GlobalVariables::Float("QUARTER"), 0.25f);
  EXPECT_TRUE(GlobalVariables::Boolean("ZERO_IS_TRUE"));
  EXPECT_FALSE(GlobalVariables::Boolean("OFF"));
  EXPECT_EQ(GlobalVariables::String("GAME_KEY_PAUSE"), "p");
  EXPECT_EQ(GlobalVariables::Text("TEXT_YOU_ROLLED"), u"You rolled");
  // Store handlers create no objects.
  EXPECT_EQ(ObjectFactory::Instance()->ObjectCount(), 0u);
}

TEST_F(GlobalVariablesTest, NodesAndVectorsAreTheTreesOwnObjects) {
  PropertyNode* setup = new PropertyNode("setup", "Node");
  tree_->Add(setup);
  PropertyVector* positions = new PropertyVector("HUBPOSITIONS");
  tree_->Add(positions);
  Define("Node", "NOT_A_NODE", "text");
  Store();
  tree_->Clear();  // the tables keep them alive on their own
  EXPECT_EQ(GlobalVariables::Node("setup"), setup);
  EXPECT_EQ(GlobalVariables::Vector("HUBPOSITIONS"), positions);
  // The one reference left is the table's, so the plain pointer is good only until GlobalVariables
  // is released.
  EXPECT_EQ(setup->RefCount(), 1);
  // An entry of type Node that is not a node gives DUMMY_NODE and a missing name gives nullptr, so
  // the two can be told apart.
  EXPECT_EQ(GlobalVariables::Node("NOT_A_NODE"), DUMMY_NODE);
  EXPECT_EQ(GlobalVariables::Node("missing"), nullptr);
}

TEST_F(GlobalVariablesTest, MissingNamesReadAsZeroWithoutBeingAdded) {
  EXPECT_EQ(GlobalVariables::Integer("UNDEFINED"), 0);
  EXPECT_EQ(GlobalVariables::Text("UNDEFINED"), u"");
  EXPECT_EQ(GlobalVariables::Vector("UNDEFINED"), nullptr);
  // Lookups have to work without an instance too.
  GlobalVariables::ReleaseInstance();
  EXPECT_EQ(GlobalVariables::String("UNDEFINED"), "");
  // Created again so that TearDown has an instance to release.
  GlobalVariables::Create();
}

TEST_F(GlobalVariablesTest, LaterDefinitionsWin) {
  Define("Text", "TITLE", "first");
  Define("Text", "TITLE", "second");
  Store();
  EXPECT_EQ(GlobalVariables::Text("TITLE"), u"second");
}

// The game id and name caches are process-wide, so one test covers their whole life.
TEST(GlobalVariablesCache, GameNameIsEmptyBeforeStartUpAndFixedAfter) {
  // Earlier tests in the same process may have filled the caches.
  GlobalVariables::ResetGameCachesForTesting();
  // An empty answer is not kept: the same call gives Orbquiz once the name is stored.
  EXPECT_EQ(GlobalVariables::GetGameName(), "");
  GlobalVariables::Create();
  Ref<PropertyValue> name(new PropertyValue("GAME_NAME", "Orbquiz", Typing::Typed));
  Ref<PropertyValue> id(new PropertyValue("GAME_ID", "orbquiz-1", Typing::Typed));
  GlobalVariables::StoreString(name.get());
  GlobalVariables::StoreString(id.get());
  EXPECT_EQ(GlobalVariables::GetGameName(), "Orbquiz");
  EXPECT_EQ(GlobalVariables::GetGameId(), "orbquiz-1");
  Ref<PropertyValue> renamed(new PropertyValue("GAME_NAME", "Other", Typing::Typed));
  // This comes too late, since the first non-empty read above has fixed the name.
  GlobalVariables::StoreString(renamed.get());
  EXPECT_EQ(GlobalVariables::GetGameName(), "Orbquiz");
  GlobalVariables::ReleaseInstance();
  EXPECT_EQ(GlobalVariables::GetGameName(), "Orbquiz");
  // Without this, later tests in the process could still be given orbquiz-1 as their game id.
  GlobalVariables::ResetGameCachesForTesting();
}
