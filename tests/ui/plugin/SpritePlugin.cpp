// A game library for the host program's tests: a small tree of sprites drawn by the
// scene passes (a background, a half-transparent panel, a scaled and a turned sprite, a
// frame animation that stops on its last frame and a button under a moved parent). A
// click on the button shows its second frame and is reported to the host as "input
// sprite clicked X Y"; a click that no sprite takes is reported as "input unhandled X Y".
// The scene's layout is shared with the test through SpriteSceneLayout.h.

#include <memory>
#include <string>

#include "platform/CleanupTask.h"
#include "platform/FrameTimer.h"
#include "platform/HostGameExports.h"
#include "platform/InputDispatcher.h"
#include "platform/PluginWindow.h"
#include "platform/UpdateTask.h"
#include "platform/graphics/Surface32.h"
#include "tests/support/SpriteSceneLayout.h"
#include "ui/ModifierFrame.h"
#include "ui/RenderTask.h"
#include "ui/Sprite.h"

namespace {

using namespace sprite_scene;

// An opaque picture of `frames` stacked frames of the given colours.
Ref<Surface32> MakePicture(int32_t width, int32_t height, std::initializer_list<uint32_t> colours) {
  const int32_t frames = static_cast<int32_t>(colours.size());
  Ref<Surface32> picture(CreateSurface32(width, height * frames));
  auto* pixels = static_cast<uint32_t*>(picture->GetPixels());
  int32_t frame = 0;
  for (uint32_t colour : colours) {
    for (int32_t y = frame * height; y < (frame + 1) * height; ++y) {
      for (int32_t x = 0; x < width; ++x) pixels[picture->PixelIndex(x, y)] = 0xFF000000u | colour;
    }
    ++frame;
  }
  picture->SetUsesAlpha(false);
  picture->SetFrameCount(frames);
  return picture;
}

Sprite* AddSprite(GameNode* parent, const Box& box, std::initializer_list<uint32_t> colours) {
  Ref<Surface32> picture = MakePicture(box.width, box.height, colours);
  auto* sprite = new Sprite(box.x, box.y, picture.get());
  parent->AddChild(sprite);
  return sprite;
}

class Notifier {
 public:
  explicit Notifier(HostGame* game) : game_(game) {}
  void Send(const std::string& text) const {
    if (game_->GetHostInterface() != nullptr)
      game_->GetHostInterface()->CallHost("input", text.c_str());
  }

 private:
  HostGame* game_;
};

class ButtonSprite final : public Sprite, public InputListener {
 public:
  ButtonSprite(Surface* picture, const Notifier* notifier)
      : Sprite(0, 0, picture), notifier_(notifier) {}
  bool OnLeftDown(int32_t x, int32_t y, uint32_t, bool) override {
    if (!HitTest(x, y)) return false;
    SetFrame(1);
    notifier_->Send("sprite clicked " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }

 private:
  const Notifier* notifier_;
};

class SceneListener final : public InputListener {
 public:
  explicit SceneListener(const Notifier* notifier) : notifier_(notifier) {}
  bool OnLeftDown(int32_t x, int32_t y, uint32_t, bool) override {
    notifier_->Send("unhandled " + std::to_string(x) + " " + std::to_string(y));
    return true;
  }

 private:
  const Notifier* notifier_;
};

// One frame of the scene: input, update, drawing, clean-up.
class SceneFrame final : public Task {
 public:
  SceneFrame(InputDispatcher* input, GameNode* root)
      : input_(input),
        update_(new UpdateTask(root, nullptr)),
        render_(new RenderTask(root)),
        cleanup_(new CleanupTask(root, nullptr)) {}
  void Update(int32_t elapsed) override {
    input_->Update(elapsed);
    update_->Update(elapsed);
    render_->Update(elapsed);
    cleanup_->Update(elapsed);
  }

 private:
  Ref<InputDispatcher> input_;
  Ref<UpdateTask> update_;
  Ref<RenderTask> render_;
  Ref<CleanupTask> cleanup_;
};

class SpriteGame final : public HostGame {
 public:
  SpriteGame() : notifier_(this), sceneListener_(&notifier_) {}
  ~SpriteGame() override {
    if (GameWindow* window = TheGameWindow()) {
      if (window->GetMessageListeners() != nullptr)
        window->GetMessageListeners()->Remove(input_.get());
      window->Shutdown();
    }
    ReleaseFrameTimer();
    if (input_) {
      input_->RemoveGroup(&buttonGroup_);
      input_->RemoveGroup(&sceneGroup_);
    }
    root_ = nullptr;
    ReleaseGameWindow();
  }

  void OnHostNotification(int32_t, int32_t) override {}

  bool Init(HostInterface* host, HWND window, const std::string& name, int32_t width,
            int32_t height) override {
    HostGame::Init(host, window, name, width, height);
    PluginWindow* pluginWindow = PluginWindow::Create(window, width, height);
    if (pluginWindow == nullptr) return false;
    BuildScene();
    input_ = new InputDispatcher();
    sceneGroup_.SetOwner(&sceneListener_);
    buttonGroup_.SetOwner(button_);
    input_->AddGroup(&sceneGroup_);
    input_->AddGroup(&buttonGroup_);
    pluginWindow->GetMessageListeners()->Add(input_.get());
    FrameTimer* timer = FrameTimer::Create();
    timer->SetFrameRate(60, 16);
    timer->AddTask(new SceneFrame(input_.get(), root_.get()));
    timer->AddTask(pluginWindow);
    return true;
  }

  void Frame() override { TheFrameTimer()->Step(); }

 private:
  void BuildScene() {
    root_ = new SceneRoot();
    AddSprite(root_.get(), kBackground, {kBackgroundColour});
    AddSprite(root_.get(), kFaded, {kFadedColour})->SetAlpha(kFadedAlpha);
    Sprite* grown = AddSprite(root_.get(), kGrown, {kGrownColour});
    grown->SetAnchor(Sprite::kCenter);
    grown->SetScale(kGrownScale);
    Sprite* turned = AddSprite(root_.get(), kTurned, {kTurnedColour});
    turned->SetAnchor(Sprite::kCenter);
    turned->SetRotation(kQuarterTurn);
    Sprite* flipbook =
        AddSprite(root_.get(), kFlipbook, {kFlipColours[0], kFlipColours[1], kFlipColours[2]});
    flipbook->SetWrapStyle(Sprite::kWrapOnce);
    flipbook->AddModifier(new ModifierFrame(1, kFlipFrameTime), true);
    auto* panel = new GameNode();
    panel->SetPosition(kButtonParent.x, kButtonParent.y);
    root_->AddChild(panel);
    Ref<Surface32> picture =
        MakePicture(kButton.width, kButton.height, {kButtonColour, kButtonPressedColour});
    button_ = new ButtonSprite(picture.get(), &notifier_);
    button_->SetPosition(kButton.x, kButton.y);
    panel->AddChild(button_);
  }

  Notifier notifier_;
  SceneListener sceneListener_;
  Ref<SceneRoot> root_;
  ButtonSprite* button_ = nullptr;
  Ref<InputDispatcher> input_;
  InputListenerGroup sceneGroup_;
  InputListenerGroup buttonGroup_;
};

HostGame* MakeSpriteGame() { return new SpriteGame; }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeSpriteGame)
