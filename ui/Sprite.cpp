#include "ui/Sprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/properties/GlobalVariables.h"
#include "core/resources/ResourceManager.h"
#include "core/scene/PixelRounding.h"
#include "platform/graphics/Canvas.h"
#include "ui/ModifierFrame.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Sprite, TransformableNode)

namespace {

constexpr const char* kAnchorNames[] = {"topleft", "top",        "topright", "left",       "center",
                                        "right",   "bottomleft", "bottom",   "bottomright"};

// Halves round away from zero, the same rule in drawing, hit tests and crops.
int32_t NearestPixel(double value) {
  if (!std::isfinite(value)) return 0;
  return RoundToPixel(value < 0 ? -std::floor(-value + 0.5) : std::floor(value + 0.5));
}

// Where a crop of `size` starts on one axis so that the anchor keeps its place.
int32_t CropStart(int32_t position, int32_t size, int32_t extent, float anchor) {
  if (extent == 0) return position;
  return position + NearestPixel(-static_cast<double>(size) * anchor / extent);
}

}  // namespace

Sprite::Sprite() = default;

Sprite::Sprite(PropertyNode* node) : TransformableNode(node) {
  SetDefaults();
  ReadProperties(node != nullptr ? node : DUMMY_NODE);
}

Sprite::Sprite(int32_t x, int32_t y, Surface* image) {
  SetDefaults();
  GameNode::SetX(x);
  GameNode::SetY(y);
  SetImage(image);
}

Sprite::Sprite(int32_t x, int32_t y, int32_t width, int32_t height) {
  SetDefaults();
  GameNode::SetX(x);
  GameNode::SetY(y);
  width_ = width;
  height_ = height;
  AnchorPoint(anchorMode_);
}

Sprite::Sprite(const Sprite& other) : TransformableNode(AtPositionOf{&other}) {
  SetDefaults();
  frame_ = other.frame_;
  width_ = other.width_;
  height_ = other.height_;
  frameBaseRect_ = other.frameBaseRect_;
  frameRect_ = other.frameRect_;
  clipRect_ = other.clipRect_;
  cropRect_ = other.cropRect_;
  frameCount_ = other.frameCount_;
  frameStepX_ = other.frameStepX_;
  frameStepY_ = other.frameStepY_;
  reverse_ = other.reverse_;
  wrapStyle_ = other.wrapStyle_;
  alpha_ = other.alpha_;
  colour_ = other.colour_;
  smooth_ = other.smooth_;
  rotation_ = other.rotation_;
  scale_ = other.scale_;
  anchorMode_ = other.anchorMode_;
  anchorX_ = other.anchorX_;
  anchorY_ = other.anchorY_;
  clipChildren_ = other.clipChildren_;
  toolTip_ = other.toolTip_;
  SetImage(other.image_.get());
  SetFrameCount(other.frameCount_, false);
  SetFrame(other.frame_);
}

Sprite::~Sprite() { image_ = nullptr; }

Object* Sprite::Create(PropertyNode* node) { return new Sprite(node); }

void Sprite::SetDefaults() {
  frame_ = 0;
  dirty_ = true;
  width_ = 0;
  height_ = 0;
  frameBaseRect_.reset();
  frameRect_.reset();
  clipRect_.reset();
  clipChildren_ = true;
  cropRect_.reset();
  rotation_ = 0.0f;
  scale_ = 1.0f;
  frameCount_ = 1;
  frameStepX_ = 0;
  frameStepY_ = 0;
  reverse_ = 0;
  wrapStyle_ = kWrapLoop;
  image_ = nullptr;
  alpha_ = 255;
  colour_ = 0;
  smooth_ = false;
  anchorMode_ = kTopLeft;
  anchorX_ = 0.0f;
  anchorY_ = 0.0f;
  toolTip_.reset();
}

int32_t Sprite::AnchorByName(const std::string& name) {
  for (int32_t mode = 0; mode < kFreeAnchor; ++mode) {
    if (name == kAnchorNames[mode]) return mode;
  }
  return -1;
}

void Sprite::ReadProperties(PropertyNode* node) {
  ReadImage(node);
  if (node->HasChild("width")) SetWidth(node->GetInt("width", 0));
  if (node->HasChild("height")) SetHeight(node->GetInt("height", 0));
  if (node->HasChild("alpha")) Sprite::SetAlpha(node->GetInt("alpha", alpha_));
  if (node->HasChild("color")) Sprite::SetColor(node->GetInt("color", colour_));
  ReadFrames(node);
  ReadAnchor(node);
  if (node->HasChild("tooltip")) {
    SetToolTip(GlobalVariables::Text(node->GetString("tooltip", "")));
  }
  const bool initAnimation = node->GetBool("initanimation", true);
  if (frameCount_ > 1 && initAnimation) {
    SetFrameCount(frameCount_, node->GetBool("horizontalframelayout", false));
  }
  if (node->HasChild("smooth")) smooth_ = node->GetBool("smooth", false);
}

void Sprite::ReadImage(PropertyNode* node) {
  if (!node->HasChild("image")) return;
  Object* found =
      ResourceManager::GetResource(node->GetString("section", ""), node->GetString("image", ""));
  SetImage(ObjectCast<Surface>(found));
}

void Sprite::ReadFrames(PropertyNode* node) {
  frameStepX_ = node->GetInt("frameoffset_x", frameStepX_);
  frameStepY_ = node->GetInt("frameoffset_y", frameStepY_);
  if (node->HasChild("framecount")) frameCount_ = std::max(1, node->GetInt("framecount", 1));
  if (node->HasChild("currentframe")) SetFrame(node->GetInt("currentframe", 0));
  if (node->HasChild("reverseframes")) reverse_ = node->GetBool("reverseframes", false) ? 1 : 0;
  if (node->HasChild("framewrapstyle")) {
    const std::string style = node->GetString("framewrapstyle", "");
    if (style == "once") wrapStyle_ = kWrapOnce;
    if (style == "switch") wrapStyle_ = kWrapSwitch;
    if (style == "loop") wrapStyle_ = kWrapLoop;
  }
  if (node->HasChild("frametime")) {
    AddModifier(new ModifierFrame(-1, node->GetInt("frametime", ModifierFrame::kDefaultFrameTime)),
                true);
  }
}

void Sprite::ReadAnchor(PropertyNode* node) {
  if (node->HasChild("anchorpoint_x")) {
    SetAnchorPoint(node->GetFloat("anchorpoint_x", 0.0f), node->GetFloat("anchorpoint_y", 0.0f));
  } else if (node->HasChild("anchorpoint")) {
    const int32_t mode = AnchorByName(node->GetString("anchorpoint", ""));
    if (mode >= 0) SetAnchor(mode);
  }
}

void Sprite::SetX(int32_t x) {
  GameNode::SetX(x);
  if (cropRect_) SetCropWidth(cropRect_->width);
}

void Sprite::SetY(int32_t y) {
  GameNode::SetY(y);
  if (cropRect_) SetCropHeight(cropRect_->height);
}

void Sprite::SetFinished(bool finished) {
  if (finished != IsFinished()) dirty_ = true;
  GameNode::SetFinished(finished);
}

void Sprite::SetVisible(bool visible) {
  if (visible != IsVisible()) dirty_ = true;
  GameNode::SetVisible(visible);
}

void Sprite::SetWidth(int32_t width) {
  width_ = width;
  AnchorPoint(anchorMode_);
  if (cropRect_) SetCropWidth(cropRect_->width);
}

void Sprite::SetHeight(int32_t height) {
  height_ = height;
  AnchorPoint(anchorMode_);
  if (cropRect_) SetCropHeight(cropRect_->height);
}

void Sprite::SetSize(int32_t width, int32_t height) {
  SetWidth(width);
  SetHeight(height);
}

void Sprite::SetFrame(int32_t frame) {
  frame = std::clamp(frame, 0, std::max(0, frameCount_ - 1));
  if (frame == frame_ && frameRect_) return;
  if (!frameBaseRect_) return;
  frame_ = frame;
  const Rect& base = *frameBaseRect_;
  SetFrameRect(base.x + frame * frameStepX_, base.y + frame * frameStepY_, base.width, base.height);
}

void Sprite::SetRotation(float radians) {
  rotation_ = radians;
  dirty_ = true;
}

void Sprite::SetScale(float factor) { scale_ = factor; }

void Sprite::SetFrameCount(int32_t count, bool horizontal) {
  // A count of 0 from data would divide by zero below.
  if (count >= 0) frameCount_ = std::max(1, count);
  const int32_t sourceWidth = image_ ? image_->GetWidth() : width_;
  const int32_t sourceHeight = image_ ? image_->GetHeight() : height_;
  if (horizontal) {
    const int32_t frameWidth = sourceWidth / frameCount_;
    SetWidth(frameWidth);
    SetFrameBaseRect(0, 0, frameWidth, sourceHeight);
    SetFrameRect(0, 0, frameWidth, sourceHeight);
    frameStepX_ = frameWidth;
    frameStepY_ = 0;
  } else {
    const int32_t frameHeight = sourceHeight / frameCount_;
    SetHeight(frameHeight);
    SetFrameBaseRect(0, 0, sourceWidth, frameHeight);
    SetFrameRect(0, 0, sourceWidth, frameHeight);
    frameStepX_ = 0;
    frameStepY_ = frameHeight;
  }
  frame_ = 0;
  SetFrame(0);
}

void Sprite::SetToolTip(const WString& text) {
  if (text.empty()) {
    toolTip_.reset();
  } else {
    toolTip_ = text;
  }
}

int32_t Sprite::AnchorPixelX() const { return NearestPixel(anchorX_); }
int32_t Sprite::AnchorPixelY() const { return NearestPixel(anchorY_); }

bool Sprite::HitTest(int32_t x, int32_t y) {
  const int64_t lx = int64_t{x} - (int64_t{GetAbsoluteX()} - AnchorPixelX());
  const int64_t ly = int64_t{y} - (int64_t{GetAbsoluteY()} - AnchorPixelY());
  return lx >= 0 && lx < width_ && ly >= 0 && ly < height_;
}

void Sprite::SetImage(Surface* image) {
  if (image == image_.get()) return;
  image_ = image;
  FitToImage();
  dirty_ = true;
  if (image_) SetFrameCount(image_->GetFrameCount(), false);
}

void Sprite::SetAlpha(int32_t alpha) {
  if (alpha != alpha_) dirty_ = true;
  alpha_ = alpha;
}

void Sprite::SetColor(int32_t colour) {
  if (colour != colour_) dirty_ = true;
  colour_ = colour;
}

void Sprite::FitToImage() {
  SetWidth(image_ ? image_->GetWidth() : 0);
  SetHeight(image_ ? image_->GetHeight() : 0);
}

void Sprite::NextFrame() {
  int32_t f = reverse_ == 1 ? frame_ - 1 : frame_ + 1;
  if (f >= frameCount_) {
    if (wrapStyle_ == kWrapLoop) {
      f = 0;
    } else if (wrapStyle_ == kWrapSwitch) {
      f -= 2;
      reverse_ ^= 1;
    }
  }
  if (f < 0) {
    if (wrapStyle_ == kWrapLoop) {
      f = frameCount_ - 1;
    } else if (wrapStyle_ == kWrapSwitch) {
      f += 2;
      reverse_ ^= 1;
    }
  }
  if (f < 0 || f >= frameCount_) f = 0;
  SetFrame(f);
}

void Sprite::PutRect(std::optional<Rect>& slot, const Rect& rect) {
  if (!slot || !(*slot == rect)) dirty_ = true;
  slot = rect;
}

void Sprite::SetFrameBaseRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  PutRect(frameBaseRect_, Rect{x, y, w, h});
}

void Sprite::SetFrameRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  PutRect(frameRect_, Rect{x, y, w, h});
}

void Sprite::SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  PutRect(clipRect_, Rect{x, y, w, h});
}

void Sprite::RemoveClipRect() {
  if (clipRect_) dirty_ = true;
  clipRect_.reset();
}

void Sprite::SetCropRect(int32_t x, int32_t y, int32_t w, int32_t h) {
  PutRect(cropRect_, Rect{x, y, w, h});
}

void Sprite::RemoveCropRect() {
  if (cropRect_) dirty_ = true;
  cropRect_.reset();
}

void Sprite::SetCropWidth(int32_t width) {
  const int32_t cropX = CropStart(GetX(), width, width_, anchorX_);
  if (!cropRect_) {
    SetCropRect(cropX, GetY() - AnchorPixelY(), width, height_);
    return;
  }
  if (width != cropRect_->width) dirty_ = true;
  cropRect_->x = cropX;
  cropRect_->width = width;
}

void Sprite::SetCropHeight(int32_t height) {
  const int32_t cropY = CropStart(GetY(), height, height_, anchorY_);
  if (!cropRect_) {
    SetCropRect(GetX() - AnchorPixelX(), cropY, width_, height);
    return;
  }
  if (height != cropRect_->height) dirty_ = true;
  cropRect_->y = cropY;
  cropRect_->height = height;
}

void Sprite::SetAnchor(int32_t mode) {
  if (mode == anchorMode_) return;
  anchorMode_ = mode;
  AnchorPoint(mode);
  dirty_ = true;
}

void Sprite::SetAnchorPoint(float x, float y) {
  anchorX_ = x;
  anchorY_ = y;
  anchorMode_ = kFreeAnchor;
  dirty_ = true;
}

void Sprite::AnchorPoint(int32_t mode) {
  if (mode < 0 || mode >= kFreeAnchor) return;
  const float w = static_cast<float>(width_);
  const float h = static_cast<float>(height_);
  const int32_t column = mode % 3;
  const int32_t row = mode / 3;
  anchorX_ = column == 0 ? 0.0f : column == 1 ? w * 0.5f : w;
  anchorY_ = row == 0 ? 0.0f : row == 1 ? h * 0.5f : h;
}

Rect Sprite::SourceRect() const {
  if (frameRect_) return *frameRect_;
  return Rect{0, 0, image_->GetWidth(), image_->GetHeight()};
}

void Sprite::Draw(Canvas* canvas) {
  if (!image_ || canvas == nullptr) {
    dirty_ = false;
    return;
  }
  const int32_t savedAlpha = canvas->GetAlpha();
  canvas->SetAlpha(alpha_);
  const int32_t ax = AnchorPixelX();
  const int32_t ay = AnchorPixelY();
  const int32_t dx = GetX() - ax;
  const int32_t dy = GetY() - ay;
  std::optional<Rect> savedClip;
  if (clipRect_) {
    savedClip = canvas->GetClip();
    // The clip is relative to the parent, where the canvas's origin stands (inside a
    // buffered picture that is not the parent's place on the screen), and stays inside
    // the clip an ancestor set.
    canvas->IntersectClip(clipRect_->x + canvas->GetOriginX(), clipRect_->y + canvas->GetOriginY(),
                          clipRect_->width, clipRect_->height);
  }
  Surface* image = image_.get();
  if (rotation_ == 0.0f && scale_ == 1.0f) {
    const Rect source = SourceRect();
    if (cropRect_) {
      const Rect& crop = *cropRect_;
      if (smooth_) {
        canvas->DrawImageScaledSmooth(image, source.x, source.y, source.width, source.height,
                                      crop.x, crop.y, crop.width, crop.height);
      } else {
        canvas->DrawImageScaled(image, source.x, source.y, source.width, source.height, crop.x,
                                crop.y, crop.width, crop.height);
      }
    } else {
      canvas->DrawImage(image, dx, dy, source);
    }
  } else {
    const Rect source = frameRect_ ? *frameRect_ : Rect{0, 0, width_, height_};
    if (smooth_) {
      canvas->DrawImageRotatedSmooth(image, rotation_, scale_, dx, dy, source.x, source.y,
                                     source.width, source.height, ax, ay);
    } else {
      canvas->DrawImageRotated(image, rotation_, scale_, dx, dy, source.x, source.y, source.width,
                               source.height, ax, ay);
    }
  }
  canvas->SetAlpha(savedAlpha);
  if (savedClip) canvas->SetClip(*savedClip);
  dirty_ = false;
}
