/*
 * Checks in what order, where and within which clip a node tree is drawn. Sprites that log their
 * name on each Draw turn a walk into a list of strings, to be compared with a plain recursive
 * model or a list written by hand; other tests read pixels back from a small in-memory surface.
 * RenderTask gets its scene through a plain function and a global, both set before Update and
 * cleared after it.
 */
#include "ui/RenderTask.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/ui/UiFixtures.h"
#include "ui/Sprite.h"

namespace {

using Log = std::vector<std::string>;

// Logs before the base class draws, so a sprite without an image counts too. The log is a bare
// pointer and has to outlive the drawing.
class LoggingSprite : public Sprite {
 public:
  LoggingSprite(std::string name, Log* log, Surface* image = nullptr)
      : Sprite(0, 0, image), log_(log) {
    SetName(std::move(name));
  }
  void Draw(Canvas* canvas) override {
    log_->push_back(GetName());
    Sprite::Draw(canvas);
  }

 private:
  Log* log_;
};

// The reference: a plain recursive pre-order over vectors of visible, unfinished nodes.
struct ModelNode {
  std::string name;
  bool sprite = true;
  bool visible = true;
  bool finished = false;
  std::vector<ModelNode> children;
};

// A hidden or finished node returns before the recursion and takes its whole subtree with it; a
// node that is no sprite adds no name but still passes on to its children.
void ModelOrder(const ModelNode& node, Log& out) {
  if (!node.visible || node.finished) return;
  if (node.sprite) out.push_back(node.name);
  for (const ModelNode& child : node.children) ModelOrder(child, out);
}

// The number is taken before the children are made, so names are unique and count up in pre-order.
// Raw remainders instead of a standard distribution give the same trees with each standard
// library.
ModelNode RandomTree(std::mt19937& random, int depth, int& counter) {
  ModelNode node;
  node.name = std::to_string(counter++);
  node.sprite = random() % 5 != 0;
  node.visible = random() % 6 != 0;
  node.finished = random() % 8 == 0;
  const int children = depth > 0 ? static_cast<int>(random() % 4) : 0;
  for (int i = 0; i < children; ++i)
    node.children.push_back(RandomTree(random, depth - 1, counter));
  return node;
}

GameNode* Build(const ModelNode& model, Log* log) {
  GameNode* node = model.sprite ? new LoggingSprite(model.name, log) : new GameNode();
  node->SetVisible(model.visible);
  for (const ModelNode& child : model.children) {
    GameNode* built = Build(child, log);
    // Adding a node clears its finished flag.
    node->AddChild(built);
    built->SetFinished(child.finished);
  }
  return node;
}

uint32_t At(Surface* surface, int32_t x, int32_t y) {
  return static_cast<uint32_t*>(surface->GetPixels())[surface->PixelIndex(x, y)] & 0xFFFFFF;
}

Sprite* g_scene = nullptr;
Sprite* CurrentScene() { return g_scene; }

}  // namespace

TEST(DrawNodeTree, DrawOrderMatchesAPlainPreOrderOfLiveVisibleNodes) {
  std::mt19937 random(18);
  for (int round = 0; round < 200; ++round) {
    int counter = 0;
    ModelNode model = RandomTree(random, 4, counter);
    // Build sets the finished flag of children only, so the model's root must not have it either.
    // The root may still be hidden, and then both logs have to be empty.
    model.finished = false;
    Log expected, drawn;
    ModelOrder(model, expected);
    Ref<GameNode> root(Build(model, &drawn));
    Ref<Surface32> target(CreateSurface32(8, 8));
    Ref<Canvas> canvas(target->CreateCanvas());
    DrawNodeTree(canvas.get(), root.get());
    ASSERT_EQ(drawn, expected) << "round " << round;
    EXPECT_EQ(canvas->GetOriginX(), 0);
  }
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() : target(CreateSurface32(60, 40)), canvas(target->CreateCanvas()) {}
  uint32_t Pixel(int32_t x, int32_t y) { return At(target.get(), x, y); }
  int Count(uint32_t colour) {
    int n = 0;
    for (int32_t y = 0; y < 40; ++y)
      for (int32_t x = 0; x < 60; ++x)
        if (Pixel(x, y) == colour) ++n;
    return n;
  }
  // Declared before the canvas, which is made from it during construction.
  Ref<Surface32> target;
  Ref<Canvas> canvas;
  Log log;
};

TEST_F(RenderTest, ChildrenAreDrawnRelativeToTheirParent) {
  Ref<Surface32> red = MakeSheet(4, 4, 1, false);
  Ref<GameNode> root(new GameNode());
  root->SetPosition(10, 5);
  auto* parent = new LoggingSprite("p", &log);
  parent->SetPosition(20, 10);
  auto* child = new LoggingSprite("c", &log, red.get());
  child->SetPosition(3, 2);
  root->AddChild(parent);
  parent->AddChild(child);
  DrawNodeTree(canvas.get(), root.get());
  // Origins add up down the tree: 10 + 20 + 3 = 33 and 5 + 10 + 2 = 17.
  EXPECT_EQ(Pixel(33, 17), FrameColour(0) & 0xFFFFFF);
  EXPECT_EQ(Count(FrameColour(0) & 0xFFFFFF), 16);
}

TEST_F(RenderTest, ClipChildrenLimitsTheSubtreeInsideTheAncestorsClip) {
  Ref<Surface32> sheet = MakeSheet(30, 30, 1, false);
  const uint32_t colour = FrameColour(0) & 0xFFFFFF;
  Ref<GameNode> root(new GameNode());
  auto* outer = new LoggingSprite("outer", &log);
  outer->SetClipRect(0, 0, 10, 10);
  auto* inner = new LoggingSprite("inner", &log);
  inner->SetPosition(5, 5);
  // Relative to outer's origin: reaches beyond outer's clip, which still holds.
  inner->SetClipRect(0, 0, 20, 20);
  auto* picture = new LoggingSprite("picture", &log, sheet.get());
  root->AddChild(outer);
  outer->AddChild(inner);
  inner->AddChild(picture);
  DrawNodeTree(canvas.get(), root.get());
  // The picture starts at 5, 5 and outer's clip ends before 10, 10, which leaves 5 x 5 pixels.
  EXPECT_EQ(Count(colour), 25);
  EXPECT_EQ(Pixel(5, 5), colour);
  EXPECT_EQ(Pixel(9, 9), colour);
  EXPECT_EQ(Pixel(10, 9), 0u);
  EXPECT_EQ(canvas->GetClip(), (Rect{0, 0, 60, 40}));

  // With clip-children off the sprite's clip limits only its own picture.
  std::fill_n(static_cast<uint32_t*>(target->GetPixels()), 60 * 40, 0u);
  outer->SetClipChildren(false);
  inner->SetClipChildren(false);
  DrawNodeTree(canvas.get(), root.get());
  // From 5, 5 the picture reaches 34, 34, still inside the surface, so it shows whole.
  EXPECT_EQ(Count(colour), 30 * 30);
}

TEST_F(RenderTest, TheRenderTaskDrawsTheSceneFirstThenTheTree) {
  Ref<Surface32> sheet = MakeSheet(60, 40, 1, false);
  Ref<LoggingSprite> scene(new LoggingSprite("scene", &log, sheet.get()));
  Ref<GameNode> root(new GameNode());
  root->AddChild(new LoggingSprite("s", &log));
  Ref<RenderTask> task(new RenderTask(root.get()));
  task->SetCanvas(canvas.get());
  g_scene = scene.get();
  RenderTask::SetCurrentSceneSource(&CurrentScene);
  task->Update(16);
  // Hidden, the scene is skipped and the second update logs only the tree. The pixel checked below
  // stays from the first update, as the task does not clear the canvas.
  scene->SetVisible(false);
  task->Update(16);
  RenderTask::SetCurrentSceneSource(nullptr);
  g_scene = nullptr;
  EXPECT_EQ(log, (Log{"scene", "s", "s"}));
  EXPECT_EQ(Pixel(59, 39), FrameColour(0) & 0xFFFFFF);
}

TEST_F(RenderTest, ASpriteThatLeavesTheTreeWhileDrawingDoesNotEndTheWalk) {
  struct Leaving : LoggingSprite {
    using LoggingSprite::LoggingSprite;
    void Draw(Canvas* canvas) override {
      LoggingSprite::Draw(canvas);
      // Once detached, the sprite can no longer lead the walk on to c by its own sibling link.
      // Release comes last because the object may be gone after it.
      Detach();
      Release();
    }
  };
  Ref<GameNode> root(new GameNode());
  root->AddChild(new LoggingSprite("a", &log));
  root->AddChild(new Leaving("b", &log));
  root->AddChild(new LoggingSprite("c", &log));
  DrawNodeTree(canvas.get(), root.get());
  EXPECT_EQ(log, (Log{"a", "b", "c"}));
  log.clear();
  DrawNodeTree(canvas.get(), root.get());
  EXPECT_EQ(log, (Log{"a", "c"}));
}
