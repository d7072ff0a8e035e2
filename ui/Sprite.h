#pragma once
// The image node of the scene tree and the base of every visible widget. A sprite shows
// one frame of its image (a sheet cut into equal frames side by side or stacked), placed
// by its anchor point, which is also the centre of rotation and scaling and the fixed
// point of the crop rectangle. It may be stretched into a crop rectangle, limited by a
// clip rectangle (relative to its parent), drawn with a global alpha and carry a tooltip.
//
// The dirty flag is set by every change that alters the picture and cleared by Draw;
// buffered dialogs read it to know when to rebuild their picture.

#include <cstdint>
#include <memory>
#include <optional>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/scene/TransformableNode.h"
#include "core/text/Text.h"
#include "platform/graphics/Rect.h"
#include "platform/graphics/Surface.h"

class Canvas;

class Sprite : public TransformableNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  enum WrapStyle : int32_t { kWrapOnce = 0, kWrapSwitch = 1, kWrapLoop = 2 };
  enum Anchor : int32_t {
    kTopLeft = 0,
    kTop,
    kTopRight,
    kLeft,
    kCenter,
    kRight,
    kBottomLeft,
    kBottom,
    kBottomRight,
    kFreeAnchor
  };

  Sprite();
  // Reads the keys of a sprite description after the node's own ones; null reads as the
  // empty node.
  explicit Sprite(PropertyNode* node);
  Sprite(int32_t x, int32_t y, Surface* image);
  Sprite(int32_t x, int32_t y, int32_t width, int32_t height);
  // Takes over every field; the frames of the copy are re-cut stacked vertically.
  Sprite(const Sprite& other);
  Sprite& operator=(const Sprite&) = delete;
  ~Sprite() override;

  // Factory creator registered as "Sprite".
  static Object* Create(PropertyNode* node);

  void SetX(int32_t x) override;
  void SetY(int32_t y) override;
  void SetFinished(bool finished) override;
  void SetVisible(bool visible) override;

  virtual void Draw(Canvas* canvas);
  virtual void SetWidth(int32_t width);
  virtual void SetHeight(int32_t height);
  virtual void SetSize(int32_t width, int32_t height);
  // Frames outside 0 to frame count - 1 are clamped into it.
  virtual void SetFrame(int32_t frame);
  void SetRotation(float radians) override;
  virtual float GetRotation() const { return rotation_; }
  // Leaves the dirty flag alone.
  void SetScale(float factor) override;
  virtual float GetScale() const { return scale_; }
  // Cuts the image into `count` frames; a negative count keeps the present one, and a
  // count below 1 otherwise is taken as 1.
  virtual void SetFrameCount(int32_t count, bool horizontal);
  // An empty text removes the tooltip.
  virtual void SetToolTip(const WString& text);
  // Whether the point, in window coordinates, lies in the sprite's rectangle.
  virtual bool HitTest(int32_t x, int32_t y);
  virtual Surface* GetImage() const { return image_.get(); }
  virtual void SetImage(Surface* image);
  virtual void SetAlpha(int32_t alpha);
  virtual void SetColor(int32_t colour);

  void SetDefaults();
  void FitToImage();
  void NextFrame();
  void SetFrameBaseRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void SetFrameRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void SetClipRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void RemoveClipRect();
  void SetCropRect(int32_t x, int32_t y, int32_t w, int32_t h);
  void RemoveCropRect();
  // Squeeze or stretch the drawn picture along one axis about the anchor point.
  void SetCropWidth(int32_t width);
  void SetCropHeight(int32_t height);
  void SetAnchor(int32_t mode);
  void SetAnchorPoint(float x, float y);
  // Puts the offset of a named anchor for the present size; the free mode leaves it.
  void AnchorPoint(int32_t mode);

  int32_t GetFrame() const { return frame_; }
  int32_t GetFrameCount() const { return frameCount_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  int32_t GetAlpha() const { return alpha_; }
  int32_t GetColor() const { return colour_; }
  bool IsDirty() const { return dirty_; }
  void SetDirty(bool dirty) { dirty_ = dirty; }
  bool IsReverse() const { return reverse_ != 0; }
  void SetReverse(bool reverse) { reverse_ = reverse ? 1 : 0; }
  int32_t GetWrapStyle() const { return wrapStyle_; }
  void SetWrapStyle(int32_t style) { wrapStyle_ = style; }
  int32_t GetFrameStepX() const { return frameStepX_; }
  int32_t GetFrameStepY() const { return frameStepY_; }
  bool IsSmooth() const { return smooth_; }
  void SetSmooth(bool smooth) { smooth_ = smooth; }
  bool GetClipChildren() const { return clipChildren_; }
  void SetClipChildren(bool clip) { clipChildren_ = clip; }
  int32_t GetAnchor() const { return anchorMode_; }
  float GetAnchorX() const { return anchorX_; }
  float GetAnchorY() const { return anchorY_; }
  // The anchor offset in whole pixels, as drawing and hit testing use it.
  int32_t AnchorPixelX() const;
  int32_t AnchorPixelY() const;
  const std::optional<Rect>& GetFrameBaseRect() const { return frameBaseRect_; }
  const std::optional<Rect>& GetFrameRect() const { return frameRect_; }
  const std::optional<Rect>& GetClipRect() const { return clipRect_; }
  const std::optional<Rect>& GetCropRect() const { return cropRect_; }
  const std::optional<WString>& GetToolTip() const { return toolTip_; }

  // The anchor mode of a name of the "anchorpoint" key, or -1.
  static int32_t AnchorByName(const std::string& name);

 private:
  void ReadProperties(PropertyNode* node);
  void ReadImage(PropertyNode* node);
  void ReadFrames(PropertyNode* node);
  void ReadAnchor(PropertyNode* node);
  // Creates or overwrites one of the optional rectangles, dirty on creation or change.
  void PutRect(std::optional<Rect>& slot, const Rect& rect);
  // The source rectangle of the current frame, or the whole image.
  Rect SourceRect() const;

  int32_t frame_ = 0;
  bool dirty_ = true;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::optional<Rect> frameBaseRect_;
  std::optional<Rect> frameRect_;
  std::optional<Rect> clipRect_;
  bool clipChildren_ = true;
  std::optional<Rect> cropRect_;
  float rotation_ = 0.0f;
  float scale_ = 1.0f;
  int32_t frameCount_ = 1;
  int32_t frameStepX_ = 0;
  int32_t frameStepY_ = 0;
  int32_t reverse_ = 0;
  int32_t wrapStyle_ = kWrapLoop;
  Ref<Surface> image_;
  int32_t alpha_ = 255;
  int32_t colour_ = 0;
  bool smooth_ = false;
  int32_t anchorMode_ = kTopLeft;
  float anchorX_ = 0.0f;
  float anchorY_ = 0.0f;
  std::optional<WString> toolTip_;
};
