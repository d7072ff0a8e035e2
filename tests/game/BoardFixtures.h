#pragma once
// The board view's tests: the five board pictures as loaded images of the section
// "scenegame", a board.xml in a fresh current folder, the event bus, and a frame loop
// that runs the view's modifiers as the scene's update walk does.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/object/Ref.h"
#include "core/resources/ResourceSection.h"
#include "game/scenes/UIBoard.h"
#include "platform/graphics/Surface32.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

class Resource;
class ResourceManager;

// A resource that is loaded already and gives `picture`, as an image resource does.
Ref<Resource> MakePictureResource(Surface* picture);

// A w x h picture whose pixel (x, y) is pixel(x, y), 0xAARRGGBB.
Ref<Surface32> MakePicture(int32_t width, int32_t height,
                           const std::function<uint32_t(int32_t, int32_t)>& pixel);
uint32_t PixelOf(Surface* surface, int32_t x, int32_t y);
// A map pixel of space n: area, or (blue 255) a step-aside point.
uint32_t Area(int32_t space);
uint32_t Point(int32_t space);

// A completion call-back's record: how often it ran, when (by the clock it reads), with
// which view, and the board view's chosen space at that moment.
struct BoardCompletion {
  int32_t calls = 0;
  int32_t at = -1;
  GameNode* view = nullptr;
  int32_t chosen = -1;
  const int32_t* clock = nullptr;
  static void Done(void* context, GameNode* view);
};

class BoardFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Stores the picture as the loaded image `name` of "scenegame"; null leaves it out.
  void AddPicture(const std::string& name, Surface* picture);
  // Pictures of the map's size: "BOARD" is 0xFF10xxyy, "BOARD_HIGHLIGHT" 0xFF20xxyy
  // (xx, yy the pixel's column and row), "BOARD_EMPTY" and "BOARD_EDGES" opaque grey.
  void AddPictures(Surface* map);
  // Writes media/properties/board.xml with `body` inside <board>.
  void WriteBoard(const std::string& body);
  UIBoard* MakeBoard();
  // Runs the board's modifiers for `frames` frames of `step` ms, calling `each` after
  // every frame with the time since the first.
  void Run(int32_t frames, int32_t step = 10, const std::function<void(int32_t)>& each = {});

  TempDir dir;
  std::unique_ptr<ScopedCurrentFolder> inDir;
  ResourceManager* manager = nullptr;
  Ref<ResourceSection> section;
  Ref<UIBoard> board;
  int32_t clock = 0;
};
