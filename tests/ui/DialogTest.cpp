#include "ui/Dialog.h"

#include <gtest/gtest.h>

#include "platform/InputDispatcher.h"
#include "platform/graphics/Surface32.h"
#include "tests/ui/SceneFixtures.h"

namespace {

constexpr const char* kDefinitions = R"(
  <Node id="dialogs">
    <Dialog id="MOVABLE" movable="true" painterid="FRAME" minwidth="300" minheight="200"
            autocenter="true">
      <Vector id="components">
        <TestButton name="BUTTON_OK" x="20" y="150" width="60" height="30"/>
        <Sprite name="LABEL" x="5" y="5"/>
      </Vector>
    </Dialog>
    <Dialog id="FITTED" autoenlarge="true">
      <TestPainter id="painter" unit="16"/>
      <Integer id="minwidth" value="100"/><Integer id="minheight" value="33"/>
    </Dialog>
    <Dialog id="FIXED" autoenlarge="false" width="50" height="40" painterid="FRAME"/>
    <Dialog id="EMPTY" painterid="FRAME"/>
    <Dialog id="BUFFERED" usebuffer="true" painterid="FRAME" minwidth="40" minheight="40">
      <Vector id="components"><TestButton name="B" x="10" y="10" width="8" height="8"/></Vector>
    </Dialog>
  </Node>
  <TestPainter id="FRAME" fill="#ff304050" border="#ff000000"/>)";

class DialogTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    Definitions(kDefinitions);
  }
  Ref<Dialog> Make(const char* name) {
    Ref<Dialog> dialog = DialogStore::Instance()->CreateDialogAs<Dialog>(name);
    EXPECT_NE(dialog, nullptr) << name;
    return dialog;
  }
  static uint32_t PixelOf(Sprite* sprite, int32_t x, int32_t y) {
    Surface* image = sprite->GetImage();
    // The colour only: how the canvas fills the alpha byte is the canvas's business.
    return static_cast<uint32_t*>(image->GetPixels())[image->PixelIndex(x, y)] & 0xFFFFFFu;
  }
};

TEST_F(DialogTest, SizesComeFromThePainterAndShowingCentres) {
  Ref<Dialog> fitted = Make("FITTED");
  EXPECT_EQ(fitted->GetWidth(), 112);
  EXPECT_EQ(fitted->GetHeight(), 48);
  EXPECT_EQ(fitted->GetRequestedWidth(), 100);
  // Without auto enlarging, the present size is kept, never -1 x -1.
  Ref<Dialog> fixed = Make("FIXED");
  EXPECT_EQ(fixed->GetWidth(), 50);
  EXPECT_EQ(fixed->GetHeight(), 40);

  Ref<Dialog> movable = Make("MOVABLE");
  ASSERT_NE(movable->GetPainter(), nullptr);
  EXPECT_EQ(movable->GetWidth(), 300);
  movable->OnShow();
  EXPECT_EQ(movable->GetX(), 170);
  EXPECT_EQ(movable->GetY(), 140);
  EXPECT_TRUE(movable->GetListenerGroup().UsesList());
  movable->OnHide();
  EXPECT_FALSE(movable->GetListenerGroup().UsesList());
}

TEST_F(DialogTest, ThePictureIsPaintedIntoASurfaceOfItsOwn) {
  Ref<Dialog> dialog = Make("MOVABLE");
  dialog->UpdateBuffer();
  ASSERT_NE(dialog->GetImage(), nullptr);
  EXPECT_EQ(PixelOf(dialog.get(), 0, 0), 0x000000u);
  EXPECT_EQ(PixelOf(dialog.get(), 150, 100), 0x304050u);

  // A shared image of the dialog's size is copied before the painter paints.
  Ref<Surface32> shared = CreateSurface32(300, 200);
  dialog->SetBackground(shared.get());
  dialog->GetPainter()->SetNeedsPaint(true);
  dialog->UpdateBuffer();
  EXPECT_NE(dialog->GetBackground(), shared.get());
  EXPECT_EQ(static_cast<uint32_t*>(shared->GetPixels())[shared->PixelIndex(150, 100)], 0u);
  EXPECT_EQ(PixelOf(dialog.get(), 150, 100), 0x304050u);

  // A dialog of no size gets no picture and draws nothing.
  Ref<Dialog> empty = Make("EMPTY");
  empty->SetSize(0, 0);
  empty->UpdateBuffer();
  EXPECT_EQ(empty->GetBackground(), nullptr);
}

TEST_F(DialogTest, ABufferedDialogDrawsItsComponentsIntoThePicture) {
  Ref<Dialog> dialog = Make("BUFFERED");
  EXPECT_FALSE(dialog->GetComponents()->IsVisible());
  Ref<Surface32> screen = CreateSurface32(640, 480);
  Ref<Canvas> canvas = screen->CreateCanvas();
  dialog->Draw(canvas.get());
  EXPECT_EQ(PixelOf(dialog.get(), 12, 12), 0x00A000u);
  EXPECT_EQ(PixelOf(dialog.get(), 30, 30), 0x304050u);
  // A component that changes makes the next draw rebuild the picture.
  auto* button = dynamic_cast<TestButton*>(dialog->FindComponent("B"));
  button->clicks = 1;
  button->SetDirty(true);
  dialog->Draw(canvas.get());
  EXPECT_EQ(PixelOf(dialog.get(), 12, 12), 0xE0E000u);
}

// Paints nothing, so the picture shows what the new surface held.
class BlankPainter : public Painter {
 public:
  void Paint(Canvas*) override { SetNeedsPaint(false); }
  int32_t FitWidth(int32_t width) override { return width; }
  int32_t FitHeight(int32_t height) override { return height; }
};

TEST_F(DialogTest, ANewPictureStartsClear) {
  Ref<Dialog> dialog = Make("FIXED");
  dialog->SetPainter(new BlankPainter());
  dialog->UpdateBuffer();
  Surface* image = dialog->GetImage();
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetWidth(), 50);
  const auto* pixels = static_cast<const uint32_t*>(image->GetPixels());
  for (int32_t y = 0; y < image->GetHeight(); ++y) {
    for (int32_t x = 0; x < image->GetWidth(); ++x) ASSERT_EQ(pixels[image->PixelIndex(x, y)], 0u);
  }
}

struct DragStep {
  enum Kind { kDown, kMove, kUp } kind;
  int32_t x, y;
  bool consumed;
  int32_t dialogX, dialogY;
  int clicks;
};

// The dialog stands at (170, 140), 300 x 200; its button covers (190..250, 290..320).
class DialogInput : public DialogTest,
                    public ::testing::WithParamInterface<std::vector<DragStep>> {};

TEST_P(DialogInput, WidgetsTakeThePressFirstAndTheDialogDragsOtherwise) {
  Ref<Dialog> dialog = Make("MOVABLE");
  int fired = 0;
  ASSERT_NE(dialog->BindComponent("BUTTON_OK", &fired,
                                  [](void* context, Object*) { ++*static_cast<int*>(context); }),
            nullptr);
  // A plain sprite is returned unchanged and joins nothing.
  EXPECT_NE(dialog->BindComponent("LABEL", nullptr, nullptr), nullptr);
  EXPECT_EQ(dialog->BindComponent("NONE", nullptr, nullptr), nullptr);
  EXPECT_EQ(dialog->GetListenerGroup().GetListeners().size(), 2u);
  EXPECT_EQ(dialog->GetListenerGroup().GetListeners().back(), dialog.get());

  Ref<InputDispatcher> dispatcher = new InputDispatcher();
  dispatcher->AddGroup(&dialog->GetListenerGroup());
  dialog->OnShow();
  int step = 0;
  for (const DragStep& s : GetParam()) {
    bool consumed = s.kind == DragStep::kDown   ? dispatcher->DispatchLeftDown(s.x, s.y, 1, false)
                    : s.kind == DragStep::kMove ? dispatcher->DispatchMouseMove(s.x, s.y, 1)
                                                : dispatcher->DispatchLeftUp(s.x, s.y, 0);
    EXPECT_EQ(consumed, s.consumed) << "step " << step;
    EXPECT_EQ(dialog->GetX(), s.dialogX) << "step " << step;
    EXPECT_EQ(dialog->GetY(), s.dialogY) << "step " << step;
    EXPECT_EQ(fired, s.clicks) << "step " << step;
    ++step;
  }
  dispatcher->RemoveGroup(&dialog->GetListenerGroup());
}

using K = DragStep::Kind;
INSTANTIATE_TEST_SUITE_P(
    Steps, DialogInput,
    ::testing::Values(
        // A still click on the button presses it; the dialog stays.
        std::vector<DragStep>{{K::kDown, 200, 300, true, 170, 140, 0},
                              {K::kUp, 200, 300, true, 170, 140, 1}},
        // Moving while the button holds the press drags nothing.
        std::vector<DragStep>{{K::kDown, 200, 300, true, 170, 140, 0},
                              {K::kMove, 230, 250, false, 170, 140, 0},
                              {K::kUp, 230, 250, true, 170, 140, 0}},
        // Elsewhere in the dialog: within 3 pixels nothing moves, then it follows.
        std::vector<DragStep>{{K::kDown, 180, 150, true, 170, 140, 0},
                              {K::kMove, 183, 153, false, 170, 140, 0},
                              {K::kMove, 184, 150, false, 174, 140, 0},
                              {K::kMove, 194, 160, false, 184, 150, 0},
                              {K::kUp, 194, 160, true, 184, 150, 0},
                              // The widgets get input again after the drag.
                              {K::kDown, 214, 310, true, 184, 150, 0},
                              {K::kUp, 214, 310, true, 184, 150, 1}},
        // A still click on the dialog itself is consumed and moves nothing.
        std::vector<DragStep>{{K::kDown, 400, 200, true, 170, 140, 0},
                              {K::kUp, 400, 200, true, 170, 140, 0}},
        // Outside, nothing is consumed.
        std::vector<DragStep>{{K::kDown, 10, 10, false, 170, 140, 0},
                              {K::kMove, 40, 40, false, 170, 140, 0},
                              {K::kUp, 40, 40, false, 170, 140, 0}}));

TEST_F(DialogTest, ADialogDestroyedWhileRegisteredLeavesNoGroupBehind) {
  Ref<InputDispatcher> dispatcher = new InputDispatcher();
  Ref<Dialog> dialog = Make("MOVABLE");
  InputListenerGroup* group = &dialog->GetListenerGroup();
  dispatcher->AddGroup(group);
  dialog->SetDispatcher(dispatcher.get());
  dialog = nullptr;
  EXPECT_FALSE(dispatcher->HasGroup(group));
  EXPECT_EQ(dispatcher->GroupCount(), 0);
}

}  // namespace
