/*
 * Draws images, masks and single channels onto a 32-bit surface. FillMask, Channel and
 * SetChannelFromMask follow one path: reject a null source, add the canvas origin, run ClipBlit,
 * then pass the rectangle to a row routine. Copy, minimum and maximum differ only in the rule they
 * hand to Channel, while PrepareImage settles which surface serves as an image's display copy.
 */
#include "platform/graphics/Canvas32.h"

#include "platform/graphics/DDSurface.h"
#include "platform/graphics/Surface32.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Canvas32, Canvas)

Canvas32::Canvas32(Surface* surface) : Canvas(surface) {}

Canvas32::~Canvas32() = default;

void Canvas32::DrawImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh) {
  DrawImageWith(RowKernels(), image, x, y, sx, sy, sw, sh);
}

void Canvas32::FillMask(ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                        int32_t sh) {
  if (mask == nullptr) return;
  // The origin goes in before ClipBlit, so clipping and the row routine both work with the same
  // shifted position.
  x += GetOriginX();
  y += GetOriginY();
  // A true result ends the call before any row is touched.
  if (ClipBlit(x, y, mask->GetWidth(), mask->GetHeight(), sx, sy, sw, sh)) return;
  const int32_t alpha = GetAlpha();
  if (alpha == 0) return;
  FillMaskRows32(RowKernels(), GetSurface(), mask, x, y, sx, sy, sw, sh, GetColor(), alpha);
}

void Canvas32::Channel(ChannelRule rule, Surface* image, int32_t channel, int32_t x, int32_t y,
                       int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (image == nullptr) return;
  x += GetOriginX();
  y += GetOriginY();
  if (ClipBlit(x, y, image->GetWidth(), image->GetHeight(), sx, sy, sw, sh)) return;
  ChannelRows32(rule, GetSurface(), image, channel, x, y, sx, sy, sw, sh);
}

void Canvas32::CopyChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx,
                           int32_t sy, int32_t sw, int32_t sh) {
  Channel(ChannelRule::kCopy, image, channel, x, y, sx, sy, sw, sh);
}

void Canvas32::MinChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx,
                          int32_t sy, int32_t sw, int32_t sh) {
  Channel(ChannelRule::kMin, image, channel, x, y, sx, sy, sw, sh);
}

void Canvas32::MaxChannel(Surface* image, int32_t channel, int32_t x, int32_t y, int32_t sx,
                          int32_t sy, int32_t sw, int32_t sh) {
  Channel(ChannelRule::kMax, image, channel, x, y, sx, sy, sw, sh);
}

void Canvas32::SetChannelFromMask(ChannelMask* mask, int32_t channel, int32_t x, int32_t y,
                                  int32_t sx, int32_t sy, int32_t sw, int32_t sh) {
  if (mask == nullptr) return;
  x += GetOriginX();
  y += GetOriginY();
  if (ClipBlit(x, y, mask->GetWidth(), mask->GetHeight(), sx, sy, sw, sh)) return;
  MaskToChannelRows32(GetSurface(), mask, channel, x, y, sx, sy, sw, sh);
}

void Canvas32::PrepareImage(Surface* image) {
  if (image == nullptr) return;
  Surface* copy = image->GetDisplayCopy();
  // DDSurface32 derives from Surface32, so the first test alone would accept it; the second makes
  // the image replace such a copy. A display copy that is a Surface32 of another kind stays in
  // place.
  if (!IsKindOf<Surface32>(copy) || IsKindOf<DDSurface32>(copy)) image->SetDisplayCopy(image);
  // The display copy can be a separate surface, so the image's alpha flag has to be carried over
  // to it.
  image->GetDisplayCopy()->SetUsesAlpha(image->UsesAlpha());
  image->SetChanged(false);
}
