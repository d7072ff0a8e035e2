#pragma once
// Pictures and property nodes for the toolkit tests.

#include <cstdint>
#include <string>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "platform/graphics/Surface32.h"

// A 32-bit picture of `frames` equal frames, side by side or stacked; frame i is filled
// with FrameColour(i).
inline uint32_t FrameColour(int32_t frame) { return 0xFF000000u | (0x101010u * (frame + 1)); }

inline Ref<Surface32> MakeSheet(int32_t frameWidth, int32_t frameHeight, int32_t frames,
                                bool horizontal) {
  const int32_t width = horizontal ? frameWidth * frames : frameWidth;
  const int32_t height = horizontal ? frameHeight : frameHeight * frames;
  Ref<Surface32> sheet(CreateSurface32(width, height));
  // Opaque pictures are copied, not blended, so their colours arrive exactly.
  sheet->SetUsesAlpha(false);
  auto* pixels = static_cast<uint32_t*>(sheet->GetPixels());
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const int32_t frame = horizontal ? x / frameWidth : y / frameHeight;
      pixels[sheet->PixelIndex(x, y)] = FrameColour(frame);
    }
  }
  return sheet;
}

// A description node with untyped attributes, as a property file gives them.
class NodeBuilder {
 public:
  explicit NodeBuilder(const char* typeName = "Sprite") : node_(new PropertyNode("", typeName)) {}
  NodeBuilder& Set(const std::string& name, const std::string& text) {
    node_->Add(new PropertyValue(name, text, Typing::Untyped));
    return *this;
  }
  PropertyNode* get() const { return node_.get(); }

 private:
  Ref<PropertyNode> node_;
};
