/*
 * Exercises loading, saving and replacing game settings against a registry kept in a temporary
 * folder. A typical test plants raw values under key_, calls SettingsStore::Create, which loads
 * them over the defaults of the options it is given, and then checks the settings or the stored
 * bytes. Create replaces the one shared store and deletes the previous one with its settings, so
 * pointers from an earlier Create or Load are dead after the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/profiles/GameOptions.h"
#include "core/profiles/RegistryValue.h"
#include "core/profiles/SettingsStore.h"
#include "core/properties/GlobalVariables.h"
#include "os/kernel32/Files.h"
#include "tests/support/TempDir.h"

namespace {

// Settings that count how often they were deleted.
class CountedOptions : public GameOptions {
 public:
  // The destructor writes through this pointer, so the counter must outlive the object.
  explicit CountedOptions(int* deleted) : deleted_(deleted) {}
  ~CountedOptions() override { ++*deleted_; }

 private:
  int* deleted_;
};

struct Stored {
  std::string name;
  uint32_t type;
  std::string data;
  bool operator==(const Stored&) const = default;
};

std::string Dword(uint32_t value) {
  return std::string(reinterpret_cast<const char*>(&value), sizeof value);
}

class SettingsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = config ? config : "";
    setenv("XDG_CONFIG_HOME", home_.Path().c_str(), 1);
    // GAME_ID has to be stored before GetRegistryBasePath is called, because the key path ends in
    // the game id.
    GlobalVariables::Create();
    Ref<PropertyValue> id = new PropertyValue("GAME_ID", std::string_view("quiz"), Typing::Typed);
    GlobalVariables::StoreString(id.get());
    key_ = GetRegistryBasePath();
  }
  void TearDown() override {
    SettingsStore::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
    ClearRegistryFailuresForTesting();
    setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
  }

  void Set(const char* name, uint32_t type, const std::string& data) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, key_.c_str(), KEY_WRITE, &key), ERROR_SUCCESS);
    // The bytes go in exactly as given, so a caller can store text without its ending zero.
    ASSERT_EQ(RegSetValueExA(key, name, type, reinterpret_cast<const uint8_t*>(data.data()),
                             static_cast<uint32_t>(data.size())),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void SetDword(const char* name, uint32_t value) { Set(name, REG_DWORD, Dword(value)); }
  void SetText(const char* name, const std::string& text) {
    // The extra byte is the zero that c_str() guarantees: 128 is stored as four bytes.
    Set(name, REG_SZ, std::string(text.c_str(), text.size() + 1));
  }

  std::vector<Stored> StoredValues() const {
    std::vector<Stored> values;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, key_.c_str(), KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return values;
    }
    uint32_t count = 0;
    RegQueryInfoKeyA(key, &count);
    for (uint32_t i = 0; i < count; ++i) {
      char name[260];
      uint8_t data[260];
      // Set afresh for each value, since the call overwrites both lengths with the sizes found and
      // would otherwise shrink the room offered to the next value.
      uint32_t nameLength = sizeof name, dataLength = sizeof data, type = 0;
      RegEnumValueA(key, i, name, &nameLength, &type, data, &dataLength);
      values.push_back({name, type, std::string(reinterpret_cast<char*>(data), dataLength)});
    }
    RegCloseKey(key);
    return values;
  }

  // The result belongs to the store and dies with it, at the next Create, Load or ReleaseInstance.
  static GameSettings* Load() { return SettingsStore::Create(new GameOptions())->GetSettings(); }

  TempDir home_;
  std::string savedConfig_;
  std::string key_;
};

}  // namespace

TEST_F(SettingsStoreTest, TheKeyIsNamedAfterTheGame) {
  EXPECT_EQ(key_, "Software\\Olvex\\Games\\" + GlobalVariables::GetGameId());
  SettingsStore* store = SettingsStore::Create(nullptr);
  EXPECT_EQ(store->GetRegistryPath(), key_);
  store->SetRegistryPath("Software/Olvex/Games/other");
  EXPECT_EQ(store->GetRegistryPath(), "Software\\Olvex\\Games\\other");
}

TEST_F(SettingsStoreTest, AFirstRunKeepsTheDefaultsAndCreatesNothing) {
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  EXPECT_EQ(SettingsStore::Get(), store);
  // The single reference is the shared instance's own; Create hands out a plain pointer that adds
  // none.
  EXPECT_EQ(store->RefCount(), 1);
  GameSettings* settings = store->GetSettings();
  EXPECT_FALSE(settings->GetFullscreen());
  EXPECT_TRUE(settings->GetFullscreenWarning());
  EXPECT_TRUE(settings->GetUseHardware());
  EXPECT_TRUE(settings->GetUseHints());
  EXPECT_EQ(settings->GetSoundVolume(), 255);
  EXPECT_EQ(settings->GetMusicVolume(), 50);
  EXPECT_FALSE(store->GetDontUseRegistry());
  EXPECT_FALSE(store->GetShutdownCorrect());  // cleared by the load
  EXPECT_FALSE(store->GetFatalError());
  EXPECT_TRUE(StoredValues().empty());
}

TEST_F(SettingsStoreTest, RegistryValuesOverrideTheDefaults) {
  SetDword("fullscreen", 1);
  SetDword("musicvolume", 80);
  SetDword("usehardware", 0);
  // A number stored as text is converted, so both registry types work for a volume.
  SetText("soundvolume", "128");
  GameSettings* settings = Load();
  EXPECT_TRUE(settings->GetFullscreen());
  EXPECT_EQ(settings->GetMusicVolume(), 80);
  EXPECT_FALSE(settings->GetUseHardware());
  EXPECT_EQ(settings->GetSoundVolume(), 128);
  EXPECT_TRUE(settings->GetUseHints());
}

TEST_F(SettingsStoreTest, ASwitchStoredAsTextReadsByItsNumber) {
  // Text is turned into a number first: true has no digits and gives 0, so the switch goes off
  // although its default is on.
  SetText("usehints", "true");
  SetText("fullscreenwarning", "0");
  SetText("usehardware", "1");
  GameSettings* settings = Load();
  EXPECT_FALSE(settings->GetUseHints());
  EXPECT_FALSE(settings->GetFullscreenWarning());
  EXPECT_TRUE(settings->GetUseHardware());
}

// When shutdowncorrect reads as false, a stored fullscreen of 1 loads as off. When it reads as
// true, or is absent as in RegistryValuesOverrideTheDefaults, fullscreen stays on. Unlike a
// switch, this flag understands words: the text true counts as true.
TEST_F(SettingsStoreTest, ShutdownCorrectDecidesFullScreenAtLoad) {
  struct Case {
    const char* label;
    uint32_t type;
    std::string data;
    bool fullscreen;
  };
  // The explicit lengths take in the ending zero: false has five characters and is stored as six
  // bytes.
  const std::vector<Case> cases = {
      {"text false", REG_SZ, std::string("false", 6), false},
      {"empty text", REG_SZ, std::string("", 1), false},
      {"dword 0", REG_DWORD, Dword(0), false},
      {"text 0", REG_SZ, std::string("0", 2), false},
      {"dword 1", REG_DWORD, Dword(1), true},
      {"text true", REG_SZ, std::string("true", 5), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SetDword("fullscreen", 1);
    Set("shutdowncorrect", c.type, c.data);
    SettingsStore* store = SettingsStore::Create(new GameOptions());
    EXPECT_EQ(store->GetSettings()->GetFullscreen(), c.fullscreen);
    // The load clears the flag even where the stored value was true.
    EXPECT_FALSE(store->GetShutdownCorrect());
  }
}

TEST_F(SettingsStoreTest, TheOtherFlagsAreReadTheSameWay) {
  SetDword("dontuseregistry", 1);
  SetDword("fatalerror", 0);
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  EXPECT_TRUE(store->GetDontUseRegistry());
  EXPECT_FALSE(store->GetFatalError());
  SetDword("dontuseregistry", 0);
  // This text holds no number and still reads as true, so flags do not follow the rule for
  // switches.
  SetText("fatalerror", "yes");
  store = SettingsStore::Create(new GameOptions());
  EXPECT_FALSE(store->GetDontUseRegistry());
  EXPECT_TRUE(store->GetFatalError());
}

TEST_F(SettingsStoreTest, ValuesThatCannotBeReadAreSkipped) {
  Set("musicvolume", REG_SZ, "77");  // no terminating zero: the stored length counts
  // Skipped for its type; read as a number it would give 16 instead of the default 255.
  Set("soundvolume", REG_BINARY, std::string("\x10\0\0\0", 4));
  Set(std::string(300, 'n').c_str(), REG_DWORD, Dword(1));
  // Too long to be read. Taken as a number it would be 0 and turn the hints off, so the true below
  // shows that it was skipped.
  Set("usehints", REG_SZ, std::string(300, '0'));
  // Stored after the unreadable values and still expected to load: skipping one must not end the
  // enumeration.
  SetDword("fullscreen", 1);
  GameSettings* settings = Load();
  EXPECT_EQ(settings->GetMusicVolume(), 77);
  EXPECT_EQ(settings->GetSoundVolume(), 255);
  EXPECT_TRUE(settings->GetUseHints());
  EXPECT_TRUE(settings->GetFullscreen());
}

TEST_F(SettingsStoreTest, LoadingGoesOnWhenTheRegistryFails) {
  SetDword("musicvolume", 80);
  for (RegistryStep step :
       {RegistryStep::kOpenKey, RegistryStep::kQueryInfoKey, RegistryStep::kEnumValue}) {
    SCOPED_TRACE(static_cast<int>(step));
    SetRegistryFailureForTesting(step, ERROR_ACCESS_DENIED);
    // 50 is the default. Whichever step fails, the stored 80 is not used and the caller still gets
    // settings.
    EXPECT_EQ(Load()->GetMusicVolume(), 50);
    ClearRegistryFailuresForTesting();
  }
}

TEST_F(SettingsStoreTest, SaveWritesTheSixSettingsAsDwordsAndNoFlags) {
  SetText("shutdowncorrect", "true");
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  GameSettings* settings = store->GetSettings();
  settings->SetFullscreen(true);
  settings->SetUseHints(false);
  // A negative volume is not clamped: it is stored as the dword 0xFFFFFFFF and comes back as -1.
  settings->SetMusicVolume(-1);
  ASSERT_TRUE(store->Save());
  // The order counts, because StoredValues lists by index: the earlier shutdowncorrect text first,
  // then the six settings as Save writes them. The load cleared the flag in the store, but the
  // stored text stays true, which lets fullscreen survive the reload below.
  std::vector<Stored> expected = {
      {"shutdowncorrect", REG_SZ, std::string("true", 5)},
      {"fullscreen", REG_DWORD, Dword(1)},
      {"fullscreenwarning", REG_DWORD, Dword(1)},
      {"usehardware", REG_DWORD, Dword(1)},
      {"usehints", REG_DWORD, Dword(0)},
      {"soundvolume", REG_DWORD, Dword(255)},
      {"musicvolume", REG_DWORD, Dword(0xFFFFFFFFu)},
  };
  EXPECT_EQ(StoredValues(), expected);

  // Read back by the next start, every value as it was saved.
  GameSettings* again = Load();
  EXPECT_TRUE(again->GetFullscreen());
  EXPECT_FALSE(again->GetUseHints());
  EXPECT_EQ(again->GetMusicVolume(), -1);
}

TEST_F(SettingsStoreTest, AFailedSaveIsTriedAgainByTheNext) {
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  store->GetSettings()->SetSoundVolume(10);
  for (RegistryStep step : {RegistryStep::kCreateKey, RegistryStep::kCommit}) {
    SCOPED_TRACE(static_cast<int>(step));
    SetRegistryFailureForTesting(step, ERROR_ACCESS_DENIED);
    EXPECT_FALSE(store->Save());
    ClearRegistryFailuresForTesting();
    // Neither failure leaves some of the six values behind, whether the key cannot be created or
    // the commit is refused.
    EXPECT_TRUE(StoredValues().empty());
  }
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(StoredValues().size(), 6u);
  EXPECT_EQ(Load()->GetSoundVolume(), 10);
}

TEST_F(SettingsStoreTest, WriteFlagsAndReadFlagsGoThroughANode) {
  SetText("shutdowncorrect", "false");
  SetDword("fatalerror", 1);
  SetDword("soundvolume", 7);
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  Ref<PropertyNode> node = new PropertyNode("GameSettngs", "");
  store->WriteFlags(node.get());
  std::vector<std::string> written;
  for (PropertyAbstract* child : node->NameMapOrder()) {
    written.push_back(child->Name() + ":" + child->TypeName() + "=" +
                      node->GetValue(child->Name())->ToString());
  }
  // The settings carry a type name while the three flags have an empty one, so nothing stands
  // between colon and equals sign. The 7 comes from the registry, the 50 from the defaults.
  std::vector<std::string> expected = {
      "fullscreen:Boolean=false", "fullscreenwarning:Boolean=true", "usehardware:Boolean=true",
      "usehints:Boolean=true",    "soundvolume:Integer=7",          "musicvolume:Integer=50",
      "dontuseregistry:=false",   "shutdowncorrect:=false",         "fatalerror:=true"};
  EXPECT_EQ(written, expected);

  // This deletes the first store; the node lives on through its own Ref.
  SettingsStore* other = SettingsStore::Create(new GameOptions());
  // Switched on first, so that the false checked below must come from the node.
  other->GetSettings()->SetFullscreen(true);
  other->ReadFlags(node.get());
  // Switches are read by their number, and "true" reads as 0: a node written this way
  // does not bring the switches back. Nothing reads such a node but this test.
  EXPECT_FALSE(other->GetSettings()->GetFullscreen());
  EXPECT_FALSE(other->GetSettings()->GetUseHints());
  EXPECT_EQ(other->GetSettings()->GetSoundVolume(), 7);
  EXPECT_FALSE(other->GetShutdownCorrect());
  // Flags understand the word true, so this one survives the way through the node.
  EXPECT_TRUE(other->GetFatalError());
}

TEST_F(SettingsStoreTest, ReadLeavesMissingNamesAndCopyTakesAllSix) {
  GameOptions options;
  Ref<PropertyNode> node = new PropertyNode("GameSettngs", "");
  node->Add(new PropertyValue("musicvolume", std::string_view("12"), Typing::Untyped));
  node->Add(new PropertyValue("usehints", std::string_view("2"), Typing::Untyped));
  options.Read(node.get());
  EXPECT_EQ(options.GetMusicVolume(), 12);
  EXPECT_TRUE(options.GetUseHints());
  EXPECT_EQ(options.GetSoundVolume(), 255);
  EXPECT_TRUE(options.GetFullscreenWarning());

  GameOptions copy;
  // After these calls all six values differ from the defaults that copy starts with, so a field
  // passed over by CopyFrom would fail a check. The music volume is already 12 instead of 50.
  options.SetFullscreen(true);
  options.SetFullscreenWarning(false);
  options.SetUseHardware(false);
  options.SetUseHints(false);
  options.SetSoundVolume(1);
  copy.CopyFrom(options);
  EXPECT_TRUE(copy.GetFullscreen());
  EXPECT_FALSE(copy.GetFullscreenWarning());
  EXPECT_FALSE(copy.GetUseHardware());
  EXPECT_FALSE(copy.GetUseHints());
  EXPECT_EQ(copy.GetSoundVolume(), 1);
  EXPECT_EQ(copy.GetMusicVolume(), 12);
  EXPECT_TRUE(IsKindOf(copy.ClassId(), GameSettings::StaticClassId()));
  EXPECT_NE(copy.ClassId(), GameSettings::StaticClassId());
}

TEST_F(SettingsStoreTest, TheStoreOwnsItsSettings) {
  int deleted = 0;
  SettingsStore::Create(new CountedOptions(&deleted));
  SettingsStore* second = SettingsStore::Create(new CountedOptions(&deleted));
  EXPECT_EQ(deleted, 1);  // the earlier store went with its settings
  EXPECT_EQ(SettingsStore::Get(), second);
  // Released here and not left to TearDown, because the destructor writes to the local counter,
  // which is gone once the test body ends.
  SettingsStore::ReleaseInstance();
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(SettingsStore::Get(), nullptr);
}

// A save is one replacement of the key's values: a crash in the middle of it leaves all
// values of one save, never some of this one and some of the last.
TEST_F(SettingsStoreTest, ASaveReplacesTheValuesOnceAllOrNone) {
  SettingsStore* store = SettingsStore::Create(new GameOptions());
  store->GetSettings()->SetSoundVolume(10);
  ASSERT_TRUE(store->Save());
  // Counted from after the first save, so that the second is measured alone. It changes two values
  // and still costs one flush.
  const int flushes = FolderFlushCountForTesting();
  store->GetSettings()->SetSoundVolume(20);
  store->GetSettings()->SetMusicVolume(30);
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(FolderFlushCountForTesting(), flushes + 1);  // one rename, flushed

  store->GetSettings()->SetSoundVolume(40);
  // The 40 exists in memory alone when the commit fails, so the reload finds 20 and 30 from the
  // last complete save.
  SetRegistryFailureForTesting(RegistryStep::kCommit, ERROR_WRITE_FAULT);
  EXPECT_FALSE(store->Save());
  ClearRegistryFailuresForTesting();
  GameSettings* again = Load();
  EXPECT_EQ(again->GetSoundVolume(), 20);
  EXPECT_EQ(again->GetMusicVolume(), 30);
}
