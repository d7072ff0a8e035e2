#include <gtest/gtest.h>

#include <string>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "rules/OrbquizVintarScoreSolitaire.h"
#include "rules/OrbquizVintarScoreTimeAttack.h"
#include "rules/RulesClasses.h"

namespace {

class ScoreEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreClasses();
    RegisterRulesClasses();
  }
  void TearDown() override { ObjectFactory::ReleaseInstance(); }

  // The entry written into a node and made again by the factory from it.
  template <class T>
  static Ref<T> Again(HighScoreEntry* entry, Ref<PropertyNode>& node) {
    node = new PropertyNode("", "");
    entry->Write(node.get());
    Ref<Object> created(ObjectFactory::Instance()->Create(node.get()));
    return Ref<T>(ObjectCast<T>(created.get()));
  }

  static std::string Names(PropertyNode* node) {
    std::string names;
    for (PropertyAbstract* child : node->NameMapOrder()) names += child->Name() + " ";
    return names;
  }
};

}  // namespace

TEST_F(ScoreEntryTest, TimeAttackEntriesRoundTripUnderTheirOwnType) {
  Ref<OrbquizVintarScoreTimeAttack> entry(new OrbquizVintarScoreTimeAttack("Ann", 1200));
  Ref<PropertyNode> node;
  Ref<OrbquizVintarScoreTimeAttack> again = Again<OrbquizVintarScoreTimeAttack>(entry.get(), node);
  EXPECT_EQ(node->TypeName(), "OrbquizVintarScoreTimeAttack");
  EXPECT_EQ(Names(node.get()), "scorevalue playername ");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->GetPlayerName(), "Ann");
  EXPECT_EQ(again->GetScore(), 1200);
  EXPECT_TRUE(IsKindOf<HighScoreEntry>(again.get()));
}

TEST_F(ScoreEntryTest, SolitaireEntriesKeepTheirPercentage) {
  const struct {
    float percentage;
    const char* text;
  } cases[] = {{50.0f, "50"}, {12.5f, "12.5"}, {0.0f, "0"}, {100.0f, "100"}, {33.25f, "33.25"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Ref<OrbquizVintarScoreSolitaire> entry(new OrbquizVintarScoreSolitaire("Bob", 7, c.percentage));
    Ref<PropertyNode> node;
    Ref<OrbquizVintarScoreSolitaire> again = Again<OrbquizVintarScoreSolitaire>(entry.get(), node);
    EXPECT_EQ(node->TypeName(), "OrbquizVintarScoreSolitaire");
    EXPECT_EQ(Names(node.get()), "scorevalue playername percentage ");
    EXPECT_EQ(node->GetString("percentage", ""), c.text);
    EXPECT_TRUE(node->GetValue("percentage")->IsUntypedValue());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->GetPercentage(), c.percentage);
    EXPECT_EQ(again->GetScore(), 7);
  }
  Ref<PropertyNode> bare(new PropertyNode("", "OrbquizVintarScoreSolitaire"));
  Ref<OrbquizVintarScoreSolitaire> blank(new OrbquizVintarScoreSolitaire(bare.get()));
  EXPECT_EQ(blank->GetPercentage(), 0.0f);
}

TEST_F(ScoreEntryTest, SolitaireEntriesOrderByScoreThenPercentage) {
  const struct {
    int32_t score;
    float percentage;
    int32_t otherScore;
    float otherPercentage;
    bool lessOrEqual;
  } cases[] = {
      {5, 90.0f, 6, 10.0f, true},  {6, 10.0f, 5, 90.0f, false}, {5, 40.0f, 5, 60.0f, true},
      {5, 60.0f, 5, 40.0f, false}, {5, 50.0f, 5, 50.0f, true},
  };
  for (const auto& c : cases) {
    Ref<OrbquizVintarScoreSolitaire> a(new OrbquizVintarScoreSolitaire("a", c.score, c.percentage));
    Ref<OrbquizVintarScoreSolitaire> b(
        new OrbquizVintarScoreSolitaire("b", c.otherScore, c.otherPercentage));
    EXPECT_EQ(a->LessOrEqual(b.get()), c.lessOrEqual)
        << c.score << "/" << c.percentage << " vs " << c.otherScore << "/" << c.otherPercentage;
  }
  // Against an entry without a percentage the score decides.
  Ref<OrbquizVintarScoreSolitaire> solitaire(new OrbquizVintarScoreSolitaire("a", 5, 99.0f));
  Ref<OrbquizVintarScoreTimeAttack> timed(new OrbquizVintarScoreTimeAttack("b", 5));
  EXPECT_TRUE(solitaire->LessOrEqual(timed.get()));
  EXPECT_TRUE(timed->LessOrEqual(solitaire.get()));
  EXPECT_FALSE(solitaire->LessOrEqual(nullptr));
}
