#include "ui/RenderTask.h"

#include <atomic>
#include <optional>

#include "platform/GameWindow.h"
#include "platform/NodeWalk.h"
#include "ui/Sprite.h"

ORBQUIZ_DEFINE_CLASS_RECORD(RenderTask, Task)

namespace {

std::atomic<CurrentSceneSource> g_currentScene{nullptr};

void DrawChildren(Canvas* canvas, GameNode* node) {
  ForEachChild(node, [canvas](GameNode* child) { DrawNodeTree(canvas, child); });
}

}  // namespace

RenderTask::RenderTask(GameNode* root) : root_(root) {}

RenderTask::~RenderTask() = default;

void RenderTask::SetCurrentSceneSource(CurrentSceneSource source) { g_currentScene = source; }

void RenderTask::Update(int32_t) {
  Canvas* canvas = canvas_.get();
  if (canvas == nullptr) {
    GameWindow* window = TheGameWindow();
    canvas = window != nullptr ? window->GetCanvas() : nullptr;
  }
  if (canvas == nullptr) return;
  const CurrentSceneSource source = g_currentScene.load();
  Sprite* scene = source != nullptr ? source() : nullptr;
  if (scene != nullptr && scene->IsVisible()) scene->Draw(canvas);
  if (root_) DrawNodeTree(canvas, root_.get());
}

void DrawNodeTree(Canvas* canvas, GameNode* node) {
  if (canvas == nullptr || node == nullptr || !node->IsVisible() || node->IsFinished()) return;
  const Ref<GameNode> keep(node);
  std::optional<Rect> savedClip;
  if (Sprite* sprite = ObjectCast<Sprite>(node)) {
    const std::optional<Rect>& clip = sprite->GetClipRect();
    if (sprite->GetClipChildren() && clip) {
      savedClip = canvas->GetClip();
      canvas->IntersectClip(clip->x + canvas->GetOriginX(), clip->y + canvas->GetOriginY(),
                            clip->width, clip->height);
    }
    sprite->Draw(canvas);
  }
  if (node->GetFirstChild() != nullptr) {
    const int32_t x = node->GetX();
    const int32_t y = node->GetY();
    canvas->Translate(x, y);
    DrawChildren(canvas, node);
    canvas->Translate(-x, -y);
  }
  if (savedClip) canvas->SetClip(*savedClip);
}
