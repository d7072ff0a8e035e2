#include "platform/graphics/Canvas16.h"

#include "platform/graphics/DDSurface.h"
#include "platform/graphics/PixelLoops16.h"
#include "platform/graphics/PixelLoops32.h"
#include "platform/graphics/SurfaceLock.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Canvas16, Canvas)

namespace {

// The smallest scale a rotated image is drawn at, compared as a double.
constexpr double kMinimumScale = static_cast<double>(0.0001f);

// Whether the copy holds an image of this size.
bool Fits(Surface16* copy, Surface* image) {
  return copy != nullptr && copy->GetWidth() == image->GetWidth() &&
         copy->GetHeight() == image->GetHeight();
}

// The form of a transformed blit from the copy: its alpha plane counts only when it has one.
BlitForm FormFor(Surface16* copy, int32_t alpha) {
  return BlitFormFor(copy->UsesAlpha() && copy->GetAlphaPlane() != nullptr, alpha);
}

}  // namespace

Canvas16::Canvas16(Surface* surface) : Canvas(surface) {}

Canvas16::~Canvas16() = default;

Surface16* Canvas16::Target() { return As16Bit(GetSurface()); }

Surface16* Canvas16::PreparedCopy(Surface* image) {
  PrepareImage(image);
  Surface16* copy = As16Bit(image->GetDisplayCopy());
  return Fits(copy, image) ? copy : nullptr;
}

void Canvas16::PlotPixel(int32_t x, int32_t y) {
  const int32_t alpha = GetAlpha();
  if (!PlacePoint(x, y) || alpha == 0) return;
  PlotPixel16(GetSurface(), x, y, packed_, alpha);
}

void Canvas16::SetPixelChannel(int32_t channel, int32_t value, int32_t x, int32_t y) {
  if (!PlacePoint(x, y)) return;
  SetChannel16(GetSurface(), channel, value, x, y);
}

void Canvas16::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  const int32_t alpha = GetAlpha();
  if (!PlaceLine(x1, y1, x2, y2) || alpha == 0) return;
  Line16(GetSurface(), x1, y1, x2, y2, packed_, alpha);
}

void Canvas16::SetLineChannel(int32_t channel, int32_t value, int32_t x1, int32_t y1, int32_t x2,
                              int32_t y2) {
  if (!PlaceLine(x1, y1, x2, y2)) return;
  ChannelLine16(GetSurface(), channel, value, x1, y1, x2, y2);
}

void Canvas16::DrawLineSmooth(float x1, float y1, float x2, float y2) {
  if (GetAlpha() == 0 || !PlaceSmoothLine(x1, y1, x2, y2)) return;
  SmoothLine(GetSurface(), x1, y1, x2, y2, packed_, &BlendPixel16);
}

void Canvas16::FillRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  const Rect area = PlaceRect(x, y, w, h);
  const int32_t alpha = GetAlpha();
  if (area.IsEmpty() || alpha == 0) return;
  FillRect16(GetSurface(), area.x, area.y, area.width, area.height, packed_, alpha);
}

void Canvas16::FillRectChannel(int32_t channel, int32_t value, int32_t x, int32_t y, int32_t w,
                               int32_t h) {
  const Rect area = PlaceRect(x, y, w, h);
  if (area.IsEmpty()) return;
  FillChannelRect16(GetSurface(), channel, value, area.x, area.y, area.width, area.height);
}

void Canvas16::FillSpan(int32_t x1, int32_t x2, int32_t y) {
  if (!PlaceSpan(x1, x2, y) || GetAlpha() != 255) return;
  FillSpan16(GetSurface(), x1, x2, y, packed_);
}

void Canvas16::DrawImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh) {
  Surface16* target = Target();
  if (image == nullptr || target == nullptr ||
      !PlaceBlit(image->GetWidth(), image->GetHeight(), x, y, sx, sy, sw, sh))
    return;
  Surface16* copy = PreparedCopy(image);
  const int32_t alpha = GetAlpha();
  if (copy == nullptr || alpha == 0) return;
  DrawImageRows16(target, copy, copy->UsesAlpha(), x, y, sx, sy, sw, sh, alpha);
}

void Canvas16::DrawImageRotated(Surface* image, double angle, double scale, int32_t x, int32_t y,
                                int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t pivotX,
                                int32_t pivotY) {
  Surface16* target = Target();
  if (image == nullptr || target == nullptr) return;
  x += GetOriginX();
  y += GetOriginY();
  const int32_t alpha = GetAlpha();
  if ((scale >= -kMinimumScale && scale <= kMinimumScale) || alpha == 0) return;
  Surface16* copy = PreparedCopy(image);
  if (copy == nullptr) return;
  RotateBlit16(copy, sx, sy, sw, sh, target, DrawableClip(), x, y, pivotX, pivotY, angle, scale,
               FormFor(copy, alpha), alpha);
}

void Canvas16::DrawImageRotatedSmooth(Surface* image, double angle, double scale, int32_t x,
                                      int32_t y, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                      int32_t pivotX, int32_t pivotY) {
  DrawImageRotated(image, angle, scale, x, y, sx, sy, sw, sh, pivotX, pivotY);
}

void Canvas16::DrawImageScaled(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                               int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  Surface16* target = Target();
  if (image == nullptr || target == nullptr) return;
  dx += GetOriginX();
  dy += GetOriginY();
  if (int64_t{dx} + dw < 0 || int64_t{dy} + dh < 0 || dw <= 0 || dh <= 0) return;
  const int32_t alpha = GetAlpha();
  if (alpha == 0) return;
  Surface16* copy = PreparedCopy(image);
  if (copy == nullptr) return;
  ScaleBlit16(copy, sx, sy, sw, sh, target, dx, dy, dw, dh, DrawableClip(), FormFor(copy, alpha),
              alpha);
}

void Canvas16::DrawImageScaledSmooth(Surface* image, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                                     int32_t dx, int32_t dy, int32_t dw, int32_t dh) {
  DrawImageScaled(image, sx, sy, sw, sh, dx, dy, dw, dh);
}

void Canvas16::CopyImage(Surface* image, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                         int32_t sh) {
  Surface16* target = Target();
  if (image == nullptr || target == nullptr ||
      !PlaceBlit(image->GetWidth(), image->GetHeight(), x, y, sx, sy, sw, sh))
    return;
  Surface16* copy = PreparedCopy(image);
  if (copy != nullptr) CopyImageRows16(target, copy, x, y, sx, sy, sw, sh);
}

void Canvas16::FillMask(ChannelMask* mask, int32_t x, int32_t y, int32_t sx, int32_t sy, int32_t sw,
                        int32_t sh) {
  Surface16* target = Target();
  if (mask == nullptr || target == nullptr ||
      !PlaceBlit(mask->GetWidth(), mask->GetHeight(), x, y, sx, sy, sw, sh))
    return;
  const int32_t alpha = GetAlpha();
  if (alpha == 0) return;
  FillMaskRows16(target, mask, x, y, sx, sy, sw, sh, packed_, alpha);
}

void Canvas16::AlphaPlane(ChannelRule rule, Surface* image, int32_t x, int32_t y, int32_t sx,
                          int32_t sy, int32_t sw, int32_t sh) {
  Surface16* target = Target();
  // The display's surface has no alpha plane: nothing to change, nothing to read.
  if (image == nullptr || target == nullptr || target->GetAlphaPlane() == nullptr ||
      !PlaceBlit(image->GetWidth(), image->GetHeight(), x, y, sx, sy, sw, sh))
    return;
  Surface16* copy = PreparedCopy(image);
  if (copy != nullptr) AlphaPlaneRows16(rule, target, copy, x, y, sx, sy, sw, sh);
}

void Canvas16::CopyChannel(Surface* image, int32_t, int32_t x, int32_t y, int32_t sx, int32_t sy,
                           int32_t sw, int32_t sh) {
  AlphaPlane(ChannelRule::kCopy, image, x, y, sx, sy, sw, sh);
}

void Canvas16::MinChannel(Surface* image, int32_t, int32_t x, int32_t y, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
  AlphaPlane(ChannelRule::kMin, image, x, y, sx, sy, sw, sh);
}

void Canvas16::MaxChannel(Surface* image, int32_t, int32_t x, int32_t y, int32_t sx, int32_t sy,
                          int32_t sw, int32_t sh) {
  AlphaPlane(ChannelRule::kMax, image, x, y, sx, sy, sw, sh);
}

void Canvas16::SetChannelFromMask(ChannelMask* mask, int32_t, int32_t x, int32_t y, int32_t sx,
                                  int32_t sy, int32_t sw, int32_t sh) {
  Surface16* target = Target();
  // Cut to the mask too, so that a source rectangle reaching past it reads nothing more.
  if (mask == nullptr || target == nullptr ||
      !PlaceBlit(mask->GetWidth(), mask->GetHeight(), x, y, sx, sy, sw, sh))
    return;
  MaskToAlphaPlane16(target, mask, x, y, sx, sy, sw, sh);
}

void Canvas16::PrepareImage(Surface* image) {
  if (image == nullptr) return;
  if (As16Bit(image) != nullptr) {
    image->SetDisplayCopy(image);
    image->SetChanged(false);
    return;
  }
  if (!Is32Bit(image)) return;
  Surface16* copy = As16Bit(image->GetDisplayCopy());
  const bool usable =
      Fits(copy, image) && copy->GetAlphaPlane() != nullptr && !IsKindOf<DDSurface16>(copy);
  if (usable) {
    if (image->IsChanged()) RefreshSurface16(copy, image);
  } else {
    copy = ConvertSurface32To16(image);
    if (copy == nullptr) return;
    image->SetDisplayCopy(copy);
  }
  // Painters switch an image's alpha off and on between draws: the copy follows.
  copy->SetUsesAlpha(image->UsesAlpha());
  image->SetChanged(false);
}

void Canvas16::SetColor(uint32_t colour) {
  Canvas::SetColor(colour);
  packed_ = static_cast<uint16_t>(GetSurface()->GetPixelFormat().PackColor(colour));
}
