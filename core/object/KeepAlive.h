#pragma once
// Holds objects for the length of a scope in which a call-back may drop the last
// reference to them: an event sent, a state action run, a frame's walk over tasks or
// modifiers. Put first in every operation that runs such call-backs and goes on using the
// object (or its owner) afterwards:
//
//   const KeepAlive keep(this);
//
// An object that nothing holds yet (on the stack, or not yet handed to an owner) is left
// alone, since letting go of it on the way out would destroy it.

#include "core/object/Object.h"
#include "core/object/Ref.h"

class KeepAlive {
 public:
  explicit KeepAlive(Object* object) : first_(Counted(object)) {}
  // The second is let go of first: an owner before the part it owns.
  KeepAlive(Object* first, Object* second) : first_(Counted(first)), second_(Counted(second)) {}
  KeepAlive(const KeepAlive&) = delete;
  KeepAlive& operator=(const KeepAlive&) = delete;

 private:
  static Object* Counted(Object* object) {
    return object != nullptr && object->RefCount() > 0 ? object : nullptr;
  }

  Ref<Object> first_;
  Ref<Object> second_;
};
