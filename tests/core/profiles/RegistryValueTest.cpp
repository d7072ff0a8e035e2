/*
 * Checks how a path divides into subkey and value name, and what a write through it leaves in the
 * registry. The write tests point XDG_CONFIG_HOME at a temporary folder and read back with plain
 * registry calls, not through RegistryValue. Injected failures are shared state and stay set until
 * cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/profiles/RegistryValue.h"
#include "tests/support/TempDir.h"

namespace {

struct SplitCase {
  const char* path;
  const char* subkey;
  const char* valueName;
};

class RegistryValueSplit : public ::testing::TestWithParam<SplitCase> {};

class RegistryValueWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into a string at once, because the setenv below may invalidate the pointer from
    // getenv.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    savedConfig_ = config ? config : "";
    setenv("XDG_CONFIG_HOME", home_.Path().c_str(), 1);
  }
  void TearDown() override {
    ClearRegistryFailuresForTesting();
    setenv("XDG_CONFIG_HOME", savedConfig_.c_str(), 1);
  }

  // The stored value as the registry enumerates it, or empty when there is none.
  static std::string Stored(const char* subKey, uint32_t* type) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, subKey, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
      return "";
    }
    char name[64];
    uint8_t data[64];
    uint32_t nameLength = sizeof name, dataLength = sizeof data;
    // Index 0 is the one value looked at, so the subkey should hold a single value. The lengths go
    // in as buffer sizes and come back as the sizes found.
    int32_t result = RegEnumValueA(key, 0, name, &nameLength, type, data, &dataLength);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS) return "";
    return std::string(name) + "=" + std::string(reinterpret_cast<char*>(data), dataLength);
  }

  TempDir home_;
  std::string savedConfig_;
};

}  // namespace

TEST_P(RegistryValueSplit, DividesAtTheLastBackslash) {
  RegistryValue value(GetParam().path);
  EXPECT_EQ(value.Subkey(), GetParam().subkey);
  EXPECT_EQ(value.ValueName(), GetParam().valueName);
  EXPECT_FALSE(value.Written());
}

// Forward slashes come out as backslashes. In the fourth case the trailing backslash is dropped
// first, so the split falls at the one before Olvex.
INSTANTIATE_TEST_SUITE_P(
    Paths, RegistryValueSplit,
    ::testing::Values(SplitCase{"Software/Olvex/Games/quiz/fullscreen",
                                "Software\\Olvex\\Games\\quiz", "fullscreen"},
                      SplitCase{"Software\\Olvex\\Games\\quiz\\musicvolume",
                                "Software\\Olvex\\Games\\quiz", "musicvolume"},
                      SplitCase{"fullscreen", "", "fullscreen"},
                      SplitCase{"Software\\Olvex\\", "Software", "Olvex"},
                      // Only one trailing backslash goes; the next one leaves an empty name.
                      SplitCase{"Software\\Olvex\\\\", "Software\\Olvex", ""},
                      // A separator in the first place does not count.
                      SplitCase{"\\fullscreen", "", "\\fullscreen"},
                      SplitCase{"Software\\Olvex\\Games\\\\fullscreen", "Software\\Olvex\\Games\\",
                                "fullscreen"},
                      SplitCase{"", "", ""}));

TEST_F(RegistryValueWrite, WritesDwordsAndZeroEndedStringsIntoTheSubkey) {
  RegistryValue number("Software/Test/usehints");
  EXPECT_EQ(number.WriteDword(1), ERROR_SUCCESS);
  EXPECT_TRUE(number.Written());
  uint32_t type = 0;
  // Nine characters up to the equals sign plus the four bytes of the number make 13; without the
  // length the string would end at the first zero.
  EXPECT_EQ(Stored("Software\\Test", &type), std::string("usehints=\1\0\0\0", 13));
  EXPECT_EQ(type, REG_DWORD);

  RegistryValue text("Software\\Other\\player");
  EXPECT_EQ(text.WriteString("Ann"), ERROR_SUCCESS);
  EXPECT_EQ(Stored("Software\\Other", &type), std::string("player=Ann\0", 11));
  EXPECT_EQ(type, REG_SZ);
}

TEST_F(RegistryValueWrite, AFailedWriteAnswersTheRegistryError) {
  for (RegistryStep step : {RegistryStep::kCreateKey, RegistryStep::kSetValue}) {
    SCOPED_TRACE(static_cast<int>(step));
    SetRegistryFailureForTesting(step, ERROR_ACCESS_DENIED);
    RegistryValue value("Software\\Test\\fullscreen");
    EXPECT_EQ(value.WriteDword(1), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(value.Written());
    // Cleared inside the loop, or the create failure would still be set while the set-value
    // failure is tested.
    ClearRegistryFailuresForTesting();
  }
  uint32_t type = 0;
  // Holds for an absent subkey as well as for one without values.
  EXPECT_EQ(Stored("Software\\Test", &type), "");
}
