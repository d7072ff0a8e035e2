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
#include "platform/graphics/Font.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/Surface32.h"
#include "tests/platform/graphics/GraphicsFixtures.h"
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

// A section of several fonts and pictures, one of which names no file, for the
// preparing threads to share out.
const char* const kPreparedDefinition = R"(<resources>
  <Vector id="Sections">
    <Section name="prepared">
      <Font id="TITLE" file="media/fonts/sansbold18.png" format="media/fonts/sansbold18.xml"/>
      <Font id="LINK" mask="media/fonts/sans11.png" color="#ffffff" format="media/fonts/sans11.xml"/>
      <Image id="MISSING" file="media/fonts/missing.png"/>
      <Image id="FACE" file="media/fonts/sans14.png" nrofframes="2"/>
      <Font id="TEXT" file="media/fonts/sans14.png" format="media/fonts/sans14.xml"/>
      <Image id="MASK" mask="media/fonts/sans12.png" color="#102030"/>
      <Font id="SMALL" file="media/fonts/sans9.png" format="media/fonts/sans9.xml"/>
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
  Ref<PropertyFile> ReadTree(const char* definition) {
    imagefixtures::WriteFile(definitions_.File("more.xml"), definition);
    Ref<PropertyFile> tree(new PropertyFile());
    tree->SetStorageMode(kStoragePlainDisk);
    EXPECT_TRUE(tree->Load(definitions_.File("more.xml")));
    return tree;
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

// The preparing threads decode the section's pictures and fonts while the loader loads
// it: what the loader publishes is what it makes alone, and the picture that cannot be
// read fails only itself.
TEST_F(GraphicsResourcesThreaded, PreparedSectionLoadsAsTheLoaderAloneWould) {
  Ref<PropertyFile> tree = ReadTree(kPreparedDefinition);
  manager_->ReadDefinition(tree.get());
  manager_->Activate();
  ASSERT_TRUE(manager_->LoadSection("prepared"));
  manager_->PrepareSection("prepared");
  manager_->PrepareSection("no such section");
  ASSERT_TRUE(manager_->WaitForRequested(20000));

  PropertyNode* section = tree->GetVector("Sections")->Children().front()->AsNode();
  ASSERT_NE(section, nullptr);
  MutexLock lock(ResourceManager::QueueMutex());
  for (const Ref<PropertyAbstract>& child : section->Children()) {
    const std::string name = child->Name();
    Ref<Object> made(ObjectFactory::Instance()->Create(child->AsNode()));
    auto* alone = ObjectCast<Image>(made.get());
    ASSERT_NE(alone, nullptr) << name;
    alone->Load();
    Ref<Resource> loaded = manager_->FindResource("prepared", name);
    ASSERT_TRUE(loaded) << name;
    EXPECT_TRUE(loaded->IsLoaded()) << name;
    EXPECT_EQ(loaded->HasError(), alone->HasError()) << name;
    EXPECT_EQ(loaded->HasError(), name == "MISSING") << name;
    Surface32* picture = static_cast<Image*>(loaded.get())->GetSurface();
    ASSERT_EQ(picture != nullptr, alone->GetSurface() != nullptr) << name;
    if (picture == nullptr) continue;
    EXPECT_EQ(Pixels(picture), Pixels(alone->GetSurface())) << name;
    EXPECT_EQ(picture->GetFrameCount(), alone->GetSurface()->GetFrameCount()) << name;
    if (auto* font = ObjectCast<BitmapFont>(ResourceManager::GetResource("prepared", name))) {
      EXPECT_EQ(font->Glyphs().GlyphCount(),
                static_cast<Font*>(alone)->GetFont()->Glyphs().GlyphCount())
          << name;
      EXPECT_EQ(font->IsMask(), static_cast<Font*>(alone)->GetFont()->IsMask()) << name;
    }
  }
}

// A manager shut down while its preparing threads work waits for them: they read from
// the archive and decode with code that must outlive them.
TEST_F(GraphicsResourcesThreaded, ShutdownWaitsForThePreparingThreads) {
  Ref<PropertyFile> tree = ReadTree(kPreparedDefinition);
  manager_->ReadDefinition(tree.get());
  Ref<Resource> text = manager_->FindResource("prepared", "TEXT");
  manager_->PrepareSection("prepared");
  ResourceManager::Shutdown();
  // Nothing prepares it any more: a load now makes it on this thread.
  text->Load();
  EXPECT_FALSE(text->HasError());
}
