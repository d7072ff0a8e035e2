#pragma once
// The base of every player profile: a name, and the hooks through which a profile
// writes itself into the player list and into a file of its own.

#include <string>

#include "core/object/Object.h"
#include "core/properties/PropertyNode.h"

class Player : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The name from the value "name"; empty when absent or when there is no node.
  explicit Player(PropertyNode* node);
  explicit Player(std::string name);
  ~Player() override;

  const std::string& GetName() const { return name_; }

  // Adds the untyped value "name" to the player's entry of the list.
  virtual void Write(PropertyNode* node);
  // The player's own file: a profile that adds children here gets a file of its own.
  virtual void WriteProfileFile(PropertyNode* node);
  virtual void ReadProfileFile(PropertyNode* node);
  // Nothing to do for the base profile.
  virtual void Refresh();

 private:
  std::string name_;
};
