/*
 * Checks PlayerStatistics by feeding it made-up question records and property trees and reading
 * the results back. Answer builds one record and Record plays a whole run of them, while Profile
 * writes the statistics into a tree and Values flattens a node into text that can be compared.
 * Each test makes its own statistics, so none depends on another. The tests cover the ring of 1024
 * records, the counters per category and game mode, the runs of right and wrong answers, and
 * loading from trees with missing, stray or out-of-range values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <ctime>
#include <string>

#include "rules/PlayerStatistics.h"

namespace {

// A question record as the game's recorder makes it.
Ref<PropertyNode> Answer(int32_t category, int32_t result, int32_t question = 7) {
  Ref<PropertyNode> record(new PropertyNode("", "Question"));
  record->Add(new PropertyValue("rnd", 2));
  record->Add(new PropertyValue("pid", 73));
  record->Add(new PropertyValue("qid", question));
  record->Add(new PropertyValue("cid", category));
  record->Add(new PropertyValue("qrs", result));
  record->Add(new PropertyValue("qt", 4210));
  // Added as a typed value on purpose: the copy kept in the ring is expected to be untyped.
  record->Add(new PropertyValue("wwd", result == 0 ? "true" : "false", Typing::Typed));
  return record;
}

// Records a run written as letters: R right, W wrong, T time-out.
void Record(PlayerStatistics& statistics, const std::string& run, int32_t category = 0) {
  for (char c : run) {
    statistics.RecordQuestion(Answer(category, c == 'R' ? 0 : c == 'W' ? 1 : 2).get());
  }
}

// Lists the children in NameMapOrder as "name=value ", with "!" after a value that is not untyped.
// A typed copy therefore differs from an untyped one: "wwd=true! " against "wwd=true ".
std::string Values(PropertyNode* node) {
  std::string text;
  for (PropertyAbstract* child : node->NameMapOrder()) {
    text +=
        child->Name() + "=" + child->AsValue()->ToString() + (child->IsUntypedValue() ? "" : "!");
    text += " ";
  }
  return text;
}

// A profile node holding what the statistics write.
Ref<PropertyNode> Profile(PlayerStatistics& from) {
  Ref<PropertyNode> profile(new PropertyNode("", "OrbquizVintarPlayer"));
  from.Write(profile.get());
  return profile;
}

// Asks the system's date command for the weekday, 0 for Sunday to 6 for Saturday, so the expected
// value comes from outside the code under test. Gives -1 when the command cannot be run or its
// output is no number.
int CommandDayOfWeek() {
  std::FILE* pipe = popen("date +%w", "r");
  if (pipe == nullptr) return -1;
  int day = -1;
  if (std::fscanf(pipe, "%d", &day) != 1) day = -1;
  pclose(pipe);
  return day;
}

}  // namespace

TEST(PlayerStatistics, RecordsFillTheRingAndWrapAround) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  // Record i goes to slot (i - 1) % 1024, so number 1025 replaces number 1 in slot 0 while slot 1
  // still holds number 2.
  for (int i = 1; i <= 1025; ++i) statistics->RecordQuestion(Answer(i % 6, 1, i).get());
  EXPECT_EQ(statistics->GetRecordCount(), 1025);
  EXPECT_EQ(statistics->GetRecord(0)->GetInt("qid", 0), 1025);
  EXPECT_EQ(statistics->GetRecord(1)->GetInt("qid", 0), 2);
  EXPECT_EQ(statistics->GetRecord(1023)->GetInt("qid", 0), 1024);
  EXPECT_EQ(statistics->GetRecord(1024), DUMMY_NODE);
  EXPECT_EQ(statistics->GetRecord(-1), DUMMY_NODE);
  // i % 6 is 1 for 1, 7, ... 1021, which makes 171 answers. Number 1 is among them though its
  // record was overwritten: the counters do not shrink with the ring.
  EXPECT_EQ(statistics->GetAnswered(1), 171);
}

TEST(PlayerStatistics, RecordsCopyEveryValueUntypedAndAddTheDayOfTheWeek) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  // The weekday is read before and after the recording, so a midnight passing in between does not
  // fail the test.
  const int before = CommandDayOfWeek();
  Ref<PropertyNode> answer = Answer(2, 0);
  answer->Add(new PropertyValue("extra", "x", Typing::Untyped));
  statistics->RecordQuestion(answer.get());
  const int after = CommandDayOfWeek();
  PropertyNode* slot = statistics->GetRecord(0);
  const int day = slot->GetInt("dow", -1);
  EXPECT_TRUE(day == before || day == after) << day;
  // The weekday changes from day to day, so it is taken out before the rest is compared as fixed
  // text.
  slot->RemoveChild("dow");
  EXPECT_EQ(Values(slot), "rnd=2 pid=73 qid=7 cid=2 qrs=0 qt=4210 wwd=true extra=x ");
  EXPECT_EQ(slot->TypeName(), "Question");
  EXPECT_EQ(slot->Name(), "");
}

TEST(PlayerStatistics, CountersAndRunsFollowTheAnswers) {
  const struct {
    // right and wrong are the runs still open after the last letter, so at least one of them is 0.
    // A time-out lengthens the wrong run: in RTWR, T and W make a longest wrong run of 2, and the
    // last R ends it and opens a right run of 1.
    const char* run;
    int32_t correct, maxRight, maxWrong, right, wrong;
  } cases[] = {
      {"RRWRRR", 5, 3, 1, 3, 0}, {"RTWR", 2, 1, 2, 1, 0},  // a time-out is not right
      {"WWWT", 0, 0, 4, 0, 4},   {"RRRRW", 4, 4, 1, 0, 1}, {"", 0, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.run);
    Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
    Record(*statistics, c.run, 4);
    EXPECT_EQ(statistics->GetAnswered(4), static_cast<int32_t>(std::string(c.run).size()));
    EXPECT_EQ(statistics->GetCorrect(4), c.correct);
    EXPECT_EQ(statistics->GetMaxChainCorrect(), c.maxRight);
    EXPECT_EQ(statistics->GetMaxChainWrong(), c.maxWrong);
    EXPECT_EQ(statistics->CurrentRightChain(), c.right);
    EXPECT_EQ(statistics->CurrentWrongChain(), c.wrong);
    EXPECT_EQ(statistics->GetAnswered(3), 0);
  }
}

TEST(PlayerStatistics, ARecordWithoutAValidCategoryCountsForNoCategory) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  // -1 and 6 lie just outside the categories 0 to 5; the other two are the ends of the int32_t
  // range.
  for (int32_t category : {-1, 6, INT32_MAX, INT32_MIN}) {
    statistics->RecordQuestion(Answer(category, 0).get());
  }
  Ref<PropertyNode> noCategory = Answer(0, 0);
  // The answer was made for category 0 and then loses its category: a missing value must not be
  // counted as category 0.
  noCategory->RemoveChild("cid");
  statistics->RecordQuestion(noCategory.get());
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(statistics->GetAnswered(c), 0);
    EXPECT_EQ(statistics->GetCorrect(c), 0);
  }
  // The records themselves are kept, and the answers still make a run.
  EXPECT_EQ(statistics->GetRecordCount(), 5);
  EXPECT_EQ(statistics->GetMaxChainCorrect(), 5);
}

TEST(PlayerStatistics, AFreshProfileWritesEveryCounterAndAnEmptyRing) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  Ref<PropertyNode> profile = Profile(*statistics);
  PropertyNode* node = profile->GetNode("statistics");
  ASSERT_NE(node, DUMMY_NODE);
  EXPECT_EQ(node->TypeName(), "Statistics");
  const struct {
    const char* vector;
    int count;
    const char* item;
    const char* index;
    const char* counter;
  } lists[] = {{"questionAnswered", 6, "Question", "categoryId", "numAnswered"},
               {"questionCorrect", 6, "Question", "categoryId", "numCorrect"},
               {"gamesStarted", 3, "GameMode", "gameModeId", "numStarted"},
               {"gamesFinished", 3, "GameMode", "gameModeId", "numFinished"},
               {"gamesWon", 3, "GameMode", "gameModeId", "numWon"}};
  for (const auto& list : lists) {
    SCOPED_TRACE(list.vector);
    PropertyVector* vector = node->GetVector(list.vector);
    ASSERT_EQ(vector->Count(), list.count);
    for (int i = 0; i < list.count; ++i) {
      PropertyNode* item = vector->At(i)->AsNode();
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->TypeName(), list.item);
      // Each entry carries its own index beside a zero counter, both untyped. The last entry of
      // gamesWon, for example, reads "gameModeId=2 numWon=0 ".
      EXPECT_EQ(Values(item),
                std::string(list.index) + "=" + std::to_string(i) + " " + list.counter + "=0 ");
    }
  }
  // The fallback "?" tells a value that was never written from a written 0.
  EXPECT_EQ(node->GetString("maxChainCorrect", "?"), "0");
  EXPECT_EQ(node->GetString("maxChainWrong", "?"), "0");
  EXPECT_EQ(node->GetString("QIdx", "?"), "0");
  PropertyVector* ring = node->GetVector("qdb");
  // The ring is written in full even when nothing was recorded, so an element's position is its
  // slot number.
  ASSERT_EQ(ring->Count(), 1024);
  for (const auto& slot : ring->Children()) {
    EXPECT_EQ(slot->TypeName(), "Question");
    EXPECT_TRUE(slot->AsNode()->NameMapOrder().empty());
  }
}

TEST(PlayerStatistics, WrittenStatisticsLoadBackTheSame) {
  Ref<PlayerStatistics> saved(new PlayerStatistics(nullptr));
  Record(*saved, "RRWRRRTW", 1);
  Record(*saved, "RRRRRRRR", 5);
  // i % 3 gives right, wrong, time-out in turn. With the 16 records before and the two after, 1118
  // are recorded, more than the ring holds, so the save happens after a wrap and the next free
  // slot is 1118 - 1024 = 94.
  for (int i = 0; i < 1100; ++i) saved->RecordQuestion(Answer(i % 6, i % 3, i).get());
  Record(*saved, "WW", 2);
  saved->CountGameStarted(1);
  saved->CountGameStarted(1);
  saved->CountGameStarted(2);
  Ref<PropertyNode> profile = Profile(*saved);

  Ref<PlayerStatistics> loaded(new PlayerStatistics(nullptr));
  loaded->Load(profile.get());
  EXPECT_EQ(loaded->GetRecordCount(), saved->GetRecordCount());
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(loaded->GetAnswered(c), saved->GetAnswered(c)) << c;
    EXPECT_EQ(loaded->GetCorrect(c), saved->GetCorrect(c)) << c;
  }
  for (int m = 0; m < 3; ++m) EXPECT_EQ(loaded->GetStarted(m), saved->GetStarted(m)) << m;
  EXPECT_EQ(loaded->GetStarted(1), 2);
  EXPECT_EQ(loaded->GetMaxChainCorrect(), 9);  // eight, and the first of the loop
  EXPECT_EQ(loaded->GetMaxChainCorrect(), saved->GetMaxChainCorrect());
  EXPECT_EQ(loaded->GetMaxChainWrong(), saved->GetMaxChainWrong());
  EXPECT_EQ(loaded->CurrentWrongChain(), 3);  // the last of the loop, and two
  // With 1118 records no slot is empty, so this compares 1024 real records.
  for (int slot = 0; slot < 1024; ++slot) {
    ASSERT_EQ(Values(loaded->GetRecord(slot)), Values(saved->GetRecord(slot))) << slot;
  }
  // The next record goes where it would have gone before the save.
  saved->RecordQuestion(Answer(0, 0, 99999).get());
  loaded->RecordQuestion(Answer(0, 0, 99999).get());
  // Both counts are now 1119, so the newest record sits in slot 1118 % 1024 = 94.
  const int32_t last = (saved->GetRecordCount() - 1) % 1024;
  EXPECT_EQ(loaded->GetRecord(last)->GetInt("qid", 0), 99999);
  EXPECT_EQ(Values(loaded->GetRecord(last)), Values(saved->GetRecord(last)));
}

TEST(PlayerStatistics, AProfileWithoutStatisticsChangesNothing) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  Record(*statistics, "RRW", 3);
  Ref<PropertyNode> profile(new PropertyNode("", "OrbquizVintarPlayer"));
  // Neither a node without a statistics child nor null may reset what is there: RRW keeps its 3
  // records and its longest right run of 2.
  statistics->Load(profile.get());
  statistics->Load(nullptr);
  EXPECT_EQ(statistics->GetRecordCount(), 3);
  EXPECT_EQ(statistics->GetAnswered(3), 3);
  EXPECT_EQ(statistics->GetMaxChainCorrect(), 2);
}

// Counter entries come from a file anyone with access may have changed: an index with
// no counter to go to must not write past the counters.
TEST(PlayerStatistics, EntriesOutOfRangeInAFileAreIgnored) {
  Ref<PropertyNode> profile(new PropertyNode("", "OrbquizVintarPlayer"));
  Ref<PropertyNode> node(new PropertyNode("statistics", "Statistics"));
  profile->Add(node.get());
  // Adds one counter list to the statistics node. A null id leaves the index value out, and each
  // list ends with a plain value where a node is expected. The items have the type Question in the
  // game mode lists too, and their valid entries are still expected to load.
  auto list = [&](const char* name, const char* index, const char* counter,
                  std::vector<std::pair<const char*, const char*>> items) {
    Ref<PropertyVector> vector(new PropertyVector(name));
    for (const auto& [id, count] : items) {
      Ref<PropertyNode> item(new PropertyNode("", "Question"));
      if (id != nullptr) item->Add(new PropertyValue(index, id, Typing::Untyped));
      item->Add(new PropertyValue(counter, count, Typing::Untyped));
      vector->Add(item.get());
    }
    vector->Add(new PropertyValue("", "stray", Typing::Untyped));
    node->Add(vector.get());
  };
  // Only the entries for 5 and 2 name a category. The others lie below or above the range, do not
  // fit an int32_t, or have no index, which must not be taken for 0.
  list("questionAnswered", "categoryId", "numAnswered",
       {{"-1", "5"},
        {"6", "5"},
        {"2147483647", "5"},
        {"99999999999", "5"},
        {nullptr, "5"},
        {"5", "2147483647"},
        {"2", "8"}});
  list("questionCorrect", "categoryId", "numCorrect", {{"-2147483648", "1"}, {"2", "3"}});
  list("gamesStarted", "gameModeId", "numStarted", {{"3", "1"}, {"-1", "1"}, {"1", "4"}});
  list("gamesFinished", "gameModeId", "numFinished", {{"2", "6"}, {"7", "1"}});
  list("gamesWon", "gameModeId", "numWon", {{"0", "2"}, {"300", "1"}});
  node->Add(new PropertyValue("QIdx", "-5", Typing::Untyped));
  Ref<PropertyVector> ring(new PropertyVector("qdb"));
  ring->Add(Answer(1, 0, 11).get());
  ring->Add(new PropertyValue("", "not a record", Typing::Typed));
  ring->Add(Answer(1, 0, 13).get());
  node->Add(ring.get());

  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  statistics->Load(profile.get());
  // Category 0 staying at 0 shows that the entry without an index was skipped, and category 5
  // takes the largest count unchanged.
  const int32_t answered[6] = {0, 0, 8, 0, 0, INT32_MAX};
  for (int c = 0; c < 6; ++c) EXPECT_EQ(statistics->GetAnswered(c), answered[c]) << c;
  EXPECT_EQ(statistics->GetCorrect(2), 3);
  EXPECT_EQ(statistics->GetCorrect(0), 0);
  EXPECT_EQ(statistics->GetStarted(1), 4);
  EXPECT_EQ(statistics->GetStarted(0) + statistics->GetStarted(2), 0);
  EXPECT_EQ(statistics->GetFinished(2), 6);
  EXPECT_EQ(statistics->GetWon(0), 2);
  // A negative count is ignored: the records loaded give it. A stray element keeps
  // its slot, so the records stay where they were saved.
  EXPECT_EQ(statistics->GetRecordCount(), 3);
  EXPECT_EQ(statistics->GetRecord(0)->GetInt("qid", 0), 11);
  EXPECT_TRUE(statistics->GetRecord(1)->NameMapOrder().empty());
  EXPECT_EQ(statistics->GetRecord(2)->GetInt("qid", 0), 13);

  // A counter loaded at the top of its range stays there.
  statistics->RecordQuestion(Answer(5, 0).get());
  EXPECT_EQ(statistics->GetAnswered(5), INT32_MAX);
  // questionCorrect had no entry for category 5, so this counter goes from 0 to 1 while the
  // answered one is stuck at its limit.
  EXPECT_EQ(statistics->GetCorrect(5), 1);
}

TEST(PlayerStatistics, RecordCountsFromAFileNeverIndexOutsideTheRing) {
  const struct {
    const char* count;
    int32_t expected;
    // The slot the next record must land in, which is the loaded count modulo 1024: 5000 - 4 *
    // 1024 = 904, and 2147483647 leaves 1023. Negative counts load as 0, and one too large for an
    // int32_t loads as 2147483647.
    int32_t nextSlot;
  } cases[] = {
      {"5000", 5000, 5000 % 1024}, {"2147483647", 2147483647, 1023},  {"-1", 0, 0},
      {"-2147483648", 0, 0},       {"99999999999", 2147483647, 1023},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.count);
    Ref<PropertyNode> profile(new PropertyNode("", "OrbquizVintarPlayer"));
    Ref<PropertyNode> node(new PropertyNode("statistics", "Statistics"));
    node->Add(new PropertyValue("QIdx", c.count, Typing::Untyped));
    profile->Add(node.get());
    Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
    statistics->Load(profile.get());
    EXPECT_EQ(statistics->GetRecordCount(), c.expected);
    statistics->RecordQuestion(Answer(0, 0, 42).get());
    EXPECT_EQ(statistics->GetRecord(c.nextSlot)->GetInt("qid", 0), 42);
    // Only a positive count is asked for, because one more than 2147483647 does not fit an
    // int32_t.
    EXPECT_GE(statistics->GetRecordCount(), 1);
    // The slots before the first real record are empty: they are no right answers.
    EXPECT_EQ(statistics->CurrentRightChain(), 1);
    EXPECT_EQ(statistics->GetMaxChainCorrect(), 1);
    statistics->RecordQuestion(Answer(0, 0, 43).get());
    // After slot 1023 the next record must go to slot 0. A count that merely stopped at 2147483647
    // would pick slot 1023 again and overwrite record 42.
    EXPECT_EQ(statistics->GetRecord((c.nextSlot + 1) % 1024)->GetInt("qid", 0), 43);
    EXPECT_EQ(statistics->CurrentRightChain(), 2);
  }
}

TEST(PlayerStatistics, OnlyKnownGameModesCountAStartedGame) {
  Ref<PlayerStatistics> statistics(new PlayerStatistics(nullptr));
  // Modes 0 to 2 have counters. Mode 1 is given twice, and -1, 3 and INT32_MAX must leave the
  // counters alone.
  for (int32_t mode : {-1, 0, 1, 1, 2, 3, INT32_MAX}) statistics->CountGameStarted(mode);
  EXPECT_EQ(statistics->GetStarted(0), 1);
  EXPECT_EQ(statistics->GetStarted(1), 2);
  EXPECT_EQ(statistics->GetStarted(2), 1);
  // Asking for a mode without a counter answers 0.
  EXPECT_EQ(statistics->GetStarted(3), 0);
  // Starting a game counts neither as finishing nor as winning it.
  EXPECT_EQ(statistics->GetFinished(1), 0);
  EXPECT_EQ(statistics->GetWon(1), 0);
}
