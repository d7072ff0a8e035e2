#include "ui/Sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "platform/graphics/Canvas.h"
#include "tests/ui/UiFixtures.h"
#include "ui/ModifierFrame.h"
#include "ui/UiClasses.h"

namespace {

uint32_t Colour(int32_t frame) { return FrameColour(frame) & 0xFFFFFF; }

Ref<Sprite> FromNode(const NodeBuilder& node) { return Ref<Sprite>(new Sprite(node.get())); }

uint32_t Pixel(Surface* surface, int32_t x, int32_t y) {
  // The colour only: drawing keeps the target's alpha byte.
  return static_cast<uint32_t*>(surface->GetPixels())[surface->PixelIndex(x, y)] & 0xFFFFFF;
}

}  // namespace

TEST(SpriteAnchor, CentreAnchorPlacesTheRectangleAroundThePosition) {
  Ref<Sprite> sprite = FromNode(NodeBuilder()
                                    .Set("x", "100")
                                    .Set("y", "100")
                                    .Set("width", "40")
                                    .Set("height", "20")
                                    .Set("anchorpoint", "center"));
  struct Case {
    int32_t x, y;
    bool inside;
  };
  for (const Case& c : std::vector<Case>{{80, 90, true},
                                         {119, 109, true},
                                         {120, 100, false},
                                         {100, 110, false},
                                         {79, 100, false},
                                         {100, 89, false}}) {
    EXPECT_EQ(sprite->HitTest(c.x, c.y), c.inside) << c.x << "," << c.y;
  }
}

TEST(SpriteAnchor, HitTestAddsTheAncestorsPositions) {
  Ref<GameNode> parent(new GameNode());
  parent->SetPosition(10, 20);
  auto* sprite = new Sprite(5, 5, 10, 10);
  parent->AddChild(sprite);
  EXPECT_TRUE(sprite->HitTest(15, 25));
  EXPECT_TRUE(sprite->HitTest(24, 34));
  EXPECT_FALSE(sprite->HitTest(14, 25));
  EXPECT_FALSE(sprite->HitTest(25, 34));
}

TEST(SpriteAnchor, NamedAnchorsFollowTheSizeAndTheFreeOneStays) {
  Ref<Sprite> named = FromNode(
      NodeBuilder().Set("width", "40").Set("height", "20").Set("anchorpoint", "bottomright"));
  EXPECT_EQ(named->GetAnchorX(), 40.0f);
  EXPECT_EQ(named->GetAnchorY(), 20.0f);
  named->SetWidth(60);
  EXPECT_EQ(named->GetAnchorX(), 60.0f);

  Ref<Sprite> free = FromNode(NodeBuilder()
                                  .Set("width", "40")
                                  .Set("anchorpoint", "center")
                                  .Set("anchorpoint_x", "7.5")
                                  .Set("anchorpoint_y", "2.25"));
  EXPECT_EQ(free->GetAnchor(), Sprite::kFreeAnchor);
  free->SetWidth(100);
  EXPECT_EQ(free->GetAnchorX(), 7.5f);
  EXPECT_EQ(free->GetAnchorY(), 2.25f);

  Ref<Sprite> unknown = FromNode(NodeBuilder().Set("anchorpoint", "Center"));
  EXPECT_EQ(unknown->GetAnchor(), Sprite::kTopLeft);
}

TEST(SpriteFrames, HorizontalSheetIsCutIntoFramesSideBySide) {
  Ref<Surface32> sheet = MakeSheet(50, 50, 4, true);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  sprite->SetFrameCount(4, true);
  EXPECT_EQ(sprite->GetWidth(), 50);
  EXPECT_EQ(sprite->GetHeight(), 50);
  sprite->SetFrame(2);
  EXPECT_EQ(*sprite->GetFrameRect(), (Rect{100, 0, 50, 50}));
}

TEST(SpriteFrames, ImageFrameCountStacksTheFramesVertically) {
  Ref<Surface32> sheet = MakeSheet(30, 10, 4, false);
  sheet->SetFrameCount(4);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  EXPECT_EQ(sprite->GetFrameCount(), 4);
  EXPECT_EQ(sprite->GetWidth(), 30);
  EXPECT_EQ(sprite->GetHeight(), 10);
  EXPECT_EQ(*sprite->GetFrameRect(), (Rect{0, 0, 30, 10}));
  sprite->SetFrame(3);
  EXPECT_EQ(*sprite->GetFrameRect(), (Rect{0, 30, 30, 10}));
}

TEST(SpriteFrames, ZeroFramesCountAsOne) {
  Ref<Surface32> sheet = MakeSheet(30, 10, 1, false);
  sheet->SetFrameCount(0);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  EXPECT_EQ(sprite->GetFrameCount(), 1);
  EXPECT_EQ(sprite->GetHeight(), 10);
  sprite->SetFrameCount(0, true);
  EXPECT_EQ(sprite->GetWidth(), 30);
  Ref<Sprite> described = FromNode(NodeBuilder().Set("width", "8").Set("framecount", "0"));
  EXPECT_EQ(described->GetFrameCount(), 1);
}

TEST(SpriteFrames, OutOfRangeFramesAreClamped) {
  Ref<Surface32> sheet = MakeSheet(10, 10, 3, false);
  sheet->SetFrameCount(3);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  sprite->SetFrame(7);
  EXPECT_EQ(sprite->GetFrame(), 2);
  sprite->SetFrame(-4);
  EXPECT_EQ(sprite->GetFrame(), 0);
}

TEST(SpriteFrames, ReCutResetsTheFrameUnlessInitAnimationIsOff) {
  // Without an image the sprite's own size is cut: 80 high in 4 frames of 20.
  Ref<Sprite> reset = FromNode(NodeBuilder()
                                   .Set("width", "40")
                                   .Set("height", "80")
                                   .Set("framecount", "4")
                                   .Set("currentframe", "2"));
  EXPECT_EQ(reset->GetFrame(), 0);
  EXPECT_EQ(reset->GetHeight(), 20);

  Ref<Sprite> kept = FromNode(NodeBuilder()
                                  .Set("width", "40")
                                  .Set("height", "80")
                                  .Set("framecount", "4")
                                  .Set("initanimation", "false"));
  EXPECT_EQ(kept->GetHeight(), 80);
  EXPECT_EQ(kept->GetFrameCount(), 4);
}

TEST(SpriteFrames, SteppingFollowsTheWrapStyle) {
  struct Case {
    int32_t style;
    bool reverse;
    std::vector<int32_t> frames;
  };
  const std::vector<Case> cases{
      {Sprite::kWrapSwitch, false, {1, 2, 1, 0, 1, 2}}, {Sprite::kWrapLoop, false, {1, 2, 0, 1}},
      {Sprite::kWrapLoop, true, {2, 1, 0, 2}},          {Sprite::kWrapOnce, false, {1, 2, 0, 1}},
      {Sprite::kWrapSwitch, true, {1, 2, 1, 0}},
  };
  for (const Case& c : cases) {
    Ref<Surface32> sheet = MakeSheet(4, 4, 3, false);
    sheet->SetFrameCount(3);
    Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
    sprite->SetWrapStyle(c.style);
    sprite->SetReverse(c.reverse);
    std::vector<int32_t> seen;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      sprite->NextFrame();
      seen.push_back(sprite->GetFrame());
    }
    EXPECT_EQ(seen, c.frames) << "style " << c.style << " reverse " << c.reverse;
  }
}

TEST(SpriteFrames, DescriptionReadsTheFrameKeys) {
  Ref<Sprite> sprite = FromNode(NodeBuilder()
                                    .Set("framewrapstyle", "switch")
                                    .Set("reverseframes", "true")
                                    .Set("frametime", "40")
                                    .Set("smooth", "true")
                                    .Set("alpha", "99")
                                    .Set("color", "#00FF00"));
  EXPECT_EQ(sprite->GetWrapStyle(), Sprite::kWrapSwitch);
  EXPECT_TRUE(sprite->IsReverse());
  EXPECT_TRUE(sprite->IsSmooth());
  EXPECT_EQ(sprite->GetAlpha(), 99);
  EXPECT_EQ(sprite->GetColor(), 0x00FF00);
  EXPECT_EQ(sprite->ModifierCount(), 1);
  Ref<Sprite> other = FromNode(NodeBuilder().Set("framewrapstyle", "Loop"));
  EXPECT_EQ(other->GetWrapStyle(), Sprite::kWrapLoop);
}

TEST(SpriteFrames, CopyReCutsTheFramesVertically) {
  Ref<Surface32> sheet = MakeSheet(10, 10, 3, false);
  sheet->SetFrameCount(3);
  Ref<Sprite> original(new Sprite(4, 5, sheet.get()));
  original->SetFrame(1);
  original->SetAlpha(77);
  original->SetAnchor(Sprite::kCenter);
  {
    Ref<Sprite> copy(new Sprite(*original));
    EXPECT_EQ(copy->GetX(), 4);
    EXPECT_EQ(copy->GetY(), 5);
    EXPECT_EQ(copy->GetFrame(), 1);
    EXPECT_EQ(copy->GetAlpha(), 77);
    EXPECT_EQ(copy->GetAnchor(), Sprite::kCenter);
    EXPECT_EQ(*copy->GetFrameRect(), (Rect{0, 10, 10, 10}));
    EXPECT_EQ(copy->GetImage(), sheet.get());
  }
}

TEST(SpriteCrop, CropWidthSqueezesAboutTheAnchor) {
  Ref<Sprite> sprite = FromNode(NodeBuilder()
                                    .Set("x", "100")
                                    .Set("y", "50")
                                    .Set("width", "40")
                                    .Set("height", "20")
                                    .Set("anchorpoint", "center"));
  sprite->SetCropWidth(0);
  EXPECT_EQ(*sprite->GetCropRect(), (Rect{100, 40, 0, 20}));
  sprite->SetCropWidth(40);
  EXPECT_EQ(*sprite->GetCropRect(), (Rect{80, 40, 40, 20}));
  // The crop follows the sprite.
  sprite->SetX(110);
  EXPECT_EQ(sprite->GetCropRect()->x, 90);
}

TEST(SpriteDirty, ChangesThatAlterThePictureSetTheFlag) {
  Ref<Sprite> sprite(new Sprite(0, 0, 10, 10));
  sprite->SetDirty(false);
  sprite->SetScale(2.0f);
  EXPECT_FALSE(sprite->IsDirty());
  sprite->SetX(5);
  EXPECT_FALSE(sprite->IsDirty());
  sprite->SetAlpha(255);
  EXPECT_FALSE(sprite->IsDirty());
  sprite->SetRotation(0.5f);
  EXPECT_TRUE(sprite->IsDirty());
  sprite->SetDirty(false);
  sprite->SetVisible(false);
  EXPECT_TRUE(sprite->IsDirty());
  sprite->Draw(nullptr);
  EXPECT_FALSE(sprite->IsDirty());
  sprite->SetClipRect(1, 2, 3, 4);
  EXPECT_TRUE(sprite->IsDirty());
  sprite->SetDirty(false);
  sprite->SetClipRect(1, 2, 3, 4);
  EXPECT_FALSE(sprite->IsDirty());
}

class SpriteDraw : public ::testing::Test {
 protected:
  SpriteDraw() : target_(CreateSurface32(40, 30)), canvas_(target_->CreateCanvas()) {}
  uint32_t At(int32_t x, int32_t y) { return Pixel(target_.get(), x, y); }

  Ref<Surface32> target_;
  Ref<Canvas> canvas_;
};

TEST_F(SpriteDraw, DrawsTheCurrentFrameAtTheAnchoredPlace) {
  Ref<Surface32> sheet = MakeSheet(10, 6, 3, false);
  sheet->SetFrameCount(3);
  Ref<Sprite> sprite(new Sprite(20, 15, sheet.get()));
  sprite->SetAnchor(Sprite::kCenter);
  sprite->SetFrame(2);
  sprite->Draw(canvas_.get());
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const bool inside = x >= 15 && x < 25 && y >= 12 && y < 18;
      ASSERT_EQ(At(x, y), inside ? Colour(2) : 0u) << x << "," << y;
    }
  }
  EXPECT_FALSE(sprite->IsDirty());
}

TEST_F(SpriteDraw, AlphaBlendsAndTheCanvasAlphaIsRestored) {
  Ref<Surface32> sheet = MakeSheet(4, 4, 1, false);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  sprite->SetAlpha(128);
  canvas_->SetAlpha(200);
  sprite->Draw(canvas_.get());
  EXPECT_EQ(canvas_->GetAlpha(), 200);
  // 0 blended towards 0x10 by 128/256.
  EXPECT_EQ(At(0, 0), 0x080808u);
}

TEST_F(SpriteDraw, ClipRectLimitsTheSpriteAndIsRestored) {
  Ref<Surface32> sheet = MakeSheet(10, 10, 1, false);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  sprite->SetClipRect(2, 3, 4, 5);
  canvas_->Translate(10, 10);
  const Rect before = canvas_->GetClip();
  sprite->Draw(canvas_.get());
  EXPECT_EQ(canvas_->GetClip(), before);
  int32_t drawn = 0;
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x)
      if (At(x, y) != 0) ++drawn;
  EXPECT_EQ(drawn, 20);
  EXPECT_EQ(At(12, 13), Colour(0));
  EXPECT_EQ(At(15, 17), Colour(0));
  EXPECT_EQ(At(16, 17), 0u);
}

TEST_F(SpriteDraw, CropStretchesTheFrame) {
  Ref<Surface32> sheet = MakeSheet(10, 10, 1, false);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  sprite->SetCropRect(5, 5, 20, 10);
  sprite->Draw(canvas_.get());
  EXPECT_EQ(At(5, 5), Colour(0));
  EXPECT_EQ(At(24, 14), Colour(0));
  EXPECT_EQ(At(25, 14), 0u);
  EXPECT_EQ(At(4, 5), 0u);
}

TEST_F(SpriteDraw, HalfTurnAboutTheCentreCoversTheSameSquare) {
  Ref<Surface32> sheet = MakeSheet(10, 10, 1, false);
  Ref<Sprite> sprite(new Sprite(20, 15, sheet.get()));
  sprite->SetAnchor(Sprite::kCenter);
  sprite->SetRotation(3.14159265f);
  sprite->SetSmooth(true);
  sprite->Draw(canvas_.get());
  EXPECT_EQ(At(20, 15), Colour(0));
  EXPECT_EQ(At(10, 15), 0u);
  EXPECT_EQ(At(30, 15), 0u);
}

TEST(SpriteModifierFrame, PlaysItsPassesThenStops) {
  struct Case {
    int32_t loops;
    int32_t style;
    std::vector<int32_t> frames;
  };
  const std::vector<Case> cases{
      {1, Sprite::kWrapLoop, {1, 2}},
      {0, Sprite::kWrapLoop, {1, 2}},
      {2, Sprite::kWrapLoop, {1, 2, 0, 1, 2}},
      {-1, Sprite::kWrapOnce, {1, 2}},
  };
  for (const Case& c : cases) {
    Ref<Surface32> sheet = MakeSheet(4, 4, 3, false);
    sheet->SetFrameCount(3);
    Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
    sprite->SetWrapStyle(c.style);
    Ref<ModifierFrame> frames(new ModifierFrame(c.loops, 10));
    frames->SetTarget(sprite.get());
    std::vector<int32_t> seen;
    for (int i = 0; i < 50 && !frames->IsFinished(); ++i) {
      const int32_t before = sprite->GetFrame();
      frames->Update(10);
      if (sprite->GetFrame() != before) seen.push_back(sprite->GetFrame());
    }
    EXPECT_TRUE(frames->IsFinished()) << c.loops;
    EXPECT_EQ(seen, c.frames) << c.loops;
  }
}

TEST(SpriteModifierFrame, ZeroFrameTimeStillEndsEachUpdate) {
  Ref<Surface32> sheet = MakeSheet(4, 4, 3, false);
  sheet->SetFrameCount(3);
  Ref<Sprite> sprite(new Sprite(0, 0, sheet.get()));
  Ref<ModifierFrame> frames(
      new ModifierFrame(NodeBuilder("ModifierFrame").Set("frametime", "0").get()));
  frames->SetTarget(sprite.get());
  EXPECT_EQ(frames->GetFrameTime(), 1);
  frames->Update(0);
  frames->Update(5);
  frames->Update(5);
  EXPECT_FALSE(frames->IsFinished());
}

TEST(UiClasses, TheFactoryMakesSpritesAndFrameModifiersFromDescriptions) {
  GlobalVariables::Create();
  RegisterCoreClasses();
  RegisterUiClasses();
  NodeBuilder frames("ModifierFrame");
  frames.Set("loopcount", "2").Set("frametime", "25");
  Ref<Object> modifier(ObjectFactory::Instance()->Create(frames.get()));
  auto* frameModifier = ObjectCast<ModifierFrame>(modifier.get());
  ASSERT_NE(frameModifier, nullptr);
  EXPECT_EQ(frameModifier->GetLoopCount(), 2);
  EXPECT_EQ(frameModifier->GetFrameTime(), 25);
  NodeBuilder sprite("Sprite");
  sprite.Set("x", "12").Set("width", "30").Set("anchorpoint", "right").Set("tooltip", "NOKEY");
  Ref<Object> object(ObjectFactory::Instance()->Create(sprite.get()));
  auto* built = ObjectCast<Sprite>(object.get());
  ASSERT_NE(built, nullptr);
  EXPECT_TRUE(IsKindOf<TransformableNode>(built));
  EXPECT_EQ(built->GetX(), 12);
  EXPECT_EQ(built->GetAnchorX(), 30.0f);
  // A key the text table does not hold gives no tooltip.
  EXPECT_FALSE(built->GetToolTip().has_value());
  ObjectFactory::ReleaseInstance();
  GlobalVariables::ReleaseInstance();
}
