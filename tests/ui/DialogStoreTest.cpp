#include "ui/DialogStore.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "core/scene/GameNode.h"
#include "tests/support/TempDir.h"

namespace {

class DialogStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { RegisterCoreClasses(); }
  void TearDown() override {
    DialogStore::ReleaseInstance();
    ObjectFactory::ReleaseInstance();
  }

  std::string Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_.File(name)) << text;
    return dir_.File(name);
  }

  TempDir dir_;
};

TEST_F(DialogStoreTest, LaterFilesOverrideAndDialogsNodesMerge) {
  const std::string first = Write("a.xml", R"(<root>
      <Node id="dialogs"><GameNode id="ONE" tag="1"/><GameNode id="BOTH" tag="1"/></Node>
      <GameNode id="PAINTER" tag="7"/></root>)");
  const std::string second = Write("b.xml", R"(<root>
      <Node id="dialogs"><GameNode id="TWO" tag="2"/><GameNode id="BOTH" tag="2"/></Node>
      </root>)");
  Ref<DialogStore> store = DialogStore::Create(first);
  store->AddFile(second);
  store->Load();
  EXPECT_EQ(DialogStore::Instance(), store.get());

  for (auto [name, tag] : {std::pair{"ONE", 1}, {"TWO", 2}, {"BOTH", 2}}) {
    Ref<GameNode> node = ObjectCast<GameNode>(store->CreateDialog(name));
    ASSERT_NE(node, nullptr) << name;
    EXPECT_EQ(node->GetTag(), tag) << name;
  }
  // Painters sit beside "dialogs": found by name, never created by name.
  EXPECT_EQ(store->FindTopLevel("PAINTER")->GetInt("tag", 0), 7);
  EXPECT_EQ(store->CreateDialog("PAINTER"), nullptr);
  EXPECT_EQ(store->CreateDialog("MISSING"), nullptr);
}

TEST_F(DialogStoreTest, MissingOrBrokenFilesGiveAnEmptyStore) {
  const std::string broken = Write("broken.xml", "<root><Node id=\"dialogs\">");
  for (const std::string& file : {dir_.File("absent.xml"), broken}) {
    DialogStore store(file);
    EXPECT_EQ(store.CreateDialog("ANY"), nullptr);
  }
}

TEST_F(DialogStoreTest, CreateDialogAsRefusesAnotherClass) {
  const std::string file = Write("d.xml", R"(<root><Node id="dialogs">
      <GameNode id="NODE"/><Integer id="VALUE" value="5"/></Node></root>)");
  DialogStore store(file);
  Ref<GameNode> node = store.CreateDialogAs<GameNode>("NODE");
  EXPECT_NE(node, nullptr);
  EXPECT_EQ(store.CreateDialogAs<SceneRoot>("NODE"), nullptr);
  EXPECT_EQ(store.CreateDialogAs<GameNode>("VALUE"), nullptr);
}

}  // namespace
