#include "tests/game/BoardFixtures.h"

#include <filesystem>
#include <fstream>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/Resource.h"
#include "core/resources/ResourceManager.h"
#include "platform/UpdateTask.h"
#include "platform/graphics/SurfaceLock.h"
#include "rules/GameEventBus.h"
#include "rules/TuningConstants.h"

namespace {

// A loaded picture under a name, as an image resource gives it.
class PictureResource : public Resource {
 public:
  explicit PictureResource(Surface* picture)
      : Resource(std::string_view("picture")), picture_(picture) {}
  void Load() override { MarkLoaded(); }
  Object* Use() override { return picture_.get(); }

 private:
  Ref<Surface> picture_;
};

}  // namespace

Ref<Resource> MakePictureResource(Surface* picture) {
  return Ref<Resource>(new PictureResource(picture));
}

Ref<Surface32> MakePicture(int32_t width, int32_t height,
                           const std::function<uint32_t(int32_t, int32_t)>& pixel) {
  Ref<Surface32> picture(CreateSurface32(width, height));
  picture->SetUsesAlpha(true);
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) *Pixel32(picture.get(), x, y) = pixel(x, y);
  }
  return picture;
}

void BoardCompletion::Done(void* context, GameNode* view) {
  auto* self = static_cast<BoardCompletion*>(context);
  ++self->calls;
  self->at = *self->clock;
  self->view = view;
  if (UIBoard* board = UIBoard::Instance()) self->chosen = board->GetChosenSpace();
}

uint32_t PixelOf(Surface* surface, int32_t x, int32_t y) { return *Pixel32(surface, x, y); }

uint32_t Area(int32_t space) {
  return 0xFF000000u | (static_cast<uint32_t>(space) << 16) | 0x4000u;
}

uint32_t Point(int32_t space) { return 0xFF0000FFu | (static_cast<uint32_t>(space) << 16); }

void BoardFixture::SetUp() {
  RegisterCoreClasses();
  inDir = std::make_unique<ScopedCurrentFolder>(dir.Path());
  manager = ResourceManager::Create();
  ASSERT_NE(manager, nullptr);
  manager->Activate();
  section = new ResourceSection(UIBoard::kSection);
  manager->AddSection(section.get());
  GameEventBus::Create();
  TuningConstants::BOARD_ANCHOR_X = 250.0f;
  TuningConstants::BOARD_ANCHOR_Y = 0.0f;
}

void BoardFixture::TearDown() {
  board = nullptr;
  UIBoard::ReleaseInstance();
  GameEventBus::ReleaseInstance();
  section = nullptr;
  ResourceManager::Shutdown();
  ObjectFactory::ReleaseInstance();
  inDir.reset();
}

void BoardFixture::AddPicture(const std::string& name, Surface* picture) {
  if (picture == nullptr) return;
  section->AddResource(name, MakePictureResource(picture).get());
  manager->LoadSection(UIBoard::kSection);
  ASSERT_TRUE(manager->WaitForRequested(10000));
}

void BoardFixture::AddPictures(Surface* map) {
  const int32_t w = map->GetWidth();
  const int32_t h = map->GetHeight();
  const auto coloured = [](uint32_t tag) {
    return [tag](int32_t x, int32_t y) {
      return 0xFF000000u | tag << 16 | static_cast<uint32_t>(x) << 8 | static_cast<uint32_t>(y);
    };
  };
  AddPicture("BOARD_MAP", map);
  AddPicture("BOARD", MakePicture(w, h, coloured(0x10)).get());
  AddPicture("BOARD_HIGHLIGHT", MakePicture(w, h, coloured(0x20)).get());
  AddPicture("BOARD_EMPTY", MakePicture(w, h, [](int32_t, int32_t) { return 0xFF808080u; }).get());
  AddPicture("BOARD_EDGES", MakePicture(w, h, [](int32_t, int32_t) { return 0x80FFFFFFu; }).get());
}

void BoardFixture::WriteBoard(const std::string& body) {
  std::filesystem::create_directories(dir.File("media/properties"));
  std::ofstream(dir.File(UIBoard::kBoardFile)) << "<board>" << body << "</board>";
}

UIBoard* BoardFixture::MakeBoard() {
  board = UIBoard::Create();
  return board.get();
}

void BoardFixture::Run(int32_t frames, int32_t step, const std::function<void(int32_t)>& each) {
  for (int32_t frame = 0; frame < frames; ++frame) {
    UpdateTask::UpdateNode(board.get(), step);
    clock += step;
    if (each) each(clock);
  }
}
