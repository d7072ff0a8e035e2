/*
 * Checks how the lookup of the common application data folder follows XDG_DATA_HOME and HOME, and
 * when it reports failure. The cases change the environment through a scoped guard, so the lookup
 * has to read the variables at the time of the call and not keep an earlier answer. The injected
 * failure stays on until it is switched off again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "os/shell32/KnownFolder.h"

namespace {

// Sets (or, with nullopt, clears) an environment variable for one test.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    // Copied into a string, because a later setenv or unsetenv may invalidate the pointer getenv
    // returned.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::optional<std::string> DataFolder() {
  char path[MAX_PATH];
  if (!SHGetSpecialFolderPathA(path, CSIDL_COMMON_APPDATA)) return std::nullopt;
  return std::string(path);
}

}  // namespace

TEST(Shell32, DataFolderFollowsTheXdgRules) {
  struct Case {
    std::optional<std::string> dataHome, home, expected;
  } cases[] = {
      {"/x/data", "/home/u", "/x/data"},
      {"/x/data/", "/home/u", "/x/data"},
      {std::nullopt, "/home/u", "/home/u/.local/share"},
      {"", "/home/u", "/home/u/.local/share"},
      {"relative/data", "/home/u", "/home/u/.local/share"},  // XDG ignores relative paths
  };
  for (const Case& c : cases) {
    ScopedEnv dataHome("XDG_DATA_HOME", c.dataHome);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(DataFolder(), c.expected) << c.dataHome.value_or("(unset)");
  }
}

TEST(Shell32, OtherFoldersTooLongPathsAndInjectedFailuresFail) {
  char path[MAX_PATH];
  EXPECT_FALSE(SHGetSpecialFolderPathA(path, 0x0005));
  {
    // One slash and MAX_PATH letters already exceed the buffer, even before the terminator is
    // counted.
    ScopedEnv dataHome("XDG_DATA_HOME", "/" + std::string(MAX_PATH, 'a'));
    EXPECT_FALSE(SHGetSpecialFolderPathA(path, CSIDL_COMMON_APPDATA));
  }
  FailFolderLookupForTesting(true);
  EXPECT_FALSE(SHGetSpecialFolderPathA(path, CSIDL_COMMON_APPDATA));
  FailFolderLookupForTesting(false);
  EXPECT_TRUE(SHGetSpecialFolderPathA(path, CSIDL_COMMON_APPDATA));
}
