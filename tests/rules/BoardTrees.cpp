#include "tests/rules/BoardTrees.h"

#include "core/storage/PropertyFile.h"
#include "rules/Board.h"

namespace {

PropertyValue* Untyped(const std::string& name, const std::string& text) {
  return new PropertyValue(name, text, Typing::Untyped);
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
  Ref<PropertyFile> file(new PropertyFile(""));
  file->SetStorageMode(kStoragePlainDisk);
  if (!file->Load(fileName)) return nullptr;
  return Ref<PropertyNode>(file.get());
}
