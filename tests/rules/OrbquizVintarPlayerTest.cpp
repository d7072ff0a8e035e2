/*
 * Checks how a player profile is built, read from property nodes, written back and carried through
 * the player list file. Small tests make a node by hand, let the object factory turn it into a
 * player and look at how missing, odd or out-of-range values come out. Two larger ones go through
 * PlayerStore: a full profile is saved, inspected as XML and loaded again, and a damaged list is
 * loaded beside a good profile. The fixture supplies a counting clock and a fake hint manager, so
 * seeds and hint resets can be predicted exactly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/crypto/Scramble.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/Folders.h"
#include "os/winmm/Timer.h"
#include "rules/HintManagerInterface.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/RulesClasses.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Reports whatever hint count a test sets and notes the ids it is asked to reset, in order, so a
// test can see when a profile calls the manager.
class FakeHintManager : public HintManagerInterface {
 public:
  int32_t GetHintCount() override { return count; }
  void ResetEventCount(int32_t hintId) override { resets.push_back(hintId); }

  int32_t count = 0;
  std::vector<int32_t> resets;
};

// Binary mode matters because scrambled bytes must not be changed on the way in. A file that
// cannot be opened gives an empty string.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Makes the parent folders first, as the game folder may not exist yet. The temporary stream
// closes at the end of its statement, so the bytes are written out before the function returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// The same call scrambles and unscrambles.
std::string Unscrambled(std::string bytes) {
  // The scrambling works in place, on this function's own copy; the caller's bytes stay as they
  // were.
  ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  return bytes;
}

// What a shell command printed, without the final line break.
std::string Output(const std::string& command) {
  std::string text = CommandOutput(command);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

class OrbquizVintarPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The order matters: the game name is stored and the cached folder dropped before
    // GetGameFolder() is asked for. Removing that folder keeps profiles of an earlier run out of
    // the test.
    GlobalVariables::Create();
    Ref<PropertyValue> name(new PropertyValue("GAME_NAME", "Orbquiz", Typing::Typed));
    GlobalVariables::StoreString(name.get());
    ResetFolderCacheForTesting();
    fs::remove_all(GetGameFolder());
    // The factory creates objects by type name, so the classes must be registered before a node
    // can be read as a profile.
    RegisterCoreClasses();
    RegisterRulesClasses();
    // Each reading is one higher than the last, so a seed tells which reading it came from.
    SetTimeSourceForTesting([this] { return clock_++; });
    RegisterHintManager(&hints_);
  }
  void TearDown() override {
    // The hint manager and the clock point into this fixture and must be unhooked before it is
    // destroyed. The game folder is removed while the global variables still exist, and these go
    // last.
    RegisterHintManager(nullptr);
    SetTimeSourceForTesting(nullptr);
    PlayerStore::ReleaseInstance();
    fs::remove_all(GetGameFolder());
    ResetFolderCacheForTesting();
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
  }

  // A profile read from a node that holds only the given values and lists.
  static Ref<OrbquizVintarPlayer> FromNode(PropertyNode* node) {
    // The node's type name picks the class to create. The first reference keeps the new object
    // alive until the result holds one of its own.
    Ref<Object> created(ObjectFactory::Instance()->Create(node));
    return Ref<OrbquizVintarPlayer>(ObjectCast<OrbquizVintarPlayer>(created.get()));
  }
  static Ref<PropertyNode> ProfileNode() {
    // The type name is what the factory looks up. Everything except the name is left out, so a
    // test adds just the values it is about.
    Ref<PropertyNode> node(new PropertyNode("", "OrbquizVintarPlayer"));
    node->Add(new PropertyValue("name", "Ann", Typing::Untyped));
    return node;
  }
  // A "questions" list of one element per text pair (seed, index); null leaves a key out.
  static void AddDecks(PropertyNode* node,
                       const std::vector<std::pair<const char*, const char*>>& decks) {
    // The position in the list is the category, so an element without keys still takes its place
    // and the ones after it keep theirs.
    Ref<PropertyVector> vector(new PropertyVector("questions"));
    for (const auto& [seed, index] : decks) {
      Ref<PropertyNode> deck(new PropertyNode("", "Category"));
      if (seed != nullptr) deck->Add(new PropertyValue("seed", seed, Typing::Untyped));
      if (index != nullptr) deck->Add(new PropertyValue("index", index, Typing::Untyped));
      vector->Add(deck.get());
    }
    node->Add(vector.get());
  }
  // A "preferredShowHints" list of (hintid, show) pairs; a null id leaves it out.
  static void AddHints(PropertyNode* node,
                       const std::vector<std::pair<const char*, const char*>>& hints) {
    Ref<PropertyVector> vector(new PropertyVector("preferredShowHints"));
    for (const auto& [id, show] : hints) {
      Ref<PropertyNode> hint(new PropertyNode("", "Hint"));
      if (id != nullptr) hint->Add(new PropertyValue("hintid", id, Typing::Untyped));
      hint->Add(new PropertyValue("show", show, Typing::Untyped));
      vector->Add(hint.get());
    }
    node->Add(vector.get());
  }

  // This is above the largest signed 32-bit value, 2147483647, so a reading taken as signed would
  // give the negative seed -294967296.
  uint32_t clock_ = 4000000000u;
  FakeHintManager hints_;
  TempDir dir_;
};

}  // namespace

TEST_F(OrbquizVintarPlayerTest, ANewProfileStartsWithTheDefaults) {
  Ref<OrbquizVintarPlayer> player(new OrbquizVintarPlayer("defaultPlayer"));
  EXPECT_EQ(player->GetName(), "defaultPlayer");
  EXPECT_TRUE(player->GetHints().empty());
  EXPECT_EQ(player->GetCustomPreferences().GetNumWedgesNeeded(), 6);
  EXPECT_FALSE(player->GetCustomPreferences().GetWedgeOnAnyQuestion());
  EXPECT_TRUE(player->GetCustomPreferences().GetExactHubRollRequired());
  // One clock reading per category, taken as an unsigned 32-bit value.
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(player->GetSeed(c), 4000000000LL + c);
    EXPECT_EQ(player->GetDeckPosition(c), 0);
  }
  // Colour 6 is also what a colour out of range falls back to when a profile is read.
  EXPECT_EQ(player->GetColor(), 6);
  ASSERT_NE(player->GetStatistics(), nullptr);
  EXPECT_EQ(player->GetStatistics()->GetOwner(), player.get());
  EXPECT_EQ(player->GetStatistics()->GetRecordCount(), 0);
  // Categories run from 0 to 5. Outside them a read gives 0 and a write is dropped, so these calls
  // must not touch memory beside the six entries.
  EXPECT_EQ(player->GetSeed(6), 0);
  player->SetDeckPosition(-1, 5);
  player->SetSeed(6, 5);
  EXPECT_EQ(player->GetDeckPosition(-1), 0);
}

// Seeds come from the millisecond clock and are mostly above 2^24, where a 32-bit float
// no longer holds every whole number.
TEST_F(OrbquizVintarPlayerTest, SeedsAreWrittenExactlyAndOldRoundedSeedsReadTheSame) {
  Ref<OrbquizVintarPlayer> player(new OrbquizVintarPlayer("Ann"));
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; it would come back as
  // 16777216. The two ends of the 64-bit range show that nothing narrower is used on the way.
  const int64_t seeds[6] = {123456789, 16777217, 4294967295LL, INT64_MAX, INT64_MIN, 0};
  for (int c = 0; c < 6; ++c) player->SetSeed(c, seeds[c]);
  // The node starts without a type name. FromNode() can make a player of it below because Write()
  // fills that in.
  Ref<PropertyNode> node(new PropertyNode("", ""));
  player->Write(node.get());
  PropertyVector* decks = node->GetVector("questions");
  ASSERT_EQ(decks->Count(), 6);
  EXPECT_EQ(decks->At(0)->AsNode()->GetString("seed", ""), "123456789");
  EXPECT_EQ(decks->At(3)->AsNode()->GetString("seed", ""), "9223372036854775807");
  Ref<OrbquizVintarPlayer> again = FromNode(node.get());
  ASSERT_TRUE(again);
  for (int c = 0; c < 6; ++c) EXPECT_EQ(again->GetSeed(c), seeds[c]) << c;

  // Leading blanks are skipped, fractions are cut off and exponents are understood. Text that is
  // not a number gives 0, and numbers beyond 64 bits stop at the nearest end of the range.
  const struct {
    const char* text;
    int64_t seed;
  } texts[] = {
      {"123456792", 123456792},      // 123456789 as the float rounding wrote it
      {"4294967296", 4294967296LL},  // 4294967295 likewise
      {"16777216", 16777216},
      {"3", 3},
      {"", 0},
      {"  42", 42},
      {"-7", -7},
      {"12.9", 12},
      {"1e3", 1000},
      {"abc", 0},
      {"99999999999999999999", INT64_MAX},
      {"-99999999999999999999", INT64_MIN},
      {"1e30", INT64_MAX},
      {"nan", 0},
  };
  for (const auto& t : texts) {
    SCOPED_TRACE(t.text);
    Ref<PropertyNode> stored = ProfileNode();
    AddDecks(stored.get(), {{t.text, "1"}});
    Ref<OrbquizVintarPlayer> read = FromNode(stored.get());
    EXPECT_EQ(read->GetSeed(0), t.seed);
  }
}

TEST_F(OrbquizVintarPlayerTest, DecksOutOfTheFileKeepTheirRange) {
  Ref<PropertyNode> node = ProfileNode();
  // A negative index becomes 0 while the seed beside it is kept. The third element has no keys,
  // and the list stops after four, so categories 2, 4 and 5 all read as 0: once a list is there,
  // the clock's seeds do not survive in the gaps.
  AddDecks(node.get(), {{"11", "4"}, {"12", "-3"}, {nullptr, nullptr}, {"14", "2147483647"}});
  Ref<OrbquizVintarPlayer> player = FromNode(node.get());
  const int64_t seeds[6] = {11, 12, 0, 14, 0, 0};
  const int32_t positions[6] = {4, 0, 0, INT32_MAX, 0, 0};
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(player->GetSeed(c), seeds[c]) << c;
    EXPECT_EQ(player->GetDeckPosition(c), positions[c]) << c;
  }

  // Without the list every category keeps the clock's seeds.
  Ref<OrbquizVintarPlayer> bare = FromNode(ProfileNode().get());
  // The player above has already used some clock readings, so the exact seed is not pinned here,
  // just that it came from the clock.
  EXPECT_GE(bare->GetSeed(5), 4000000000LL);
}

TEST_F(OrbquizVintarPlayerTest, ColorsAndPreferencesAreReadWhenValid) {
  const struct {
    const char* color;
    int32_t expected;
  } colors[] = {{"0", 0}, {"5", 5}, {"6", 6}, {"7", 6}, {"-1", 6}, {"2147483648", 6}, {"x", 0}};
  for (const auto& c : colors) {
    SCOPED_TRACE(c.color);
    Ref<PropertyNode> node = ProfileNode();
    node->Add(new PropertyValue("color", c.color, Typing::Untyped));
    EXPECT_EQ(FromNode(node.get())->GetColor(), c.expected);
  }
  Ref<PropertyNode> node = ProfileNode();
  node->Add(new PropertyValue("customPreferencesNumWedgesNeeded", "4", Typing::Untyped));
  node->Add(new PropertyValue("customPreferencesWedgeOnAnyQuestion", "true", Typing::Untyped));
  // The key is spelt this way in stored profiles. With another spelling the value would not be
  // found and the default, true, would stay.
  node->Add(new PropertyValue("customPreferencesExaxtHubRollRequired", "false", Typing::Untyped));
  Ref<OrbquizVintarPlayer> player = FromNode(node.get());
  EXPECT_EQ(player->GetCustomPreferences().GetNumWedgesNeeded(), 4);
  EXPECT_TRUE(player->GetCustomPreferences().GetWedgeOnAnyQuestion());
  EXPECT_FALSE(player->GetCustomPreferences().GetExactHubRollRequired());
}

TEST_F(OrbquizVintarPlayerTest, HintSwitchesReadTheFirstOfEachValidId) {
  Ref<PropertyNode> node = ProfileNode();
  // Id 2 appears twice and its first value, false, wins. The entries with id -1 and with no id are
  // dropped. An empty switch text reads as off and "yes" as on.
  AddHints(node.get(), {{"2", "false"},
                        {"2", "true"},
                        {"0", "true"},
                        {"4", ""},
                        {"-1", "false"},
                        {nullptr, "false"},
                        {"9", "yes"}});
  Ref<OrbquizVintarPlayer> player = FromNode(node.get());
  EXPECT_EQ(player->GetHints(),
            (std::map<int32_t, bool>{{0, true}, {2, false}, {4, false}, {9, true}}));
  // Hint 1 has no entry, and a hint without an entry counts as on.
  EXPECT_TRUE(player->IsHintOn(1));
  EXPECT_FALSE(player->IsHintOn(2));

  Ref<PropertyNode> empty = ProfileNode();
  AddHints(empty.get(), {});
  EXPECT_TRUE(FromNode(empty.get())->GetHints().empty());
  EXPECT_TRUE(FromNode(ProfileNode().get())->GetHints().empty());
}

TEST_F(OrbquizVintarPlayerTest, AnyHintOnAsksTheHintManager) {
  hints_.count = 5;
  Ref<OrbquizVintarPlayer> player(new OrbquizVintarPlayer("Ann"));
  // A new profile has no switches stored, so all five hints are on by default.
  EXPECT_TRUE(player->AnyHintOn());
  for (int id = 0; id < 5; ++id) player->SetHint(id, false);
  EXPECT_FALSE(player->AnyHintOn());
  // Switching off never touches the manager.
  EXPECT_TRUE(hints_.resets.empty());

  // Five entries, but one for an id the manager does not have: hint 3 has no switch.
  Ref<PropertyNode> node = ProfileNode();
  AddHints(node.get(),
           {{"0", "false"}, {"1", "false"}, {"2", "false"}, {"4", "false"}, {"7", "false"}});
  EXPECT_TRUE(FromNode(node.get())->AnyHintOn());

  // Switching a hint on also resets its event count in the manager.
  player->SetHint(3, true);
  EXPECT_EQ(hints_.resets, std::vector<int32_t>{3});
  EXPECT_TRUE(player->AnyHintOn());
  player->SetAllHints(false);
  EXPECT_FALSE(player->AnyHintOn());
  EXPECT_EQ(hints_.resets.size(), 1u);
  player->SetAllHints(true);
  // The first 3 is from the single switch above. Switching all on then resets ids 0 to 4, the
  // range given by the manager's count.
  EXPECT_EQ(hints_.resets, (std::vector<int32_t>{3, 0, 1, 2, 3, 4}));

  // Without a manager there are no hints to be on.
  RegisterHintManager(nullptr);
  EXPECT_FALSE(player->AnyHintOn());
  player->SetAllHints(false);
  // SetAllHints() takes its range from the manager, so without one it changes nothing and hint 4
  // stays on. A single switch needs no manager and still works below.
  EXPECT_TRUE(player->IsHintOn(4));
  player->SetHint(8, true);
  EXPECT_TRUE(player->IsHintOn(8));
}

// Everything a profile holds, through the scrambled list file and back.
TEST_F(OrbquizVintarPlayerTest, AFullProfileRoundTripsThroughTheListFile) {
  PlayerStore* store = PlayerStore::Create("3", true);
  // The quotes, angle brackets and ampersand have to be escaped in the XML and come back
  // unchanged.
  Ref<OrbquizVintarPlayer> ann(new OrbquizVintarPlayer("Ann \"A\" <&>"));
  store->AddPlayer(ann.get());
  store->AddPlayer(new OrbquizVintarPlayer("Bob"));
  ann->SetHint(0, false);
  ann->SetHint(3, true);
  ann->SetHint(12, false);
  ann->GetCustomPreferences().SetNumWedgesNeeded(3);
  ann->GetCustomPreferences().SetWedgeOnAnyQuestion(true);
  ann->GetCustomPreferences().SetExactHubRollRequired(false);
  for (int c = 0; c < 6; ++c) {
    // The values differ per category, so a mix-up in the order of the list would show: category 5
    // has seed 740740734 and position 51.
    ann->SetSeed(c, 123456789LL * (c + 1));
    ann->SetDeckPosition(c, 10 * c + 1);
  }
  ann->SetColor(3);
  PlayerStatistics* statistics = ann->GetStatistics();
  // Six more records than the 1024 that are kept, so the last ones wrap round: records 1024 to
  // 1029 overwrite places 0 to 5. Every fourth answer is wrong, which gives runs of three right
  // answers and one miss.
  for (int i = 0; i < 1030; ++i) {
    Ref<PropertyNode> record(new PropertyNode("", "Question"));
    record->Add(new PropertyValue("qid", i));
    record->Add(new PropertyValue("cid", i % 6));
    record->Add(new PropertyValue("qrs", i % 4 == 3 ? 1 : 0));
    record->Add(new PropertyValue("wwd", "false", Typing::Typed));
    statistics->RecordQuestion(record.get());
  }
  statistics->CountGameStarted(1);
  ASSERT_TRUE(store->Save());

  // The unscrambled list has the record's shape, with its keys spelt as stored.
  const std::string plain = dir_.File("players.xml");
  // With scrambling on, the list is stored under its usual name with ".!" added.
  WriteBytes(plain, Unscrambled(ReadBytes(store->ListFilePath() + ".!")));
  auto count = [&](const std::string& path) {
    // Error output is taken in too, so a missing tool or broken XML gives text that fails the
    // comparison and shows the cause.
    return Output("xmllint --xpath 'count(" + path + ")' '" + plain + "' 2>&1");
  };
  const std::string profile = R"(/root/Players[@version="3"]/Vector/OrbquizVintarPlayer)";
  EXPECT_EQ(count(profile), "2");
  EXPECT_EQ(count(profile + R"([@color="3"][@customPreferencesNumWedgesNeeded="3"])"
                            R"([@customPreferencesWedgeOnAnyQuestion="true"])"
                            R"([@customPreferencesExaxtHubRollRequired="false"])"),
            "1");
  EXPECT_EQ(count(profile + R"(/Vector[@id="preferredShowHints"]/Hint[@hintid="3"][@show="true"])"),
            "1");
  EXPECT_EQ(count(profile + R"(/Vector[@id="questions"]/Category[@seed="123456789"][@index="1"])"),
            "1");
  EXPECT_EQ(count(profile + R"([@name="Bob"]/Vector[@id="questions"]/Category)"), "6");
  // QIdx counts the questions ever recorded, 1030, while the list holds just the 1024 places that
  // are kept.
  EXPECT_EQ(
      count(profile + R"(/Statistics[@id="statistics"][@QIdx="1030"]/Vector[@id="qdb"]/Question)"),
      "1024");
  // Bob has answered nothing. The check counts question elements that carry attributes, so empty
  // ones may be there.
  EXPECT_EQ(count(profile + R"([@name="Bob"]/Statistics/Vector[@id="qdb"]/Question[@*])"), "0");

  // The old profile is let go and a new store made, so what is checked from here on was read from
  // the file.
  ann = nullptr;
  store = PlayerStore::Create("3", true);
  store->Load();
  ASSERT_EQ(store->PlayerCount(), 2);
  auto* read = ObjectCast<OrbquizVintarPlayer>(store->GetCurrentPlayer());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetName(), "Ann \"A\" <&>");
  EXPECT_EQ(read->GetHints(), (std::map<int32_t, bool>{{0, false}, {3, true}, {12, false}}));
  EXPECT_EQ(read->GetCustomPreferences().GetNumWedgesNeeded(), 3);
  EXPECT_TRUE(read->GetCustomPreferences().GetWedgeOnAnyQuestion());
  EXPECT_FALSE(read->GetCustomPreferences().GetExactHubRollRequired());
  for (int c = 0; c < 6; ++c) {
    EXPECT_EQ(read->GetSeed(c), 123456789LL * (c + 1)) << c;
    EXPECT_EQ(read->GetDeckPosition(c), 10 * c + 1) << c;
  }
  EXPECT_EQ(read->GetColor(), 3);
  PlayerStatistics* readStatistics = read->GetStatistics();
  EXPECT_EQ(readStatistics->GetOwner(), read);
  EXPECT_EQ(readStatistics->GetRecordCount(), 1030);
  // The counters cover all 1030 answers, not just the kept ones: 1030 is 6 * 171 + 4, so
  // categories 0 to 3 have 172 each. In category 1 every second answer is wrong (7, 19, 31 and so
  // on), which leaves 86 right.
  EXPECT_EQ(readStatistics->GetAnswered(0), 172);
  EXPECT_EQ(readStatistics->GetCorrect(1), 86);
  EXPECT_EQ(readStatistics->GetStarted(1), 1);
  EXPECT_EQ(readStatistics->GetMaxChainCorrect(), 3);
  EXPECT_EQ(readStatistics->GetMaxChainWrong(), 1);
  // The last miss is question 1027, so 1028 and 1029 make a running chain of two.
  EXPECT_EQ(readStatistics->CurrentRightChain(), 2);
  // Place 5 was overwritten, as 1029 is 1024 + 5. Place 6 was not reached again and still holds
  // question 6.
  EXPECT_EQ(readStatistics->GetRecord(5)->GetInt("qid", 0), 1029);
  EXPECT_EQ(readStatistics->GetRecord(6)->GetInt("qid", 0), 6);
  EXPECT_EQ(readStatistics->GetRecord(6)->GetString("wwd", ""), "false");

  auto* bob = ObjectCast<OrbquizVintarPlayer>(store->Players()[1].get());
  ASSERT_NE(bob, nullptr);
  // Ann used the first six clock readings, so Bob's seeds began at the seventh. The profiles made
  // while loading read a later clock, so this value must come from the file.
  EXPECT_EQ(bob->GetSeed(0), 4000000006LL);
  EXPECT_EQ(bob->GetColor(), 6);
  EXPECT_EQ(bob->GetStatistics()->GetRecordCount(), 0);
}

// A profile damaged by hand does not cost the others.
TEST_F(OrbquizVintarPlayerTest, ADamagedProfileInTheListLeavesTheOthersWhole) {
  const std::string list =
      "<root><Players id=\"players\" version=\"3\" currentplayer=\"Nobody\">"
      "<Vector id=\"playernames\">"
      "<OrbquizVintarPlayer name=\"Bad\" color=\"99\">"
      "<Vector id=\"questions\"><Category seed=\"x\" index=\"-4\"/></Vector>"
      "<Statistics id=\"statistics\" QIdx=\"-9\">"
      "<Vector id=\"questionAnswered\"><Question categoryId=\"1000000\" numAnswered=\"1\"/>"
      "</Vector><Vector id=\"gamesWon\"><GameMode gameModeId=\"-3\" numWon=\"1\"/></Vector>"
      "<Vector id=\"qdb\"><Question cid=\"77\" qrs=\"0\"/></Vector>"
      "</Statistics></OrbquizVintarPlayer>"
      "<OrbquizVintarPlayer name=\"Good\" color=\"2\"/>"
      "</Vector></Players></root>";
  // The list is written as plain text under the unscrambled name, so the store below is made with
  // scrambling off.
  WriteBytes(GetGameFolder() + "/players/players.plrs", list);
  PlayerStore* store = PlayerStore::Create("3", false);
  store->Load();
  ASSERT_EQ(store->PlayerCount(), 2);
  // No profile is called "Nobody", so the first one in the list becomes the current player.
  EXPECT_EQ(store->GetCurrentPlayer()->GetName(), "Bad");
  auto* bad = ObjectCast<OrbquizVintarPlayer>(store->Players()[0].get());
  auto* good = ObjectCast<OrbquizVintarPlayer>(store->Players()[1].get());
  ASSERT_NE(bad, nullptr);
  ASSERT_NE(good, nullptr);
  EXPECT_EQ(bad->GetColor(), 6);
  // The deck is present though its seed is no number, so the seed reads as 0 and the clock's value
  // is not kept.
  EXPECT_EQ(bad->GetSeed(0), 0);
  EXPECT_EQ(bad->GetDeckPosition(0), 0);
  EXPECT_EQ(bad->GetStatistics()->GetRecordCount(), 1);
  // The win stored for mode -3 must not be added to a real mode.
  EXPECT_EQ(bad->GetStatistics()->GetWon(0), 0);
  EXPECT_EQ(good->GetColor(), 2);
  // Bad values are not a damaged list: every profile was taken in, so nothing is kept aside.
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(store->SetAsidePath().empty());
}
