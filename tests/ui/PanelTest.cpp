#include "ui/Panel.h"

#include <gtest/gtest.h>

#include "core/CoreClasses.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/PropertyFile.h"
#include "platform/PlatformClasses.h"
#include "tests/support/TempDir.h"
#include "ui/UiClasses.h"

#include <fstream>

namespace {

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterCoreClasses();
    RegisterPlatformClasses();
    RegisterUiClasses();
  }
  void TearDown() override { ObjectFactory::ReleaseInstance(); }

  // The panel described by the first element of the XML text.
  Ref<Panel> Build(const std::string& xml) {
    const std::string path = dir_.File("panel.xml");
    std::ofstream(path) << "<root>" << xml << "</root>";
    PropertyFile file;
    EXPECT_TRUE(file.Load(path));
    return ObjectCast<Panel>(ObjectFactory::Instance()->Create(file.Children().front().get()));
  }

  TempDir dir_;
};

constexpr const char* kNested = R"(<Panel id="P">
  <Vector id="components">
    <Sprite name="A" tag="1"/>
    <NoSuchClass name="X"/>
    <Panel name="INNER">
      <Vector id="components"><Sprite name="B" tag="2"/><Sprite name="A" tag="3"/></Vector>
    </Panel>
    <Sprite name="A" tag="4"/>
  </Vector></Panel>)";

TEST_F(PanelTest, ComponentsAreBuiltInOrderAndUnknownClassesSkipped) {
  Ref<Panel> panel = Build(kNested);
  ASSERT_NE(panel, nullptr);
  // The components node is the panel's last child.
  GameNode* components = panel->GetComponents();
  EXPECT_EQ(components->GetParent(), panel.get());
  EXPECT_EQ(components->GetNextSibling(), nullptr);
  std::vector<std::string> names;
  for (GameNode* child = components->GetFirstChild(); child; child = child->GetNextSibling())
    names.push_back(child->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"A", "INNER", "A"}));
}

TEST_F(PanelTest, FindComponentIsDepthFirstAndSkipsFinishedPanels) {
  Ref<Panel> panel = Build(kNested);
  EXPECT_EQ(panel->FindComponent("A")->GetTag(), 1);
  EXPECT_EQ(panel->FindComponent("B")->GetTag(), 2);
  EXPECT_EQ(panel->FindComponent("X"), nullptr);

  auto* inner = ObjectCast<Panel>(panel->FindComponent("INNER"));
  ASSERT_NE(inner, nullptr);
  panel->RemoveComponent(inner);
  EXPECT_EQ(panel->FindComponent("B"), nullptr);
  // Removed, but still in the tree until the clean-up pass: found by its own name.
  EXPECT_EQ(panel->FindComponent("INNER"), inner);
  EXPECT_TRUE(inner->IsFinished());
}

TEST_F(PanelTest, AddComponentMovesAFinishedSpriteFromAnotherParent) {
  Ref<Panel> panel = Build(kNested);
  Ref<Panel> other = Build(R"(<Panel id="Q"/>)");
  auto* inner = ObjectCast<Panel>(panel->FindComponent("INNER"));
  auto* b = ObjectCast<Sprite>(inner->FindComponent("B"));
  inner->RemoveComponent(b);
  other->SetDirty(false);
  other->AddComponent(b);
  EXPECT_FALSE(b->IsFinished());
  EXPECT_EQ(b->GetParent(), other->GetComponents());
  EXPECT_EQ(other->FindComponent("B"), b);
  EXPECT_EQ(inner->FindComponent("B"), nullptr);
  EXPECT_TRUE(other->IsDirty());
  other->AddComponent(nullptr);
}

TEST_F(PanelTest, PropagateClipReachesEveryDepth) {
  Ref<Panel> panel = Build(kNested);
  panel->PropagateClip();
  EXPECT_FALSE(ObjectCast<Sprite>(panel->FindComponent("B"))->GetClipRect());
  panel->SetClipRect(1, 2, 30, 40);
  panel->PropagateClip();
  for (const char* name : {"A", "INNER", "B"})
    EXPECT_EQ(ObjectCast<Sprite>(panel->FindComponent(name))->GetClipRect(), (Rect{1, 2, 30, 40}))
        << name;
}

}  // namespace
