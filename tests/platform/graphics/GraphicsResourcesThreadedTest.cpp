// Images and fonts loaded by the resource manager's loader thread while this thread
// looks them up, as the game does behind its title screen.

#include <gtest/gtest.h>

#include <string>

#include "core/properties/ObjectFactory.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "core/storage/PropertyFile.h"
#include "platform/PlatformClasses.h"
#include "platform/graphics/BitmapFont.h"
#include "platform/graphics/Surface32.h"
#include "tests/platform/graphics/ImageFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

// Two sections over the generated fonts of the build folder: the images of the same
// file and keys are one resource, the one of another colour is a second.
const char* const kDefinition = R"(<resources>
  <Vector id="Sections">
    <Section name="default">
      <Font id="FONT_QUESTION" mask="media/fonts/sansbold12.png" color="#ffffff"
            format="media/fonts/sansbold12.xml" size="12"/>
      <Image id="PICTURE" file="media/fonts/sans14.png"/>
    </Section>
    <Section name="other">
      <Image id="SAME" file="Media/Fonts/Sans14.png"/>
      <Image id="TINTED" file="media/fonts/sans14.png" color="#102030"/>
      <Image id="FONT_PICTURE" mask="media/fonts/sansbold12.png" color="#ffffff"/>
    </Section>
  </Vector>
</resources>)";

class GraphicsResourcesThreaded : public ::testing::Test {
 protected:
  void SetUp() override {
    MediaArchive::ReleaseInstance();
    RegisterPlatformClasses();
    imagefixtures::WriteFile(definitions_.File("resources.xml"), kDefinition);
    manager_ = ResourceManager::Create();
    ASSERT_NE(manager_, nullptr);
    Ref<PropertyFile> tree(new PropertyFile());
    tree->SetStorageMode(kStoragePlainDisk);
    ASSERT_TRUE(tree->Load(definitions_.File("resources.xml")));
    manager_->ReadDefinition(tree.get());
  }
  void TearDown() override {
    ResourceManager::Shutdown();
    ObjectFactory::ReleaseInstance();
  }

  TempDir definitions_;
  ScopedCurrentFolder inBuild_{ORBQUIZ_BINARY_DIR};
  ResourceManager* manager_ = nullptr;
};

}  // namespace

TEST_F(GraphicsResourcesThreaded, LoaderThreadLoadsWhatLookUpsThenFind) {
  EXPECT_EQ(manager_->FindResource("default", "PICTURE").get(),
            manager_->FindResource("other", "SAME").get());
  EXPECT_NE(manager_->FindResource("default", "PICTURE").get(),
            manager_->FindResource("other", "TINTED").get());
  // A mask image of the font's picture is not the font.
  EXPECT_NE(manager_->FindResource("default", "FONT_QUESTION").get(),
            manager_->FindResource("other", "FONT_PICTURE").get());

  ASSERT_TRUE(manager_->LoadSection("default"));
  ASSERT_TRUE(manager_->LoadSection("other"));
  manager_->Activate();
  while (manager_->NextSection(ResourceManager::Queue::kRequested, true)) {
    ResourceManager::WakeLoader();
    MutexLock lock(ResourceManager::QueueMutex());
    // Whatever a look-up gives during loading is complete.
    if (Object* font = ResourceManager::GetResource("default", "FONT_QUESTION")) {
      EXPECT_GT(ObjectCast<BitmapFont>(font)->Glyphs().GlyphCount(), 190u);
    }
    if (Object* picture = ResourceManager::GetResource("other", "TINTED")) {
      EXPECT_TRUE(ObjectCast<Surface32>(picture)->IsChanged());
    }
  }
  MutexLock lock(ResourceManager::QueueMutex());
  auto* font = ObjectCast<BitmapFont>(ResourceManager::GetResource("default", "FONT_QUESTION"));
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->IsMask());
  EXPECT_GT(font->MeasureText(u"Which river?", 0, BitmapFont::kToEnd, false), 40);
  for (const char* name : {"SAME", "TINTED", "FONT_PICTURE"}) {
    EXPECT_NE(ObjectCast<Surface32>(ResourceManager::GetResource("other", name)), nullptr) << name;
  }
  EXPECT_EQ(ResourceManager::GetResource("default", "PICTURE"),
            ResourceManager::GetResource("other", "SAME"));
}
