#pragma once
// A board of 73 spaces for the tokens and their layer, with the depths, centres and
// pass-through points a test gives, and a log of the room the tokens are asked to make
// ("room 12", "hub room 300,200", "restore 12", "gap 73").

#include <array>
#include <string>
#include <vector>

#include "game/scenes/TokenSpaces.h"

class FakeTokenBoard : public TokenSpaces {
 public:
  struct Space {
    std::vector<UIToken*> tokens;
    int32_t depth = 0;
    int32_t centerY = 0;
    int32_t passX = 0;
    int32_t passY = 0;
  };

  // Space n passes at (10 n, 5 n) and lies at depth 5 n; it is the instance while it lives.
  FakeTokenBoard() {
    for (int32_t n = 1; n <= kSpaceCount; ++n) {
      Space& space = spaces_[static_cast<size_t>(n)];
      space.depth = space.centerY = space.passY = 5 * n;
      space.passX = 10 * n;
    }
    SetInstance(this);
  }
  ~FakeTokenBoard() override { SetInstance(nullptr); }

  Space& At(int32_t n) { return spaces_[static_cast<size_t>(n)]; }
  std::vector<std::string> log;

  std::vector<UIToken*>* TokensOn(int32_t n) override {
    return n >= 1 && n <= kSpaceCount ? &At(n).tokens : nullptr;
  }
  int32_t DepthOf(int32_t n) const override { return Get(n).depth; }
  int32_t CenterYOf(int32_t n) const override { return Get(n).centerY; }
  int32_t PassThroughXOf(int32_t n) const override { return Get(n).passX; }
  int32_t PassThroughYOf(int32_t n) const override { return Get(n).passY; }
  int32_t LandingXOf(int32_t n) const override { return Get(n).passX; }
  int32_t LandingYOf(int32_t n) const override { return Get(n).passY - 1; }
  void MakeRoom(int32_t n, int32_t) override { log.push_back("room " + std::to_string(n)); }
  void MakeRoomAtHub(int32_t x, int32_t y) override {
    log.push_back("hub room " + std::to_string(x) + "," + std::to_string(y));
  }
  void RestoreLayout(int32_t n, int32_t) override { log.push_back("restore " + std::to_string(n)); }
  void CloseGap(int32_t n) override { log.push_back("gap " + std::to_string(n)); }
  void LayoutTokens(int32_t n) override { log.push_back("layout " + std::to_string(n)); }

 private:
  const Space& Get(int32_t n) const { return spaces_[static_cast<size_t>(n)]; }
  std::array<Space, kSpaceCount + 1> spaces_{};
};
