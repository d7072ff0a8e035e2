#include "platform/InputListenerGroup.h"

#include <algorithm>

void InputListenerGroup::Add(InputListener* listener, bool atFront) {
  if (listener == nullptr) return;
  Remove(listener);
  listeners_.insert(atFront ? listeners_.begin() : listeners_.end(), listener);
}

void InputListenerGroup::Remove(InputListener* listener) {
  if (listener == nullptr) return;
  auto found = std::find(listeners_.begin(), listeners_.end(), listener);
  if (found != listeners_.end()) listeners_.erase(found);
}

void InputListenerGroup::SetOwner(InputListener* owner) {
  if (owner == owner_) return;
  Remove(owner_);
  owner_ = owner;
  if (owner_ != nullptr) listeners_.push_back(owner_);
}

bool InputListenerGroup::Contains(const InputListener* listener) const {
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}
