#pragma once
// A sprite that holds child widgets, its components, under a node of its own; the
// components are built from the "components" list of its description and found by name.

#include <string>

#include "core/object/Ref.h"
#include "core/scene/GameNode.h"
#include "ui/Sprite.h"

class Panel : public Sprite {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Builds each element of "components" through the factory by its tag; an element
  // whose class is not registered is skipped.
  explicit Panel(PropertyNode* node);
  ~Panel() override;

  // Factory creator registered as "Panel".
  static Object* Create(PropertyNode* node);

  // Depth-first in component order, through nested panels that are not finished; a
  // finished component is still found by its own name.
  virtual GameNode* FindComponent(const std::string& name);
  // Moves the sprite (from wherever it hangs) to the end of the components.
  virtual void AddComponent(Sprite* sprite);
  // The next clean-up pass takes it out of the tree.
  virtual void RemoveComponent(Sprite* sprite);
  // Gives every sprite below the components the panel's clip rectangle, unchanged.
  virtual void PropagateClip();

  GameNode* GetComponents() const { return components_.get(); }

 protected:
  // Builds each element by its tag and adds the widgets among them.
  void CreateComponents(PropertyVector* list);

 private:
  Ref<GameNode> components_;
};
