#include <gtest/gtest.h>

#include "core/properties/ObjectFactory.h"
#include "core/resources/Resource.h"
#include "core/resources/ResourceManager.h"
#include "core/resources/ResourceSection.h"
#include "tests/core/resources/ProbeResource.h"

namespace {

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterProbeClasses();
    RegisterFactoryClass("Plain", [](PropertyNode*) -> Object* { return new PropertyVector(""); });
  }
  void TearDown() override { ObjectFactory::ReleaseInstance(); }
};

}  // namespace

TEST(Resource, NormalisedPathHasForwardSlashesNoLeadingSlashAndLowerCase) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"/Media\\Images//Title.PNG", "media/images/title.png"},
      {"media/x.png", "media/x.png"},
      {"\\\\Sounds\\\\Ding.OGG", "sounds/ding.ogg"},
      {"//", ""},
      {"", ""},
      {"\xC4.PNG", "\xC4.png"},  // only ASCII letters change
  };
  for (const Case& c : cases) EXPECT_EQ(NormaliseResourcePath(c.name), c.expected) << c.name;
}

TEST_F(ResourceTest, ReadsFileAndArchiveFromItsNode) {
  struct Case {
    const char* archive;  // null: no "archive" key
    StorageMode expected;
  } cases[] = {
      {"file", kStoragePlainDisk},
      {"zip", kStoragePlainArchive},
      {"encryptfile", kStorageScrambledDisk},
      {"encryptzip", kStorageScrambledArchive},
      {"ZIP", kStorageDefault},
      {"zip ", kStorageDefault},
      {"", kStorageDefault},
      {nullptr, kStorageDefault},
  };
  for (const Case& c : cases) {
    Ref<PropertyNode> node(ResourceNode("ProbeImage", "X", "/Media\\X.png"));
    if (c.archive) node->Add(new PropertyValue("archive", c.archive, Typing::Untyped));
    ProbeResource resource(node.get());
    EXPECT_EQ(resource.GetStorageMode(), c.expected) << (c.archive ? c.archive : "(none)");
    EXPECT_EQ(resource.File(), "media/x.png");
    EXPECT_EQ(resource.Size(), 1);
    EXPECT_FALSE(resource.IsLoaded());
    EXPECT_FALSE(resource.HasError());
    EXPECT_EQ(resource.LoadedSize(), 0);
  }
  ProbeResource empty(nullptr);
  EXPECT_EQ(empty.File(), "");
  EXPECT_EQ(empty.GetStorageMode(), kStorageDefault);
}

TEST_F(ResourceTest, LoadMarkAndResetMoveTheFlags) {
  Ref<PropertyNode> node(ResourceNode("ProbeImage", "X", "x.png"));
  Ref<ProbeResource> resource(new ProbeResource(node.get()));
  EXPECT_EQ(resource->Use(), nullptr);
  resource->Load();
  EXPECT_TRUE(resource->IsLoaded());
  EXPECT_EQ(resource->LoadedSize(), 1);
  ASSERT_NE(resource->Use(), nullptr);
  EXPECT_EQ(resource->Use()->ToString(), "x.png");
  EXPECT_NE(resource->ToString().find("Has Error: false; Is Loaded: true; File Name: x.png;"),
            std::string::npos);
  resource->Reset();
  EXPECT_FALSE(resource->IsLoaded());
  EXPECT_EQ(resource->LoadedSize(), 0);
  EXPECT_EQ(resource->Use(), nullptr);

  Ref<PropertyNode> failing(ResourceNode("ProbeImage", "Y", "y.png", "fail"));
  Ref<ProbeResource> failed(new ProbeResource(failing.get()));
  failed->Load();
  EXPECT_TRUE(failed->IsLoaded());
  EXPECT_TRUE(failed->HasError());
  EXPECT_EQ(failed->Use(), nullptr);
  EXPECT_NE(failed->ToString().find("Has Error: true; Is Loaded: true;"), std::string::npos);
}

TEST_F(ResourceTest, MatchesOnlyTheSameKindOfTheSameFile) {
  Ref<PropertyNode> a(ResourceNode("ProbeImage", "A", "Media/Same.png"));
  Ref<PropertyNode> b(ResourceNode("ProbeImage", "B", "/media/same.PNG"));
  Ref<PropertyNode> c(ResourceNode("ProbeImage", "C", "media/other.png"));
  ProbeResource image(a.get()), sameFile(b.get()), otherFile(c.get());
  ProbeSound sound(b.get());
  EXPECT_TRUE(image.MatchesFile(&sameFile));
  EXPECT_FALSE(image.MatchesFile(&otherFile));
  EXPECT_FALSE(image.MatchesFile(&sound));
  EXPECT_FALSE(sound.MatchesFile(&image));
  EXPECT_FALSE(image.MatchesFile(nullptr));
}

TEST_F(ResourceTest, SectionMakesOneResourcePerNodeItsKindCanMake) {
  Ref<PropertyNode> node =
      SectionNode("dialogs",
                  {ResourceNode("ProbeImage", "BACK", "back.png"),
                   ResourceNode("NoSuchKind", "GHOST", "ghost.png"),  // no class: skipped
                   ResourceNode("Plain", "LIST", "list.png"),         // not a resource class
                   ResourceNode("ProbeSound", "DING", "ding.wav")},
                  true);
  node->Add(new PropertyValue("STRAY", "Integer", 3));  // values are not resources
  Ref<PropertyVector> vector(new PropertyVector("VEC"));
  vector->Add(ResourceNode("ProbeImage", "INNER", "inner.png"));
  node->Add(vector.get());  // nor are vectors, or what they hold
  ResourceSection section(node.get());
  EXPECT_EQ(section.Name(), "dialogs");
  EXPECT_TRUE(section.IsAuto());
  ASSERT_EQ(section.Resources().size(), 2u);
  EXPECT_EQ(section.Resources()[0].first, "BACK");
  EXPECT_TRUE(IsKindOf<ProbeResource>(section.FindResource("BACK")));
  EXPECT_TRUE(IsKindOf<ProbeSound>(section.FindResource("DING")));
  EXPECT_EQ(section.FindResource("GHOST"), nullptr);
  EXPECT_EQ(section.FindResource("INNER"), nullptr);
  const std::string text = section.ToString();
  EXPECT_NE(text.find("Auto Load: yes; Has Started: no; Name: dialogs;\n\tObjects:\n\t\t"),
            std::string::npos);
  EXPECT_NE(text.find("File Name: ding.wav;"), std::string::npos);

  Ref<PropertyValue> notANode(new PropertyValue("x", "String", 1));
  ResourceSection empty(notANode.get());
  EXPECT_EQ(empty.Name(), "");
  EXPECT_FALSE(empty.IsAuto());
  EXPECT_TRUE(empty.Resources().empty());
}

TEST_F(ResourceTest, AddResourceReplacesTheResourceOfTheSameName) {
  Ref<PropertyNode> a(ResourceNode("ProbeImage", "A", "a.png"));
  Ref<PropertyNode> b(ResourceNode("ProbeImage", "A", "b.png"));
  Ref<ProbeResource> first(new ProbeResource(a.get()));
  Ref<ProbeResource> second(new ProbeResource(b.get()));
  ResourceSection section("s");
  section.AddResource("A", first.get());
  section.AddResource("A", second.get());
  ASSERT_EQ(section.Resources().size(), 1u);
  EXPECT_EQ(section.FindResource("A"), second.get());
  EXPECT_EQ(first->RefCount(), 1);  // the section let go of it
}

// Resources of different sections that name the same file are one object, but only when
// they are of the same kind: a sound must never stand in for an image.
TEST_F(ResourceTest, SectionsShareResourcesByFileOnlyWithinOneKind) {
  ResourceManager* manager = ResourceManager::Create();
  ASSERT_NE(manager, nullptr);
  Ref<PropertyNode> first =
      SectionNode("first", {ResourceNode("ProbeSound", "S", "media/same.ogg")});
  manager->AddSection(Ref<ResourceSection>(new ResourceSection(first.get())).get());
  Ref<PropertyNode> second =
      SectionNode("second", {ResourceNode("ProbeImage", "I", "media/same.ogg"),
                             ResourceNode("ProbeSound", "S2", "/MEDIA/same.ogg"),
                             ResourceNode("ProbeImage", "I2", "media/same.ogg")});
  manager->AddSection(Ref<ResourceSection>(new ResourceSection(second.get())).get());

  Ref<Resource> sound = manager->FindResource("first", "S");
  ASSERT_TRUE(sound);
  EXPECT_EQ(manager->FindResource("second", "S2"), sound);
  Ref<Resource> image = manager->FindResource("second", "I");
  EXPECT_TRUE(IsKindOf<ProbeResource>(image.get()) && !IsKindOf<ProbeSound>(image.get()));
  // Within one section nothing is merged.
  EXPECT_NE(manager->FindResource("second", "I2"), image);
  ResourceManager::Shutdown();
}
