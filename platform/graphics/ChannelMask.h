#pragma once
// An 8-bit one-channel bitmap: width x height bytes, rows width bytes apart. Fonts keep
// their glyph masks this way.

#include <cstdint>
#include <memory>

#include "core/object/Object.h"

class Surface;

class ChannelMask : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  ChannelMask();
  ~ChannelMask() override;

  // Nothing to reach: the bytes are always in memory.
  virtual bool Lock() { return true; }
  virtual bool Unlock() { return true; }

  uint8_t* GetBytes() const { return bytes_.get(); }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  // Gives the mask width x height cleared bytes; false when memory runs out.
  bool Allocate(int32_t width, int32_t height);

 private:
  std::unique_ptr<uint8_t[]> bytes_;
  int32_t width_ = 0;
  int32_t height_ = 0;
};

// A new mask (no reference taken) of a 32-bit surface's size whose byte i is the chosen
// channel of pixel i: 0 the top byte (alpha), 1 red, 2 green, 3 blue; any other number
// counts as 0. Null for a surface that is not 32-bit, cannot be locked or is too large.
ChannelMask* CreateChannelMask(Surface* surface, int32_t channel);
