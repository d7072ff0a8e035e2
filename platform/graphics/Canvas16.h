#pragma once
// The canvas of 16-bit 5-6-5 surfaces. Its own loops are not here yet: until they are, it
// draws nothing (the 32-bit loops of the base class never address 16-bit pixels).

#include "platform/graphics/Canvas.h"

class Canvas16 : public Canvas {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Canvas16(Surface* surface);
  ~Canvas16() override;

  using Canvas::CopyChannel;
  using Canvas::MaxChannel;
  using Canvas::MinChannel;
  using Canvas::SetChannelFromMask;

  void CopyChannel(Surface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                   int32_t) override {}
  void SetChannelFromMask(ChannelMask*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                          int32_t) override {}
  void MinChannel(Surface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                  int32_t) override {}
  void MaxChannel(Surface*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t,
                  int32_t) override {}
  void PrepareImage(Surface*) override {}
};
