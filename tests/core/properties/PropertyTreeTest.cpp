/*
 * Checks how property text turns into numbers and booleans and back, how nodes keep children both
 * in order and by name, and what failed look-ups return. Conversions are compared with the C
 * library where the two must agree, and with fixed results where they go their own way. Parents
 * are held in a Ref while new children go into Add as bare pointers, so the parent owns them from
 * then on. The dummies are shared by the whole process, so the last cases also prove that a write
 * to them leaves no trace.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/properties/PropertyNode.h"

namespace {

std::vector<std::string> OrderOf(const PropertyNode& node) {
  std::vector<std::string> names;
  for (const auto& child : node.Children()) names.push_back(child->Name());
  return names;
}

// The reference trim: "%f", then trailing zeros and a trailing point.
std::string TrimmedFixed(double value) {
  // 1e300 prints 301 digits, the point and six decimals, 308 characters in all, so a buffer sized
  // for ordinary numbers would cut it short.
  char text[512];
  std::snprintf(text, sizeof text, "%f", value);
  std::string s = text;
  while (s.size() > 1 && s.back() == '0') s.pop_back();
  // The zeros go first and the point stops them: 10.0 prints as "10.000000", shrinks to "10." and
  // ends as "10", keeping its own zero.
  if (s.size() > 1 && s.back() == '.') s.pop_back();
  return s;
}

}  // namespace

TEST(PropertyValue, ToIntReadsDecimalAndHexLikeTheCLibrary) {
  // Hex fills the 32 bits and is then read as signed, so "#FF000000" is 4278190080 - 4294967296 =
  // -16777216. Numbers out of range stick at the limit instead of wrapping: "4294967296" gives the
  // largest int, and "#123456789" gives all bits set, which is -1, not its low digits 0x23456789.
  struct Case {
    const char* text;
    int32_t expected;
  } cases[] = {
      {"#1f", 31},
      {"0x1A", 26},
      {"0X1a", 26},
      {"12abc", 12},
      {"x", 0},
      {"", 0},
      {"0", 0},
      {"  -17", -17},
      {"+8", 8},
      {"0x", 0},
      {"#zz", 0},
      {"#FF000000", -16777216},
      {"4294967296", 2147483647},
      {"-99999999999", -2147483647 - 1},
      {"#123456789", -1},
      {"0xFFFFFFFF", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PropertyValue("v", c.text, Typing::Untyped).ToInt(), c.expected) << c.text;
  }
  // Within the 32-bit range decimal reading agrees with strtol.
  for (const char* text : {"123", " 42x", "-7", "007", "2147483647", "\t9"}) {
    // Only texts within 32 bits are compared, because strtol returns a long, which is wider than
    // ToInt's result on some platforms.
    EXPECT_EQ(PropertyValue("v", text, Typing::Untyped).ToInt(), std::strtol(text, nullptr, 10))
        << text;
  }
}

TEST(PropertyValue, ToDoubleAgreesWithStrtod) {
  for (const char* text : {"2.5", "-0.125", "1e3", "  7", "3.", ".5", "12abc", "1e-300"}) {
    // The comparison is exact, so reading must round to the very same double as strtod, also after
    // leading blanks and before trailing letters.
    EXPECT_EQ(PropertyValue("v", text, Typing::Untyped).ToDouble(), std::strtod(text, nullptr))
        << text;
  }
  EXPECT_EQ(PropertyValue("v", "abc", Typing::Untyped).ToDouble(), 0.0);
  EXPECT_FLOAT_EQ(PropertyValue("v", "0.1", Typing::Untyped).ToFloat(), 0.1f);
}

TEST(PropertyValue, ToBoolIsFalseOnlyForEmptyAndFalse) {
  EXPECT_FALSE(PropertyValue("v", "false", Typing::Untyped).ToBool());
  EXPECT_FALSE(PropertyValue("v", "", Typing::Untyped).ToBool());
  // The match is on the exact text: a capital letter or a leading blank already makes it true, and
  // so does "0".
  for (const char* text : {"False", "0", "no", "true", " false"}) {
    EXPECT_TRUE(PropertyValue("v", text, Typing::Untyped).ToBool()) << text;
  }
}

TEST(PropertyValue, SetDoubleTrimsLikePrintf) {
  // One value takes all the numbers in turn, so each SetDouble must replace the previous text
  // completely.
  PropertyValue value("v", 0, Typing::Untyped);
  for (double d : {1.25, -3.0, 10.0, 0.0, 100.0, 2.5, 0.0000004, 123456.789, -0.5, 1e300}) {
    value.SetDouble(d);
    EXPECT_EQ(value.ToString(), TrimmedFixed(d)) << d;
  }
}

TEST(PropertyValue, ConstructorsSetTypeNamesAndText) {
  EXPECT_EQ(PropertyValue("a", 5).TypeName(), "Integer");
  EXPECT_EQ(PropertyValue("a", 5, Typing::Untyped).TypeName(), "");
  EXPECT_EQ(PropertyValue("a", "Float", 2.5).ToString(), "2.5");
  EXPECT_EQ(PropertyValue("a", "Integer", -3).ToString(), "-3");
  // The std::string as third argument is taken as the type name; a Typing there picks between the
  // standard name and none.
  PropertyValue text("a", "hello", std::string("Custom"));
  EXPECT_EQ(text.TypeName(), "Custom");
  EXPECT_EQ(text.Text(), u"hello");
  EXPECT_EQ(PropertyValue("a", "s", Typing::Typed).TypeName(), "String");
  // Wide text gets its own type name, "Text" instead of "String", and a character outside ASCII
  // must come through unchanged.
  EXPECT_EQ(PropertyValue("a", WString(u"\u20ac")).TypeName(), "Text");
  EXPECT_EQ(PropertyValue("a", WString(u"\u20ac")).Text(), u"\u20ac");
}

TEST(PropertyVector, AddAtAndBooleans) {
  Ref<PropertyVector> vector(new PropertyVector("list"));
  // Both entries are named "x" and both stay: a vector goes by position, where a node would
  // replace the first.
  vector->Add(new PropertyValue("x", 1));
  vector->Add(new PropertyValue("x", 2));
  vector->AddBoolean(true);
  EXPECT_EQ(vector->Count(), 3);
  EXPECT_EQ(vector->At(1)->AsValue()->ToInt(), 2);
  EXPECT_EQ(vector->At(2)->TypeName(), "Boolean");
  EXPECT_EQ(vector->At(2)->AsValue()->ToString(), "true");
  // An index off either end gives null, not a dummy, so callers of At must check.
  EXPECT_EQ(vector->At(-1), nullptr);
  EXPECT_EQ(vector->At(3), nullptr);
}

TEST(PropertyNode, ReplacingMovesToTheEndOfTheOrder) {
  Ref<PropertyNode> node(new PropertyNode("n", "Node"));
  node->Add(new PropertyValue("A", 1));
  node->Add(new PropertyValue("B", 2));
  node->Add(new PropertyValue("A", 3));
  EXPECT_EQ(OrderOf(*node), (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(node->GetValue("A")->ToInt(), 3);
}

TEST(PropertyNode, UntypedValuesLiveInTheNameMapOnly) {
  Ref<PropertyNode> node(new PropertyNode("n", "Node"));
  node->Add(new PropertyValue("A", 1));
  node->Add(new PropertyValue("B", 2));
  // The untyped B replaces the typed one, which therefore leaves the ordered children, while the
  // new one is reachable by name only.
  node->Add(new PropertyValue("B", "untyped", Typing::Untyped));
  EXPECT_EQ(OrderOf(*node), (std::vector<std::string>{"A"}));
  EXPECT_EQ(node->GetValue("B")->ToString(), "untyped");
  auto order = node->NameMapOrder();
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[1]->Name(), "B");
  node->RemoveChild("B");
  EXPECT_FALSE(node->HasChild("B"));
  EXPECT_EQ(node->NameMapOrder().size(), 1u);
}

TEST(PropertyNode, ReAddingItsOwnChildKeepsItAlive) {
  Ref<PropertyNode> node(new PropertyNode("n", "Node"));
  PropertyAbstract* child = node->Add(new PropertyValue("A", 1));
  node->Add(new PropertyValue("B", 2));
  EXPECT_EQ(child->RefCount(), 2);  // ordered sequence and name map
  // Adding first drops the old holder of the name, here the same object. Unless a reference is
  // held across that step, the count would reach zero and the child would be destroyed before it
  // is stored again.
  EXPECT_EQ(node->Add(child), child);
  EXPECT_EQ(child->RefCount(), 2);
  EXPECT_EQ(OrderOf(*node), (std::vector<std::string>{"B", "A"}));
}

TEST(PropertyNode, NamelessChildrenReplaceEachOther) {
  Ref<PropertyNode> node(new PropertyNode("n", "Node"));
  // The empty name is a key like any other, so the second nameless child replaces the first.
  node->Add(new PropertyValue("", 1));
  node->Add(new PropertyValue("", 2));
  EXPECT_EQ(node->Count(), 1);
  EXPECT_EQ(node->GetValue("")->ToInt(), 2);
}

TEST(PropertyNode, LookupsFallBackToTheDummies) {
  Ref<PropertyNode> node(new PropertyNode("n", "Node"));
  node->Add(new PropertyNode("child", "Sprite"));
  node->Add(new PropertyValue("type", "tenfold", Typing::Untyped));
  // FindChild reports a missing name as null, while the typed getters answer with a dummy, both
  // for a missing name and for a child of another kind, so calls can be chained without a check.
  EXPECT_EQ(node->FindChild("missing"), nullptr);
  EXPECT_EQ(node->GetValue("missing"), DUMMY_VALUE);
  EXPECT_EQ(node->GetValue("child"), DUMMY_VALUE);
  EXPECT_EQ(node->GetNode("type"), DUMMY_NODE);
  EXPECT_EQ(node->GetVector("child"), DUMMY_VECTOR);
  EXPECT_EQ(node->GetNode("child")->TypeName(), "Sprite");
  EXPECT_EQ(node->GetInt("missing", 9), 9);
  EXPECT_EQ(node->GetString("type", "x"), "tenfold");

  const char* kinds[] = {"value", "tenfold", "relative", "time"};
  EXPECT_EQ(node->GetEnum("type", kinds, 4), 1);
  const char* withEmpty[] = {"", "value"};
  // A missing child gives -1 even though the list contains the empty text, so absent and empty
  // stay distinct.
  EXPECT_EQ(node->GetEnum("missing", withEmpty, 2), -1);
  EXPECT_EQ(node->GetEnum("child", withEmpty, 2), 0);  // not a value: reads as empty text
}

TEST(PropertyDummies, IgnoreWritesAndSurviveReferences) {
  Ref<PropertyValue> child(new PropertyValue("x", 1));
  // Add hands back its argument as on a real node but stores nothing, so the caller's Ref remains
  // the sole owner.
  EXPECT_EQ(DUMMY_NODE->Add(child.get()), child.get());
  EXPECT_EQ(DUMMY_VECTOR->Add(child.get()), child.get());
  EXPECT_EQ(child->RefCount(), 1);  // the dummies took no reference
  DUMMY_VALUE->SetDouble(5.0);
  DUMMY_VALUE->SetString("changed");
  EXPECT_EQ(DUMMY_NODE->Count(), 0);
  EXPECT_FALSE(DUMMY_NODE->HasChild("x"));
  EXPECT_EQ(DUMMY_VECTOR->Count(), 0);
  EXPECT_EQ(DUMMY_VALUE->ToString(), "");
  { Ref<PropertyValue> held(DUMMY_VALUE); }
  { Ref<PropertyNode> held(DUMMY_NODE); }
  // The two short-lived references above were given back, and the count must not have dropped to
  // zero with them.
  EXPECT_GE(DUMMY_VALUE->RefCount(), 1);
  EXPECT_EQ(DUMMY_VALUE->Name(), "DUMMY_VALUE");
  EXPECT_EQ(DUMMY_NODE->Name(), "DUMMY_NODE");
  EXPECT_EQ(DUMMY_VECTOR->Name(), "DUMMY_VECTOR");
}

TEST(PropertyDummies, KeepTheirNames) {
  // A record that types the node it writes into must not retype the shared stand-in.
  DUMMY_NODE->SetTypeName("HighScoreEntry");
  DUMMY_NODE->SetName("x");
  DUMMY_VECTOR->SetName("x");
  DUMMY_VALUE->SetTypeName("Integer");
  EXPECT_EQ(DUMMY_NODE->TypeName(), "");
  EXPECT_EQ(DUMMY_NODE->Name(), "DUMMY_NODE");
  EXPECT_EQ(DUMMY_VECTOR->Name(), "DUMMY_VECTOR");
  EXPECT_EQ(DUMMY_VALUE->TypeName(), "");
  // The type name is what makes a value typed, so a dummy that accepted "Integer" would change
  // kind for every user.
  EXPECT_TRUE(DUMMY_VALUE->IsUntypedValue());
}

TEST(PropertyValue, ToStringAnswersTheValue) {
  // The call goes through the base class, so it checks the override. The const reference keeps the
  // temporary alive until the end of the test.
  const Object& object = PropertyValue("v", "abc", Typing::Untyped);
  EXPECT_EQ(object.ToString(), "abc");
}
