/*
 * Checks a registry emulation that stores each key as a text file of values beneath the
 * configuration folder. The tests write through the Reg calls and then either read back by
 * enumeration or look at the files themselves, and some plant damaged files, pipes or leftovers
 * first. The fixture points XDG_CONFIG_HOME at a fresh temporary folder, which child processes and
 * threads share, so concurrent writers meet at the same key file. Failures can be injected by step
 * and are cleared after each test.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "os/advapi32/Registry.h"
#include "os/kernel32/Files.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Restores an environment variable when the test ends.
class SavedEnv {
 public:
  // Only the pointer to the name is kept, so it must outlive this object; the fixture passes
  // string literals. The value is copied, because setenv may invalidate what getenv returned.
  explicit SavedEnv(const char* name) : name_(name) {
    const char* value = std::getenv(name);
    // The optional stays empty for an unset variable, which keeps unset apart from set but empty
    // when it is restored.
    if (value) value_ = value;
  }
  ~SavedEnv() {
    if (value_) {
      setenv(name_, value_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> value_;
};

// One value as stored. The data is compared byte for byte, including any closing zero of a string.
struct Value {
  std::string name;
  uint32_t type;
  std::string data;
  bool operator==(const Value&) const = default;
};

// Gives the four bytes of the number in the machine's own order, the form in which RegSetValueExA
// is handed a REG_DWORD.
std::string Dword(uint32_t value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class RegistryTest : public ::testing::Test {
 protected:
  // The SavedEnv members are built before SetUp runs, so they have captured the original variables
  // by the time this one is replaced.
  void SetUp() override { setenv("XDG_CONFIG_HOME", home_.Path().c_str(), 1); }
  void TearDown() override { ClearRegistryFailuresForTesting(); }

  // Takes the key as folders, in lower case and with forward slashes: "Software\\Olvex" is looked
  // up as "software/olvex".
  std::string KeyFile(const std::string& folders) const {
    return home_.File("orbquiz/registry/" + folders + "/values.reg");
  }

  // Makes one complete save: create or open the key, set one value, close. It returns the first
  // error, so a test cannot tell from the result alone which call failed. String data must bring
  // its own closing zero if one is to be stored.
  static int32_t Set(const char* subKey, const char* name, uint32_t type, const std::string& data) {
    HKEY key = nullptr;
    int32_t result = RegCreateKeyExA(HKEY_CURRENT_USER, subKey, KEY_WRITE, &key);
    if (result != ERROR_SUCCESS) return result;
    result = RegSetValueExA(key, name, type, reinterpret_cast<const uint8_t*>(data.data()),
                            static_cast<uint32_t>(data.size()));
    RegCloseKey(key);
    return result;
  }

  // Every value of the key through the enumeration, as the settings store reads them.
  static std::vector<Value> ReadAll(const char* subKey) {
    std::vector<Value> values;
    HKEY key = nullptr;
    // A key that does not open yields an empty list, just like one without values; tests that care
    // about the difference call RegOpenKeyExA themselves.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return values;
    }
    uint32_t count = 0;
    EXPECT_EQ(RegQueryInfoKeyA(key, &count), ERROR_SUCCESS);
    for (uint32_t i = 0; i < count; ++i) {
      char name[260];
      uint8_t data[260];
      // The lengths go in as room and come back as sizes used, so they must be set afresh for each
      // value. Otherwise a short name would leave too little room for a longer one after it.
      uint32_t nameLength = sizeof name, dataLength = sizeof data, type = 0;
      EXPECT_EQ(RegEnumValueA(key, i, name, &nameLength, &type, data, &dataLength), ERROR_SUCCESS);
      values.push_back({std::string(name, nameLength), type,
                        std::string(reinterpret_cast<char*>(data), dataLength)});
    }
    char name[260];
    uint32_t nameLength = sizeof name;
    // The index just past the last value must end the enumeration. The null pointers show that
    // type and data are optional.
    EXPECT_EQ(RegEnumValueA(key, count, name, &nameLength, nullptr, nullptr, nullptr),
              ERROR_NO_MORE_ITEMS);
    RegCloseKey(key);
    return values;
  }

  std::vector<std::string> KeyFolderEntries(const std::string& folders) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(home_.File("orbquiz/registry/" + folders))) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator promises no order, so names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  // `count` values named "<prefix><n>", each set alone, as separate saves do.
  static int SetMany(const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) {
      if (Set("k", (prefix + std::to_string(i)).c_str(), REG_DWORD, Dword(i)) != ERROR_SUCCESS) {
        return 1;
      }
    }
    return 0;
  }

  // Members are destroyed in reverse order: both variables are restored first, and the folder goes
  // last.
  TempDir home_;
  SavedEnv savedConfig_{"XDG_CONFIG_HOME"};
  SavedEnv savedHome_{"HOME"};
};

}  // namespace

TEST_F(RegistryTest, ValuesReadBackInTheOrderTheyWereFirstSet) {
  const char* key = "Software\\Olvex\\Games\\quiz";
  ASSERT_EQ(Set(key, "fullscreen", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  // The explicit length of 8 keeps the closing zero after the seven characters; without it the
  // string would stop before the zero.
  ASSERT_EQ(Set(key, "player", REG_SZ, std::string("Ann Lee\0", 8)), ERROR_SUCCESS);
  // A zero, a line feed, a percent sign and a byte above 127 would each upset a plain text line,
  // so this proves that data is escaped.
  ASSERT_EQ(Set(key, "blob", REG_BINARY, std::string("\0\n%\xff", 4)), ERROR_SUCCESS);
  // Matches the first value despite its capitals. The data is replaced, while the old spelling and
  // the place at the front stay.
  ASSERT_EQ(Set(key, "FullScreen", REG_DWORD, Dword(0xFFFFFFFFu)), ERROR_SUCCESS);
  std::vector<Value> expected = {{"fullscreen", REG_DWORD, Dword(0xFFFFFFFFu)},
                                 {"player", REG_SZ, std::string("Ann Lee\0", 8)},
                                 {"blob", REG_BINARY, std::string("\0\n%\xff", 4)}};
  EXPECT_EQ(ReadAll(key), expected);
  // Key names ignore case and empty parts, as the settings path with an empty game id
  // produces them.
  EXPECT_EQ(ReadAll("software\\OLVEX\\games\\\\QUIZ\\"), expected);
}

TEST_F(RegistryTest, EachKeyIsOneTextFileUnderTheConfigurationFolder) {
  ASSERT_EQ(Set("Software\\Olvex\\Games\\quiz", "musicvolume", REG_DWORD, Dword(80)),
            ERROR_SUCCESS);
  ASSERT_EQ(Set("Software\\Olvex", "odd name%", REG_SZ, std::string("x y\0", 4)), ERROR_SUCCESS);
  std::ifstream games(KeyFile("software/olvex/games/quiz"));
  std::stringstream gamesText;
  gamesText << games.rdbuf();
  EXPECT_EQ(gamesText.str(), "dword musicvolume 80\n");
  std::ifstream olvex(KeyFile("software/olvex"));
  std::stringstream olvexText;
  olvexText << olvex.rdbuf();
  // Spaces separate the fields and a percent sign starts an escape, so both are written as hex
  // codes, as is the zero: "x y" and its zero become x%20y%00.
  EXPECT_EQ(olvexText.str(), "sz odd%20name%25 x%20y%00\n");
}

TEST_F(RegistryTest, TheConfigurationFolderFallsBackToDotConfigInHome) {
  TempDir home;
  setenv("HOME", home.Path().c_str(), 1);
  // Unset, empty and relative settings must all lead to the folder in HOME. The cast gives the
  // list one element type, which nullptr beside string literals would not.
  for (const char* config : {static_cast<const char*>(nullptr), "", "relative/config"}) {
    SCOPED_TRACE(config ? config : "unset");
    if (config) {
      setenv("XDG_CONFIG_HOME", config, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
    ASSERT_EQ(Set("k", "v", REG_DWORD, Dword(7)), ERROR_SUCCESS);
    EXPECT_TRUE(fs::exists(home.File(".config/orbquiz/registry/k/values.reg")));
    // Cleared in each round, so the file found next time must come from that round's own write.
    fs::remove_all(home.File(".config"));
  }
  // A relative setting that was followed would have created this folder in the current directory.
  EXPECT_FALSE(fs::exists("relative"));
  // The last round left XDG_CONFIG_HOME relative, so with HOME gone as well there is no folder to
  // use and creation must fail.
  unsetenv("HOME");
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExA(HKEY_CURRENT_USER, "k", KEY_WRITE, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, nullptr);
}

TEST_F(RegistryTest, KeyNamesCannotLeaveTheRegistryFolder) {
  for (const char* name : {"..\\..\\escaped", "../../escaped", "/tmp/escaped", ".hidden"}) {
    SCOPED_TRACE(name);
    // Such names are not refused: they store and read back a value like other keys, and the walk
    // below checks where they ended up.
    ASSERT_EQ(Set(name, "v", REG_DWORD, Dword(1)), ERROR_SUCCESS);
    EXPECT_EQ(ReadAll(name).size(), 1u);
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home_.Path())) {
    std::string relative = fs::relative(entry.path(), home_.Path()).string();
    // rfind from position 0 tests only the start of the string: 0 means the path begins with
    // "orbquiz", and npos on the next line means that the name does not begin with a dot.
    EXPECT_EQ(relative.rfind("orbquiz", 0), 0u) << relative;
    EXPECT_EQ(entry.path().filename().string().rfind('.', 0), std::string::npos) << relative;
  }
}

TEST_F(RegistryTest, OpeningAMissingKeyFailsWithoutAHandle) {
  // Starts as some non-null address, so the null found afterwards proves that the failed open
  // cleared it.
  HKEY key = reinterpret_cast<HKEY>(&key);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Nobody", KEY_QUERY_VALUE, &key),
            ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  // Opening for reading must not create folders for a key that does not exist.
  EXPECT_FALSE(fs::exists(home_.File("orbquiz/registry/software")));
  // The root opens before anything has been stored.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "", KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  uint32_t count = 99;
  EXPECT_EQ(RegQueryInfoKeyA(key, &count), ERROR_SUCCESS);
  EXPECT_EQ(count, 0u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BuffersThatAreTooSmallReportMoreData) {
  ASSERT_EQ(Set("k", "name", REG_SZ, std::string("four\0", 5)), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  char name[8];
  uint8_t data[8];
  // "name" has four characters and needs a fifth byte for its zero, so a length of 4 is one short.
  uint32_t nameLength = 4, dataLength = sizeof data;  // no room for the name's zero
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, data, &dataLength), ERROR_MORE_DATA);
  nameLength = 5;
  dataLength = 4;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, data, &dataLength), ERROR_MORE_DATA);
  // The failed call reports the size needed, 5 for "four" and its zero. The next attempt passes
  // this length on unchanged and succeeds.
  EXPECT_EQ(dataLength, 5u);
  nameLength = 5;
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, data, &dataLength), ERROR_SUCCESS);
  EXPECT_STREQ(name, "name");
  // The returned name length leaves out the zero, although the room passed in had to include it.
  EXPECT_EQ(nameLength, 4u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, HandlesOnlyDoWhatTheyWereOpenedFor) {
  ASSERT_EQ(Set("k", "v", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  HKEY reader = nullptr, writer = nullptr;
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &reader), ERROR_SUCCESS);
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "k", KEY_WRITE, &writer), ERROR_SUCCESS);
  uint32_t dword = 2, count = 0;
  // Rights are checked both ways: a handle opened for reading cannot set, and one opened for
  // writing cannot query.
  EXPECT_EQ(RegSetValueExA(reader, "v", REG_DWORD, reinterpret_cast<uint8_t*>(&dword), 4),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryInfoKeyA(writer, &count), ERROR_ACCESS_DENIED);
  RegCloseKey(reader);
  RegCloseKey(writer);
  EXPECT_EQ(RegSetValueExA(nullptr, "v", REG_DWORD, reinterpret_cast<uint8_t*>(&dword), 4),
            ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);  // the root stays usable
}

TEST_F(RegistryTest, MalformedValuesAreRejected) {
  // A REG_DWORD needs exactly four bytes, and "abc" has three.
  EXPECT_EQ(Set("k", "short", REG_DWORD, "abc"), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(Set("k", "multi", 7, std::string("a\0b\0", 4)), ERROR_INVALID_PARAMETER);
  // The key itself was created before each value was refused, so only its values are checked for
  // absence.
  EXPECT_TRUE(ReadAll("k").empty());
}

TEST_F(RegistryTest, DamagedLinesOfAKeyFileAreSkipped) {
  ASSERT_EQ(Set("k", "first", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  // The lines that count are "first", then "FIRST", which overrides it with 5 under the old
  // spelling, "empty" with no data, and "last" despite its missing line feed. One CR before the
  // line feed is tolerated. The others are dropped: 4294967296 is one more than 32 bits hold, a
  // negative number does not fit, %4 lacks its second hex digit, and the remaining two begin with
  // no known type.
  const char* damaged =
      "dword first 1\r\n"
      "garbage\n"
      "dword big 4294967296\n"
      "dword negative -1\n"
      "sz badescape %4\n"
      "text kind x\n"
      "sz empty \n"
      "dword FIRST 5\n"
      "sz last tail";
  std::ofstream(KeyFile("k"), std::ios::binary) << damaged;
  std::vector<Value> expected = {
      {"first", REG_DWORD, Dword(5)}, {"empty", REG_SZ, ""}, {"last", REG_SZ, "tail"}};
  EXPECT_EQ(ReadAll("k"), expected);
}

TEST_F(RegistryTest, InjectedFailuresAreReturnedByTheirCall) {
  ASSERT_EQ(Set("k", "kept", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  struct Case {
    RegistryStep step;
    int32_t error;
  };
  // These are the steps that Set passes through, in order. Each failure must come back unchanged
  // as its result.
  for (Case c : {Case{RegistryStep::kCreateKey, ERROR_ACCESS_DENIED},
                 Case{RegistryStep::kSetValue, ERROR_WRITE_FAULT},
                 Case{RegistryStep::kCommit, ERROR_WRITE_FAULT}}) {
    SCOPED_TRACE(static_cast<int>(c.step));
    SetRegistryFailureForTesting(c.step, c.error);
    // Tries to replace 1 by 2, so the 1 read back further down shows that none of the three
    // attempts took effect.
    EXPECT_EQ(Set("k", "kept", REG_DWORD, Dword(2)), c.error);
    ClearRegistryFailuresForTesting();
  }
  HKEY key = nullptr;
  SetRegistryFailureForTesting(RegistryStep::kOpenKey, ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &key), ERROR_ACCESS_DENIED);
  EXPECT_EQ(key, nullptr);
  ClearRegistryFailuresForTesting();
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  uint32_t count = 0;
  SetRegistryFailureForTesting(RegistryStep::kQueryInfoKey, ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegQueryInfoKeyA(key, &count), ERROR_ACCESS_DENIED);
  char name[16];
  uint32_t nameLength = sizeof name;
  SetRegistryFailureForTesting(RegistryStep::kEnumValue, ERROR_MORE_DATA);
  EXPECT_EQ(RegEnumValueA(key, 0, name, &nameLength, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  RegCloseKey(key);
  ClearRegistryFailuresForTesting();

  // A write that fails before its rename leaves the old file whole and no temporary.
  EXPECT_EQ(ReadAll("k"), (std::vector<Value>{{"kept", REG_DWORD, Dword(1)}}));
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(home_.File("orbquiz/registry/k"))) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  // The lock file stays beside the values between writes; a leftover temporary file would show up
  // as a third name.
  EXPECT_EQ(files, (std::vector<std::string>{"values.lock", "values.reg"}));
}

// A key whose file cannot be read is not a key without values: writing to it would
// erase them.
TEST_F(RegistryTest, AKeyFileThatCannotBeReadIsAnErrorNotAnEmptyKey) {
  ASSERT_EQ(Set("k", "first", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  fs::remove(KeyFile("k"));
  fs::create_directories(KeyFile("k"));  // a folder in the file's place reads as nothing
  EXPECT_EQ(Set("k", "second", REG_DWORD, Dword(2)), ERROR_READ_FAULT);
  // The refused write must not have replaced what it could not read.
  EXPECT_TRUE(fs::is_directory(KeyFile("k")));
  HKEY key = nullptr;
  // Opening still succeeds, as the unreadable file only comes to light when the values are asked
  // for.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  uint32_t count = 0;
  EXPECT_EQ(RegQueryInfoKeyA(key, &count), ERROR_READ_FAULT);
  RegCloseKey(key);

  // A named pipe there neither blocks nor counts as empty.
  fs::remove(KeyFile("k"));
  ASSERT_EQ(mkfifo(KeyFile("k").c_str(), 0600), 0);
  // Opening a pipe for reading can wait forever for a writer, so this runs in a child process and
  // not in the test itself.
  EXPECT_EQ(RunInChild([] { return Set("k", "second", REG_DWORD, Dword(2)); }, 5),
            ERROR_READ_FAULT);
}

// Lines this build cannot read may be another's values: a write keeps them.
TEST_F(RegistryTest, LinesThatDoNotReadAsValuesSurviveAWrite) {
  fs::create_directories(home_.File("orbquiz/registry/k"));
  // The second CR keeps the last line from reading as a value; without it, written
  // back, the line would override the value set.
  std::ofstream(KeyFile("k"), std::ios::binary)
      << "dword first 1\nfuture kind x\ndword second 0\r\r\n";
  ASSERT_EQ(Set("k", "second", REG_DWORD, Dword(2)), ERROR_SUCCESS);
  std::ifstream in(KeyFile("k"));
  std::stringstream text;
  text << in.rdbuf();
  // The values come first, with "second" added after "first"; the unread lines follow in their old
  // order, byte for byte.
  EXPECT_EQ(text.str(), "dword first 1\ndword second 2\nfuture kind x\ndword second 0\r\r\n");
  EXPECT_EQ(ReadAll("k"),
            (std::vector<Value>{{"first", REG_DWORD, Dword(1)}, {"second", REG_DWORD, Dword(2)}}));
}

TEST_F(RegistryTest, SeveralValuesAreSetInOneReplacementOfTheFile) {
  ASSERT_EQ(Set("k", "b", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "k", KEY_WRITE, &key), ERROR_SUCCESS);
  const uint32_t one = 7, two = 8;
  // "B" names the existing "b", so it changes that value in place from 1 to 8, while "a" is new
  // and goes to the end. The result is b, a, although the call lists them the other way round.
  RegistryValueData values[] = {{"a", REG_DWORD, reinterpret_cast<const uint8_t*>(&one), 4},
                                {"B", REG_DWORD, reinterpret_cast<const uint8_t*>(&two), 4}};
  const int flushes = FolderFlushCountForTesting();
  EXPECT_EQ(RegSetValuesA(key, values, 2), ERROR_SUCCESS);
  EXPECT_EQ(FolderFlushCountForTesting(), flushes + 1);  // one rename, flushed
  EXPECT_EQ(ReadAll("k"),
            (std::vector<Value>{{"b", REG_DWORD, Dword(8)}, {"a", REG_DWORD, Dword(7)}}));
  // One malformed value, and none is written.
  RegistryValueData bad[] = {values[0],
                             {"c", REG_DWORD, reinterpret_cast<const uint8_t*>(&one), 3}};
  EXPECT_EQ(RegSetValuesA(key, bad, 2), ERROR_INVALID_PARAMETER);
  SetRegistryFailureForTesting(RegistryStep::kCommit, ERROR_WRITE_FAULT);
  EXPECT_EQ(RegSetValuesA(key, values, 2), ERROR_WRITE_FAULT);
  RegCloseKey(key);
  // Still just "a" and "b" after both failed calls.
  EXPECT_EQ(ReadAll("k").size(), 2u);
}

// Temporary files of writes killed before their rename go when the key is next opened.
TEST_F(RegistryTest, OpeningAKeyRemovesWhatKilledWritesLeftBehind) {
  ASSERT_EQ(Set("k", "kept", REG_DWORD, Dword(1)), ERROR_SUCCESS);
  // Temporary files carry the key file's name, then ".~" and six characters; these two imitate
  // writes that never reached their rename.
  std::ofstream(KeyFile("k") + ".~AbC123") << "half";
  std::ofstream(KeyFile("k") + ".~xyz789") << "half";
  HKEY key = nullptr;
  // Opening for reading is enough to clear them away; no write is needed.
  ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "k", KEY_QUERY_VALUE, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(KeyFolderEntries("k"), (std::vector<std::string>{"values.lock", "values.reg"}));
  EXPECT_EQ(ReadAll("k"), (std::vector<Value>{{"kept", REG_DWORD, Dword(1)}}));
}

// Two programs writing the same key, each value a read, a change and a replacement.
TEST_F(RegistryTest, WritersInTwoProcessesLoseNoValues) {
  constexpr int kEach = 100;
  // Both children inherit the folder set in the environment and so write to one file. The names a0
  // to a99 and b0 to b99 never clash, so anything below 200 values means that one writer replaced
  // the file from an outdated copy.
  pid_t first = StartChild([] { return SetMany("a", kEach); });
  pid_t second = StartChild([] { return SetMany("b", kEach); });
  EXPECT_EQ(WaitForChild(first), 0);
  EXPECT_EQ(WaitForChild(second), 0);
  EXPECT_EQ(ReadAll("k").size(), 2u * kEach);
}

// The same fixture under a suite name of its own, which lets a test filter pick the threaded tests
// separately.
class RegistryThreadedTest : public RegistryTest {};

TEST_F(RegistryThreadedTest, WritersInTwoThreadsLoseNoValues) {
  constexpr int kEach = 100;
  // Threads need their own check: POSIX record locks belong to the whole process, so a lock of
  // that kind alone would keep two programs apart but not these two writers.
  std::thread first([] { EXPECT_EQ(SetMany("a", kEach), 0); });
  std::thread second([] { EXPECT_EQ(SetMany("b", kEach), 0); });
  first.join();
  second.join();
  EXPECT_EQ(ReadAll("k").size(), 2u * kEach);
}
