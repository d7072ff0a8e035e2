#include "tests/rules/BoardTrees.h"

#include <tinyxml.h>

#include <cstring>

#include "rules/Board.h"

namespace {

PropertyValue* Untyped(const std::string& name, const std::string& text) {
  return new PropertyValue(name, text, Typing::Untyped);
}

bool IsValueTag(const char* tag) {
  for (const char* valueTag : {"Integer", "Double", "Float", "Boolean", "String", "Text"}) {
    if (std::strcmp(tag, valueTag) == 0) return true;
  }
  return false;
}

const char* FirstText(const TiXmlElement* element) {
  for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
    if (const TiXmlText* text = child->ToText()) return text->Value();
  }
  return nullptr;
}

PropertyAbstract* ParseElement(const TiXmlElement* element) {
  const char* id = element->Attribute("id");
  const std::string name = id ? id : "";
  const char* tag = element->Value();
  const char* text = FirstText(element);
  if (IsValueTag(tag)) {
    const char* value = text ? text : element->Attribute("value");
    return new PropertyValue(name, value ? value : "", std::string(tag));
  }
  PropertyVector* property = nullptr;
  if (std::strcmp(tag, "Vector") == 0) {
    property = new PropertyVector(name);
  } else {
    auto* node = new PropertyNode(name, tag);
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
      if (std::strcmp(a->Name(), "id") != 0) node->Add(Untyped(a->Name(), a->Value()));
    }
    if (text) node->Add(new PropertyValue("value", text, std::string("Text")));
    property = node;
  }
  for (const TiXmlElement* child = element->FirstChildElement(); child;
       child = child->NextSiblingElement()) {
    property->Add(ParseElement(child));
  }
  return property;
}

}  // namespace

BoardTree::BoardTree() : root_(new PropertyNode("", "root")) {
  positions_ = static_cast<PropertyVector*>(root_->Add(new PropertyVector("positions")));
  neighbours_ = static_cast<PropertyVector*>(root_->Add(new PropertyVector("neighbours")));
  for (int32_t space = 1; space <= Board::kSpaceCount; ++space) {
    auto* record = new PropertyNode("", "Space");
    record->Add(Untyped("idPosition", std::to_string(space)));
    positions_->Add(record);
  }
}

PropertyNode* BoardTree::Space(int32_t space) const { return positions_->At(space - 1)->AsNode(); }

BoardTree& BoardTree::Set(int32_t space, const std::string& key, const std::string& text) {
  Space(space)->Add(Untyped(key, text));
  return *this;
}

BoardTree& BoardTree::Link(const std::string& id1, const std::string& id2) {
  auto* link = new PropertyNode("", "Link");
  if (!id1.empty()) link->Add(Untyped("id1", id1));
  if (!id2.empty()) link->Add(Untyped("id2", id2));
  neighbours_->Add(link);
  return *this;
}

BoardTree& BoardTree::Link(int32_t id1, int32_t id2) {
  return Link(std::to_string(id1), std::to_string(id2));
}

BoardTree& BoardTree::Chain(std::initializer_list<int32_t> spaces) {
  const int32_t* previous = nullptr;
  for (const int32_t& space : spaces) {
    if (previous) Link(*previous, space);
    previous = &space;
  }
  return *this;
}

Ref<Board> BoardTree::Build() const { return Ref<Board>(new Board(root_.get())); }

Ref<PropertyNode> ReadPropertyTree(const std::string& fileName) {
  TiXmlBase::SetCondenseWhiteSpace(true);
  TiXmlDocument document;
  if (!document.LoadFile(fileName.c_str())) return nullptr;
  Ref<PropertyNode> root(new PropertyNode("", "root"));
  for (const TiXmlElement* top = document.FirstChildElement(); top;
       top = top->NextSiblingElement()) {
    for (const TiXmlElement* child = top->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
      root->Add(ParseElement(child));
    }
  }
  return root;
}
