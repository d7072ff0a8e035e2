#include "platform/graphics/ImageChannel.h"

ORBQUIZ_DEFINE_CLASS_RECORD(ImageChannel, Object)

ImageChannel::ImageChannel(Surface* surface, int32_t channel)
    : surface_(surface),
      width_(surface != nullptr ? surface->GetWidth() : 0),
      height_(surface != nullptr ? surface->GetHeight() : 0),
      channel_(channel) {}

ImageChannel::~ImageChannel() = default;
