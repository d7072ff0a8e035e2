#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "tests/support/TempDir.h"

namespace {

// Every test program runs with its data and settings in a folder of its own.
class IsolatedHome : public ::testing::Environment {
 public:
  void SetUp() override {
    home_ = std::make_unique<TempDir>();
    std::filesystem::create_directories(home_->File("data"));
    std::filesystem::create_directories(home_->File("config"));
    setenv("XDG_DATA_HOME", home_->File("data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", home_->File("config").c_str(), 1);
  }
  void TearDown() override { home_.reset(); }

 private:
  std::unique_ptr<TempDir> home_;
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new IsolatedHome);
  return RUN_ALL_TESTS();
}
