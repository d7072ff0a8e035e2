/*
 * Exercises the object factory with a small test class that reads a number from its property node
 * and counts its own destructions. Each test starts from fresh global variables and newly
 * registered creators, builds a property tree in code and hands it to the factory. Nodes of a
 * registered class become objects the factory keeps by name, while plain values end up in the
 * global variables.
 */
#include <gtest/gtest.h>

#include "core/CoreClasses.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"

namespace {

// Shared by the whole process, so SetUp sets it back to zero before each test.
int g_destroyed = 0;

class Widget : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit Widget(PropertyNode* node) : size(node->GetInt("size", 1)) {}
  ~Widget() override { ++g_destroyed; }
  static Object* Create(PropertyNode* node) { return new Widget(node); }
  int size;
};
ORBQUIZ_DEFINE_CLASS_RECORD(Widget, Object)

class ObjectFactoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_destroyed = 0;
    GlobalVariables::Create();
    RegisterCoreClasses();
    RegisterFactoryClass("Widget", &Widget::Create);
  }
  void TearDown() override {
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
  }
};

// The returned node has no holder yet, so the caller must put it in a Ref or add it to a tree.
PropertyNode* WidgetNode(const std::string& name, const char* size) {
  PropertyNode* node = new PropertyNode(name, "Widget");
  node->Add(new PropertyValue("size", size, Typing::Untyped));
  return node;
}

}  // namespace

TEST_F(ObjectFactoryTest, CreatesByTypeNameWithNoHolders) {
  Ref<PropertyNode> node(WidgetNode("w", "4"));
  Object* object = ObjectFactory::Instance()->Create(node.get());
  ASSERT_TRUE(IsKindOf<Widget>(object));
  EXPECT_EQ(object->RefCount(), 0);
  EXPECT_EQ(static_cast<Widget*>(object)->size, 4);
  // With a count of zero nobody else will destroy the object, so the test deletes it itself.
  delete object;

  Ref<PropertyNode> unknown(new PropertyNode("u", "NoSuchClass"));
  EXPECT_EQ(ObjectFactory::Instance()->Create(unknown.get()), nullptr);
  // A class creator is never handed a value.
  Ref<PropertyValue> value(new PropertyValue("v", "x", std::string("Widget")));
  EXPECT_EQ(ObjectFactory::Instance()->Create(value.get()), nullptr);
}

TEST_F(ObjectFactoryTest, CreateObjectsFromNodeKeepsObjectsAndStoresValues) {
  Ref<PropertyNode> tree(new PropertyNode("", "root"));
  tree->Add(new PropertyValue("LIVES", "Integer", 3));
  tree->Add(WidgetNode("first", "1"));
  tree->Add(WidgetNode("second", "2"));
  tree->Add(new PropertyNode("ignored", "NoSuchClass"));
  ObjectFactory::Instance()->CreateObjectsFromNode(tree.get());
  // Of the four children, the value becomes a global and the unknown class yields no object, which
  // leaves two.
  EXPECT_EQ(ObjectFactory::Instance()->ObjectCount(), 2u);
  EXPECT_EQ(GlobalVariables::Integer("LIVES"), 3);
  auto* second = static_cast<Widget*>(ObjectFactory::Instance()->FindObject("second"));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->size, 2);

  // The factory held the only reference to the old widget, so `second` dangles after this call.
  ObjectFactory::Instance()->RegisterObject("second", new Widget(DUMMY_NODE));
  EXPECT_EQ(g_destroyed, 1);  // the replaced object was released
  ObjectFactory::ReleaseInstance();
  // One replaced widget plus the two still kept, "first" and the new "second", make three.
  EXPECT_EQ(g_destroyed, 3);
}

TEST_F(ObjectFactoryTest, FreeCreateObjectsFromNodeFillsTheSingleton) {
  Ref<PropertyNode> tree(new PropertyNode("", "root"));
  tree->Add(new PropertyValue("GAME_NAME", "orbquiz", std::string("String")));
  tree->Add(WidgetNode("only", "4"));
  CreateObjectsFromNode(tree.get());
  // A null tree is accepted and changes nothing: the count below stays at one.
  CreateObjectsFromNode(nullptr);
  EXPECT_EQ(GlobalVariables::String("GAME_NAME"), "orbquiz");
  EXPECT_EQ(ObjectFactory::Instance()->ObjectCount(), 1u);
  ASSERT_NE(ObjectFactory::Instance()->FindObject("only"), nullptr);
}

TEST_F(ObjectFactoryTest, RegistrationsRepeatAfterTeardown) {
  ObjectFactory::ReleaseInstance();
  // Instance() works again after a release, but the registrations made in SetUp are gone with the
  // old factory.
  EXPECT_FALSE(ObjectFactory::Instance()->IsRegistered("Integer"));
  RegisterCoreClasses();
  for (const char* name :
       {"Integer", "Double", "Float", "Boolean", "String", "Text", "Node", "Vector"}) {
    EXPECT_TRUE(ObjectFactory::Instance()->IsRegistered(name)) << name;
  }
}
