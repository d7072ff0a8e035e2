#pragma once
// The layout of the sprite plug-in's scene, shared by the plug-in and the test that
// works out the picture it must show.

#include <cstdint>

namespace sprite_scene {

struct Box {
  int32_t x, y, width, height;
};

constexpr uint32_t kBackgroundColour = 0x203040;
constexpr Box kBackground{0, 0, 640, 480};
// Drawn at half opacity over the background.
constexpr uint32_t kFadedColour = 0xE0C020;
constexpr Box kFaded{40, 40, 60, 40};
constexpr int32_t kFadedAlpha = 128;
// Centre-anchored, twice its size.
constexpr uint32_t kGrownColour = 0x30D060;
constexpr Box kGrown{200, 100, 20, 20};
constexpr float kGrownScale = 2.0f;
// Centre-anchored, turned a quarter: 60 x 20 becomes 20 x 60.
constexpr uint32_t kTurnedColour = 0xD04050;
constexpr Box kTurned{320, 100, 60, 20};
constexpr float kQuarterTurn = 1.57079633f;
// Three frames stepped once: it stops on the last.
constexpr uint32_t kFlipColours[3] = {0x800000, 0x008000, 0x0000C0};
constexpr Box kFlipbook{400, 200, 30, 30};
constexpr int32_t kFlipFrameTime = 30;
// The button lies under a moved parent; its window rectangle is (100, 300, 50, 30).
constexpr Box kButtonParent{50, 50, 0, 0};
constexpr Box kButton{50, 250, 50, 30};
constexpr uint32_t kButtonColour = 0x808080;
constexpr uint32_t kButtonPressedColour = 0xFFFF00;

}  // namespace sprite_scene
