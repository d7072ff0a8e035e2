/*
 * Keeps children in a name index and, beside it, in one of two sequences: typed children in
 * children_, untyped values in untyped_. Add fills the index and then a sequence through Append,
 * and RemoveChild takes a child out of both. The index and children_ hold references, while
 * untyped_ holds bare pointers that are good only as long as the index keeps the child. The
 * getters go through the index and fall back to a shared dummy or the caller's fallback, so reads
 * can be chained without null checks.
 */
#include "core/properties/PropertyNode.h"

#include <algorithm>

namespace {

// Returned for a missing node, so it must stay empty: a child kept here would show up in every
// other failed look-up.
class DummyNode final : public PropertyNode {
 public:
  DummyNode() : PropertyNode("DUMMY_NODE", "") {
    AddRef();  // never destroyed
    KeepNames();
  }
  PropertyAbstract* Add(PropertyAbstract* child) override { return child; }
};

}  // namespace

PropertyNode* const DUMMY_NODE = new DummyNode();

ORBQUIZ_DEFINE_CLASS_RECORD(PropertyNode, PropertyVector)

PropertyNode::PropertyNode(std::string name, std::string typeName)
    : PropertyVector(kPropertyNode, std::move(name), std::move(typeName)) {}

// The pointers in untyped_ are kept alive by the map's references, so they are dropped before the
// map lets go of the children.
PropertyNode::~PropertyNode() {
  // The name map goes first, then the ordered sequence.
  untyped_.clear();
  byName_.Clear();
  children_.clear();
}

PropertyAbstract* PropertyNode::Add(PropertyAbstract* child) {
  if (child == nullptr) return nullptr;
  // This refers to the child's own string, so it stays valid through RemoveChild below only while
  // the child itself lives.
  const std::string& name = child->Name();
  // A new name (the usual case while a file loads) goes in with one look-up, unless a
  // child renamed since it was added still carries it in the order.
  if (!InOrderByName(name) && byName_.Insert(name, child)) {
    Append(child);
    return child;
  }
  // The child may already be ours: keep it alive while it is taken out and put back.
  Ref<PropertyAbstract> keep(child);
  RemoveChild(name);
  byName_.Set(name, child);
  Append(child);
  return child;
}

// The sequence is chosen by the kind and type name the child has now; a later SetTypeName does not
// move it to the other one.
void PropertyNode::Append(PropertyAbstract* child) {
  if (child->IsUntypedValue()) {
    untyped_.push_back(child);
  } else {
    children_.emplace_back(child);
  }
}

// Compares current names, not the keys of the map, which keep the name a child had when it was
// added. This makes each Add walk the typed children.
bool PropertyNode::InOrderByName(const std::string& name) const {
  return std::any_of(children_.begin(), children_.end(),
                     [&](const Ref<PropertyAbstract>& c) { return c->Name() == name; });
}

void PropertyNode::Reserve(size_t typed, size_t untyped) {
  byName_.Reserve(typed + untyped);
  children_.reserve(children_.size() + typed);
  untyped_.reserve(untyped_.size() + untyped);
}

PropertyAbstract* PropertyNode::AddBoolean(const std::string& name, bool value, Typing typing) {
  std::string typeName = typing == Typing::Untyped ? "" : "Boolean";
  return Add(new PropertyValue(name, value ? "true" : "false", typeName));
}

// The map is asked first. Both sequences are then searched for the pointer, because the type name
// may have changed since Append chose between them.
void PropertyNode::RemoveChild(const std::string& name) {
  if (PropertyAbstract* child = byName_.Find(name)) {
    auto inOrder = std::find(children_.begin(), children_.end(), child);
    // Erase from the lists before the map drops what may be the last reference.
    Ref<PropertyAbstract> keep(child);
    if (inOrder != children_.end()) children_.erase(inOrder);
    untyped_.erase(std::remove(untyped_.begin(), untyped_.end(), child), untyped_.end());
    byName_.Erase(name);
    return;
  }
  // Reached when the map has no such key. A child added as "a" and renamed to "b" is still keyed
  // "a", so "b" can be found only by walking the order.
  auto byOrder = std::find_if(children_.begin(), children_.end(),
                              [&](const Ref<PropertyAbstract>& c) { return c->Name() == name; });
  if (byOrder != children_.end()) children_.erase(byOrder);
}

void PropertyNode::Clear() {
  untyped_.clear();
  byName_.Clear();
  children_.clear();
}

PropertyAbstract* PropertyNode::FindChild(const std::string& name) const {
  return byName_.Find(name);
}

PropertyValue* PropertyNode::GetValue(const std::string& name) const {
  PropertyAbstract* child = FindChild(name);
  PropertyValue* value = child ? child->AsValue() : nullptr;
  return value ? value : DUMMY_VALUE;
}

// A child of another kind counts as missing. GetNode("a")->GetNode("b") is therefore valid even
// when "a" does not exist: the second look-up runs on the empty dummy.
PropertyNode* PropertyNode::GetNode(const std::string& name) const {
  PropertyAbstract* child = FindChild(name);
  PropertyNode* node = child ? child->AsNode() : nullptr;
  return node ? node : DUMMY_NODE;
}

PropertyVector* PropertyNode::GetVector(const std::string& name) const {
  PropertyAbstract* child = FindChild(name);
  PropertyVector* vector = child ? child->AsVector() : nullptr;
  return vector ? vector : DUMMY_VECTOR;
}

// With the texts "low" and "high", a value of "high" gives 1. The comparison is exact, and the
// first match wins if a text is listed twice.
int PropertyNode::GetEnum(const std::string& name, const char* const* texts, int count) const {
  if (!HasChild(name)) return -1;
  const std::string text = GetValue(name)->ToString();
  for (int i = 0; i < count; ++i) {
    if (text == texts[i]) return i;
  }
  return -1;
}

// The fallback covers a missing name only. A child that is present but is not a value is read
// through DUMMY_VALUE and gives 0, as does a text that cannot be parsed as a number; the other
// typed reads follow the same pattern.
int32_t PropertyNode::GetInt(const std::string& name, int32_t fallback) const {
  return HasChild(name) ? GetValue(name)->ToInt() : fallback;
}

double PropertyNode::GetDouble(const std::string& name, double fallback) const {
  return HasChild(name) ? GetValue(name)->ToDouble() : fallback;
}

float PropertyNode::GetFloat(const std::string& name, float fallback) const {
  return HasChild(name) ? GetValue(name)->ToFloat() : fallback;
}

bool PropertyNode::GetBool(const std::string& name, bool fallback) const {
  return HasChild(name) ? GetValue(name)->ToBool() : fallback;
}

std::string PropertyNode::GetString(const std::string& name, const std::string& fallback) const {
  return HasChild(name) ? GetValue(name)->ToString() : fallback;
}

WString PropertyNode::GetText(const std::string& name, const WString& fallback) const {
  return HasChild(name) ? GetValue(name)->Text() : fallback;
}

// The pointers are borrowed: they take no reference, so removing a child while walking the result
// can leave one dangling.
std::vector<PropertyAbstract*> PropertyNode::NameMapOrder() const {
  std::vector<PropertyAbstract*> order;
  order.reserve(children_.size() + untyped_.size());
  for (const auto& child : children_) order.push_back(child.get());
  order.insert(order.end(), untyped_.begin(), untyped_.end());
  return order;
}
