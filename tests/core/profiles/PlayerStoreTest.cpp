#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/CoreClasses.h"
#include "core/profiles/HighScoreEntry.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/FileNames.h"
#include "core/storage/Folders.h"
#include "core/storage/LogFile.h"
#include "core/storage/PropertyFile.h"
#include "os/kernel32/FailureInjection.h"
#include "tests/core/storage/ZipFixtures.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/Shell.h"
#include "tests/support/TempDir.h"

using namespace zipfixtures;
namespace fs = std::filesystem;

namespace {

// A profile with one value of its own, and, when asked, content for a file of its own.
class NotePlayer : public Player {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit NotePlayer(PropertyNode* node) : Player(node), note(node->GetString("note", "")) {}
  NotePlayer(std::string name, std::string note) : Player(std::move(name)), note(std::move(note)) {}
  static Object* Create(PropertyNode* node) { return new NotePlayer(node); }

  void Write(PropertyNode* node) override {
    Player::Write(node);
    node->Add(new PropertyValue("note", note, Typing::Untyped));
  }
  void WriteProfileFile(PropertyNode* node) override {
    if (!profileText.empty()) node->Add(new PropertyValue("text", profileText, Typing::Typed));
  }
  void ReadProfileFile(PropertyNode* node) override { readText = node->GetString("text", "?"); }

  std::string note;
  std::string profileText;
  std::string readText;
};
ORBQUIZ_DEFINE_CLASS_RECORD(NotePlayer, Player)

NotePlayer* Note(Player* player) { return ObjectCast<NotePlayer>(player); }

class PlayerStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalVariables::Create();
    SetGlobal("GAME_NAME", "Orbquiz");
    SetGlobal("PLAYERS_VERSION", "1");
    RegisterCoreClasses();
    RegisterFactoryClass("NotePlayer", &NotePlayer::Create);
    ResetFolderCacheForTesting();
    fs::remove_all(GetGameFolder());
  }
  void TearDown() override {
    PlayerStore::ReleaseInstance();
    ResetKernel32FailuresForTesting();
    fs::remove_all(GetGameFolder());
    ResetFolderCacheForTesting();
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
  }

  static void SetGlobal(const std::string& name, const std::string& text) {
    Ref<PropertyValue> value(new PropertyValue(name, text, Typing::Typed));
    GlobalVariables::StoreString(value.get());
  }

  // A fresh store, as the next start of the game makes it, loaded from the disk.
  PlayerStore* Reloaded(bool scrambled = true, const std::string& version = "") {
    PlayerStore* store = PlayerStore::Create(version, scrambled);
    store->Load();
    return store;
  }

  std::string Players() const { return GetGameFolder() + "/players"; }
  std::string StoredList() const { return Players() + "/players.plrs.!"; }
  std::string PlainList(const std::string& items, const std::string& version = "1",
                        const std::string& current = "") const {
    return "<root><Players id=\"players\" version=\"" + version + "\"" +
           (current.empty() ? "" : " currentplayer=\"" + current + "\"") +
           "><Vector id=\"playernames\">" + items + "</Vector></Players></root>";
  }
  static std::string Names(PlayerStore* store) {
    std::string names;
    for (const auto& player : store->Players()) names += player->GetName() + ";";
    return names;
  }
  std::vector<std::string> FolderEntries(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir_;
};

}  // namespace

TEST_F(PlayerStoreTest, AFirstRunSavesTheDefaultPlayerInAScrambledList) {
  PlayerStore* store = Reloaded();
  EXPECT_EQ(store->PlayerCount(), 0);
  EXPECT_EQ(store->GetCurrentPlayer(), nullptr);
  EXPECT_TRUE(fs::is_directory(Players()));
  EXPECT_EQ(store->ListFilePath(), Players() + "/players.plrs");

  store->AddPlayer(new NotePlayer("defaultPlayer", "n"));
  ASSERT_NE(store->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(store->GetCurrentPlayer()->GetName(), "defaultPlayer");
  ASSERT_TRUE(store->Save());
  // Only the list: no temporary file is left over, and no player file without content.
  EXPECT_EQ(FolderEntries(Players()), std::vector<std::string>{"players.plrs.!"});

  // Unscrambled, the list has the shape other tools read.
  const std::string plain = dir_.File("players.xml");
  WriteFile(plain, Scrambled(ReadFile(StoredList())));
  auto count = [&](const std::string& path) {
    std::string counted =
        CommandOutput("xmllint --xpath 'count(" + path + ")' '" + plain + "' 2>&1");
    while (!counted.empty() && counted.back() == '\n') counted.pop_back();
    return counted;
  };
  EXPECT_EQ(count(R"(/root/Players[@id="players"][@version="1"][@currentplayer="defaultPlayer"])"),
            "1");
  EXPECT_EQ(count(R"(/root/Players/Vector[@id="playernames"]/NotePlayer[@name="defaultPlayer"])"
                  R"([@note="n"][not(@id)])"),
            "1");
  EXPECT_EQ(count("/root/*/*/*"), "1");
}

TEST_F(PlayerStoreTest, PlayersComeBackInOrderWithTheCurrentPlayerInBothModes) {
  for (bool scrambled : {true, false}) {
    SCOPED_TRACE(scrambled);
    fs::remove_all(Players());
    PlayerStore* store = PlayerStore::Create("", scrambled);
    store->AddPlayer(new NotePlayer("Ann", "first"));
    store->AddPlayer(new NotePlayer("Bob <&\"'>", "second"));
    EXPECT_EQ(store->GetCurrentPlayer()->GetName(), "Ann");
    ASSERT_TRUE(store->SetCurrentPlayer(store->FindPlayer("Bob <&\"'>")));
    ASSERT_TRUE(store->Save());
    EXPECT_TRUE(fs::exists(Players() + (scrambled ? "/players.plrs.!" : "/players.plrs")));
    EXPECT_FALSE(fs::exists(Players() + (scrambled ? "/players.plrs" : "/players.plrs.!")));

    store = Reloaded(scrambled);
    EXPECT_EQ(Names(store), "Ann;Bob <&\"'>;");
    EXPECT_EQ(Note(store->Players()[0].get())->note, "first");
    EXPECT_EQ(Note(store->Players()[1].get())->note, "second");
    EXPECT_EQ(store->GetCurrentPlayer(), store->Players()[1].get());
  }
}

TEST_F(PlayerStoreTest, OnlyListedPlayersCanBeCurrent) {
  PlayerStore* store = PlayerStore::Create("", true);
  store->AddPlayer(new NotePlayer("Ann", ""));
  Ref<NotePlayer> stranger(new NotePlayer("Ann", ""));
  EXPECT_FALSE(store->SetCurrentPlayer(stranger.get()));
  EXPECT_EQ(store->GetCurrentPlayer(), store->Players()[0].get());
  EXPECT_TRUE(store->SetCurrentPlayer(nullptr));
  EXPECT_EQ(store->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(store->FindPlayer("ann"), nullptr);
}

TEST_F(PlayerStoreTest, ACurrentPlayerNamingNoListedPlayerFallsBackToTheFirst) {
  const std::string items = "<NotePlayer name=\"Ann\"/><NotePlayer name=\"Bob\"/>";
  for (const char* current : {"Zed", "", "ann"}) {
    SCOPED_TRACE(current);
    WriteFile(Players() + "/players.plrs", PlainList(items, "1", current));
    PlayerStore* store = Reloaded(false);
    ASSERT_EQ(Names(store), "Ann;Bob;");
    EXPECT_EQ(store->GetCurrentPlayer(), store->Players()[0].get());
  }
}

TEST_F(PlayerStoreTest, TheVersionTagComesFromTheCallOrTheGlobalVariables) {
  EXPECT_EQ(PlayerStore::Create("7", true)->GetVersion(), "7");
  EXPECT_EQ(PlayerStore::Create("", true)->GetVersion(), "1");
  GlobalVariables::ReleaseInstance();
  GlobalVariables::Create();
  EXPECT_EQ(PlayerStore::Create("", true)->GetVersion(), "");
}

// The list that cannot be read is the user's only copy of the profiles.
TEST_F(PlayerStoreTest, AnUnreadableListIsMovedAsideBeforeANewOneIsSaved) {
  std::string intact;
  {
    PlayerStore* store = PlayerStore::Create("", true);
    store->AddPlayer(new NotePlayer("Ann", ""));
    ASSERT_TRUE(store->Save());
    intact = ReadFile(StoredList());
  }
  const struct {
    const char* what;
    std::string bytes;
  } damages[] = {
      {"garbage", "\x01\x02 not a list \xff"},
      {"cut short", intact.substr(0, intact.size() / 2)},
      {"empty", ""},
      {"no players node", Scrambled("<root><Other id=\"x\"/></root>")},
      {"no player list", Scrambled("<root><Players id=\"players\" version=\"1\"/></root>")},
  };
  for (const auto& damage : damages) {
    SCOPED_TRACE(damage.what);
    fs::remove_all(Players());
    WriteFile(StoredList(), damage.bytes);
    PlayerStore* store = Reloaded();
    EXPECT_EQ(store->PlayerCount(), 0);
    store->AddPlayer(new NotePlayer("defaultPlayer", ""));
    ASSERT_TRUE(store->Save());
    EXPECT_EQ(store->SetAsidePath(), StoredList() + ".damaged");
    EXPECT_EQ(ReadFile(StoredList() + ".damaged"), damage.bytes);
    EXPECT_EQ(Names(Reloaded()), "defaultPlayer;");
  }

  // A list damaged again never replaces the copy kept the time before; a second save of
  // the same session keeps no further copy.
  WriteFile(StoredList(), "damaged again");
  PlayerStore* store = Reloaded();
  store->AddPlayer(new NotePlayer("defaultPlayer", ""));
  ASSERT_TRUE(store->Save());
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(ReadFile(StoredList() + ".damaged"), damages[std::size(damages) - 1].bytes);
  EXPECT_EQ(ReadFile(StoredList() + ".damaged-2"), "damaged again");
  EXPECT_FALSE(fs::exists(StoredList() + ".damaged-3"));
}

TEST_F(PlayerStoreTest, AListThatCannotBeMovedAsideIsNotOverwritten) {
  WriteFile(StoredList(), "garbage");
  PlayerStore* store = Reloaded();
  store->AddPlayer(new NotePlayer("defaultPlayer", ""));
  FailKernel32CallForTesting(Kernel32Call::kMoveFileExA);
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(ReadFile(StoredList()), "garbage");
  EXPECT_FALSE(fs::exists(StoredList() + ".damaged"));
  // The profiles stay in memory, and the next save goes through.
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(ReadFile(StoredList() + ".damaged"), "garbage");
  EXPECT_EQ(Names(Reloaded()), "defaultPlayer;");
}

// Entries of an edited or newer list that this build cannot make into players are not
// dropped from the disk with the next save.
TEST_F(PlayerStoreTest, ListsWithEntriesTheStoreCannotTakeInAreKeptAside) {
  const std::string list = PlainList(
      "<NotePlayer name=\"Ann\"/><FuturePlayer name=\"Bob\"/><Node id=\"Injected\" name=\"Cy\"/>"
      "<Integer id=\"LIVES\" value=\"9\"/><HighScoreEntry playername=\"Di\"/>"
      "<NotePlayer name=\"Eve\"/>",
      "1", "Eve");
  WriteFile(Players() + "/players.plrs", list);
  PlayerStore* store = Reloaded(false);
  EXPECT_EQ(Names(store), "Ann;Eve;");
  EXPECT_EQ(store->GetCurrentPlayer()->GetName(), "Eve");
  EXPECT_EQ(GlobalVariables::Node("Injected"), nullptr);
  EXPECT_EQ(GlobalVariables::Integer("LIVES"), 0);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(ReadFile(Players() + "/players.plrs.damaged"), list);
  EXPECT_EQ(Names(Reloaded(false)), "Ann;Eve;");
}

TEST_F(PlayerStoreTest, AListOfAnotherVersionLosesItsPlayersAndTheirSavedGames) {
  const std::string game = GetGameFolder();
  // Names from the file reach the disk only escaped, so none of these reaches the
  // save-game folder itself or the game folder.
  const std::vector<std::string> names = {"a b", "..", ".", "", "x/../.."};
  std::string items;
  for (const std::string& name : names) {
    items += "<NotePlayer name=\"" + name + "\"/>";
    const std::string escaped = EscapeFileName(name, false);
    WriteFile(game + "/savegames/" + escaped + "/slot/1.sav", "save");
    WriteFile(Players() + "/" + escaped + ".plr.!", "profile");
  }
  WriteFile(game + "/savegames/keep.txt", "k");
  WriteFile(game + "/keep.txt", "k");
  WriteFile(Players() + "/other.plr.!", "k");
  WriteFile(StoredList(), Scrambled(PlainList(items, "0", "a b")));

  PlayerStore* store = Reloaded();
  EXPECT_EQ(store->PlayerCount(), 0);
  EXPECT_EQ(store->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(FolderEntries(game + "/savegames"), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(FolderEntries(Players()), (std::vector<std::string>{"other.plr.!", "players.plrs.!"}));
  EXPECT_TRUE(fs::exists(game + "/keep.txt"));

  // By design the list is written again, empty and of this version; nothing is kept aside.
  Ref<PropertyFile> file(new PropertyFile());
  file->SetStorageMode(kStorageScrambledDisk);
  ASSERT_TRUE(file->Load(store->ListFilePath()));
  EXPECT_EQ(file->GetNode("players")->GetString("version", ""), "1");
  EXPECT_EQ(file->GetNode("players")->GetVector("playernames")->Count(), 0);
  EXPECT_TRUE(store->SetAsidePath().empty());
}

// Names from the file holding the zero character, or one that narrows to the zero byte:
// cut short at it, the save-game folder would be the whole folder (deleted without
// end), and a player file the list itself.
TEST_F(PlayerStoreTest, ZeroCharactersInNamesNeverCutAPathShort) {
  const std::string game = GetGameFolder();
  WriteFile(game + "/savegames/other/slot/1.sav", "save");
  WriteFile(Players() + "/other.plr.!", "k");
  const std::string items =
      "<NotePlayer name=\"&amp;#0;\"/><NotePlayer name=\"players.plrs.!&amp;#256;\"/>"
      "<NotePlayer name=\"other&amp;#0;/..\"/>";
  WriteFile(StoredList(), Scrambled(PlainList(items, "0")));
  // In a child: a discard that never ends must not hang the tests.
  ASSERT_EQ(RunInChild(
                [this] {
                  GetGameFolder();
                  return Reloaded()->PlayerCount();
                },
                20),
            0);
  EXPECT_TRUE(fs::exists(game + "/savegames/other/slot/1.sav"));
  EXPECT_EQ(FolderEntries(Players()), (std::vector<std::string>{"other.plr.!", "players.plrs.!"}));
  EXPECT_EQ(Names(Reloaded()), "");

  // A player of this version keeps such a name, and has a file of its own.
  WriteFile(StoredList(), Scrambled(PlainList("<NotePlayer name=\"a&amp;#0;b\"/>")));
  PlayerStore* store = Reloaded();
  ASSERT_EQ(store->PlayerCount(), 1);
  EXPECT_EQ(store->GetCurrentPlayer()->GetName(), std::string("a\0b", 3));
  Note(store->GetCurrentPlayer())->profileText = "p";
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(fs::exists(Players() + "/a_x00_b.plr.!"));
  EXPECT_EQ(Note(Reloaded()->GetCurrentPlayer())->readText, "p");
}

// A save killed between writing a temporary file and renaming it leaves that file; the
// next start removes it (and only files of writers that no longer run).
TEST_F(PlayerStoreTest, TheNextLoadRemovesWhatKilledSavesLeftBehind) {
  {
    PlayerStore* store = Reloaded();
    store->AddPlayer(new NotePlayer("Ann", ""));
    Note(store->GetCurrentPlayer())->profileText = "p";
    ASSERT_TRUE(store->Save());
  }
  const std::string ended = std::to_string(EndedProcessId());
  WriteFile(StoredList() + ".~" + ended + "-0-0", "half a list");
  WriteFile(Players() + "/Ann.plr.!.~" + ended + "-3-0", "half a profile");
  WriteFile(Players() + "/Ann.plr.!.~" + std::to_string(getpid()) + "-9-0", "being written");
  EXPECT_EQ(Names(Reloaded()), "Ann;");
  EXPECT_EQ(FolderEntries(Players()),
            (std::vector<std::string>{
                "Ann.plr.!", "Ann.plr.!.~" + std::to_string(getpid()) + "-9-0", "players.plrs.!"}));
}

// The current player's own file that cannot be written is a failed save; the list,
// written first, still holds the players.
TEST_F(PlayerStoreTest, AProfileFileThatCannotBeWrittenFailsTheSave) {
  PlayerStore* store = Reloaded();
  store->AddPlayer(new NotePlayer("Ann", "listed"));
  Note(store->GetCurrentPlayer())->profileText = "p";
  fs::create_directories(Players() + "/Ann.plr.!");  // in the way of the rename
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(Names(Reloaded()), "Ann;");
  std::ifstream log(LogFile::Path());
  std::string text(std::istreambuf_iterator<char>(log), {});
  EXPECT_NE(text.find("players: the player file " + Players() + "/Ann.plr could not be saved"),
            std::string::npos);
}

// After a crash between the two writes the list is of the last save and the player's
// own file of the one before: the list decides, and the profile comes back as it was.
TEST_F(PlayerStoreTest, AfterACrashBetweenTheTwoWritesTheListWins) {
  PlayerStore* store = Reloaded();
  store->AddPlayer(new NotePlayer("Ann", "first"));
  Note(store->GetCurrentPlayer())->profileText = "first";
  ASSERT_TRUE(store->Save());
  const std::string oldProfile = ReadFile(Players() + "/Ann.plr.!");
  store->AddPlayer(new NotePlayer("Bob", "second"));
  ASSERT_TRUE(store->SetCurrentPlayer(store->FindPlayer("Bob")));
  Note(store->FindPlayer("Ann"))->note = "second";
  Note(store->GetCurrentPlayer())->profileText = "second";
  ASSERT_TRUE(store->Save());
  // The state the crash leaves: Bob's file never written, Ann's of the first save.
  fs::remove(Players() + "/Bob.plr.!");
  WriteFile(Players() + "/Ann.plr.!", oldProfile);

  store = Reloaded();
  EXPECT_EQ(Names(store), "Ann;Bob;");
  EXPECT_EQ(Note(store->FindPlayer("Ann"))->note, "second");
  EXPECT_EQ(store->GetCurrentPlayer()->GetName(), "Bob");
  EXPECT_EQ(Note(store->GetCurrentPlayer())->readText, "");  // no file: nothing read
  // Ann's own file is still the whole one of the first save.
  ASSERT_TRUE(store->SetCurrentPlayer(store->FindPlayer("Ann")));
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(Note(Reloaded()->GetCurrentPlayer())->readText, "first");
}

// A store made before the version is known (no "PLAYERS_VERSION" yet) never discards;
// it takes the version of the list it reads. A list without a version is read too.
TEST_F(PlayerStoreTest, AnUnknownVersionNeverDiscardsPlayers) {
  const std::string save = GetGameFolder() + "/savegames/Ann/slot/1.sav";
  WriteFile(save, "save");
  WriteFile(StoredList(), Scrambled(PlainList("<NotePlayer name=\"Ann\"/>", "1")));
  GlobalVariables::ReleaseInstance();
  GlobalVariables::Create();
  SetGlobal("GAME_NAME", "Orbquiz");
  PlayerStore* store = Reloaded(true, "");
  EXPECT_EQ(Names(store), "Ann;");
  EXPECT_EQ(store->GetVersion(), "1");
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(fs::exists(save));

  WriteFile(StoredList(), Scrambled("<root><Players id=\"players\"><Vector id=\"playernames\">"
                                    "<NotePlayer name=\"Ann\"/></Vector></Players></root>"));
  EXPECT_EQ(Names(Reloaded(true, "2")), "Ann;");
  EXPECT_TRUE(fs::exists(save));
}

// On a file system without hard links the unreadable list is still moved aside.
TEST_F(PlayerStoreTest, AnUnreadableListIsMovedAsideWithoutHardLinks) {
  WriteFile(StoredList(), "garbage");
  PlayerStore* store = Reloaded();
  store->AddPlayer(new NotePlayer("Ann", ""));
  FailKernel32CallForTesting(Kernel32Call::kHardLink);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(ReadFile(StoredList() + ".damaged"), "garbage");
  EXPECT_EQ(Names(Reloaded()), "Ann;");
}

TEST_F(PlayerStoreTest, PlayerFileNamesAreEscapedWithTheirSpaces) {
  PlayerStore* store = PlayerStore::Create("", true);
  EXPECT_EQ(store->PlayerFilePath("Mr Big: 2_a"), Players() + "/Mr_0_Big_5__0_2___a.plr");
  EXPECT_EQ(store->SaveGameFolder("Mr Big"), GetGameFolder() + "/savegames/Mr_0_Big");
  EXPECT_EQ(store->PlayerFilePath(".."), Players() + "/_.._.plr");
}

TEST_F(PlayerStoreTest, TheCurrentPlayerHasAFileOfItsOwnOnlyWithContent) {
  PlayerStore* store = PlayerStore::Create("", true);
  store->AddPlayer(new NotePlayer("Ann Lee", ""));
  store->AddPlayer(new NotePlayer("Bob", ""));
  Note(store->Players()[1].get())->profileText = "not current";
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(FolderEntries(Players()), std::vector<std::string>{"players.plrs.!"});

  Note(store->GetCurrentPlayer())->profileText = "mine";
  ASSERT_TRUE(store->Save());
  EXPECT_TRUE(fs::exists(Players() + "/Ann_0_Lee.plr.!"));
  store = Reloaded();
  EXPECT_EQ(Note(store->GetCurrentPlayer())->readText, "mine");
  EXPECT_EQ(Note(store->Players()[1].get())->readText, "");
}

TEST_F(PlayerStoreTest, SavingNeedsTheStore) {
  PlayerStore* store = PlayerStore::Create("", true);
  store->AddPlayer(new NotePlayer("Ann", ""));
  Ref<PlayerStore> keep(store);
  PlayerStore::ReleaseInstance();
  EXPECT_FALSE(keep->Save());
  EXPECT_FALSE(fs::exists(StoredList()));
}

TEST(HighScoreEntry, WritesScoreThenNameAndReadsThemBack) {
  Ref<HighScoreEntry> entry(new HighScoreEntry("Ann", -42));
  Ref<PropertyNode> node(new PropertyNode("", ""));
  entry->Write(node.get());
  EXPECT_EQ(node->TypeName(), "HighScoreEntry");
  std::vector<PropertyAbstract*> values = node->NameMapOrder();
  ASSERT_EQ(values.size(), 2u);
  EXPECT_EQ(values[0]->Name(), "scorevalue");
  EXPECT_TRUE(values[0]->IsUntypedValue());
  EXPECT_EQ(values[0]->AsValue()->ToString(), "-42");
  EXPECT_EQ(values[1]->Name(), "playername");

  RegisterCoreClasses();
  Ref<Object> again(ObjectFactory::Instance()->Create(node.get()));
  HighScoreEntry* read = ObjectCast<HighScoreEntry>(again.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetPlayerName(), "Ann");
  EXPECT_EQ(read->GetScore(), -42);
  ObjectFactory::ReleaseInstance();

  Ref<PropertyNode> empty(new PropertyNode("", "HighScoreEntry"));
  Ref<HighScoreEntry> blank(new HighScoreEntry(empty.get()));
  EXPECT_EQ(blank->GetScore(), 0);
  EXPECT_EQ(blank->GetPlayerName(), "");
}

TEST(HighScoreEntry, OrdersByScore) {
  Ref<HighScoreEntry> low(new HighScoreEntry("a", 5));
  Ref<HighScoreEntry> high(new HighScoreEntry("b", 9));
  Ref<HighScoreEntry> same(new HighScoreEntry("c", 5));
  EXPECT_TRUE(low->LessOrEqual(high.get()));
  EXPECT_FALSE(high->LessOrEqual(low.get()));
  EXPECT_TRUE(low->LessOrEqual(same.get()));
  EXPECT_TRUE(same->LessOrEqual(low.get()));
}
