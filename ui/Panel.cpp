#include "ui/Panel.h"

#include "core/properties/ObjectFactory.h"
#include "ui/DestroyUnheld.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Panel, Sprite)

namespace {

void ClipBelow(GameNode* node, const Rect& clip) {
  for (GameNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling()) {
    if (Sprite* sprite = ObjectCast<Sprite>(child))
      sprite->SetClipRect(clip.x, clip.y, clip.width, clip.height);
    ClipBelow(child, clip);
  }
}

}  // namespace

Panel::Panel(PropertyNode* node) : Sprite(node), components_(new GameNode()) {
  AddChild(components_.get());
  if (node != nullptr && node->HasChild("components"))
    CreateComponents(node->GetVector("components"));
}

Panel::~Panel() = default;

Object* Panel::Create(PropertyNode* node) { return new Panel(node); }

void Panel::CreateComponents(PropertyVector* list) {
  for (const Ref<PropertyAbstract>& element : list->Children()) {
    Object* made = ObjectFactory::Instance()->Create(element.get());
    if (Sprite* sprite = ObjectCast<Sprite>(made)) {
      AddComponent(sprite);
    } else {
      DestroyUnheld(made);
    }
  }
}

GameNode* Panel::FindComponent(const std::string& name) {
  for (GameNode* child = components_->GetFirstChild(); child != nullptr;
       child = child->GetNextSibling()) {
    if (child->GetName() == name) return child;
    Panel* panel = ObjectCast<Panel>(child);
    if (panel != nullptr && !panel->IsFinished()) {
      if (GameNode* found = panel->FindComponent(name)) return found;
    }
  }
  return nullptr;
}

void Panel::AddComponent(Sprite* sprite) {
  if (sprite == nullptr) return;
  // Moves it from any parent, the old parent's reference passing to the components.
  components_->AddChild(sprite);
  SetDirty(true);
}

void Panel::RemoveComponent(Sprite* sprite) {
  if (sprite == nullptr) return;
  sprite->SetFinished(true);
  SetDirty(true);
}

void Panel::PropagateClip() {
  const std::optional<Rect>& clip = GetClipRect();
  if (!clip) return;
  ClipBelow(components_.get(), *clip);
  SetDirty(true);
}
