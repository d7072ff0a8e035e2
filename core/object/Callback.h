#pragma once
// The small interface through which widgets and game nodes report to their owner: a
// context and a plain function, called with the context and the object that fired.
// Holds no references; the owner keeps the context alive while the call-back is set.

#include "core/object/Object.h"

using CallbackFunction = void (*)(void* context, Object* argument);

class Callback {
 public:
  Callback() = default;
  Callback(CallbackFunction function, void* context) : context_(context), function_(function) {}
  virtual ~Callback();

  // Its record has no bases; a class that takes Callback as a further base lists it.
  static const ClassRecord* StaticClassId();
  virtual const ClassRecord* ClassId() const;
  // Calls the function with the context and the argument; nothing without a function.
  virtual void Invoke(Object* argument);

  void SetCallback(CallbackFunction function, void* context) {
    function_ = function;
    context_ = context;
  }
  CallbackFunction GetFunction() const { return function_; }
  void* GetContext() const { return context_; }

 private:
  void* context_ = nullptr;
  CallbackFunction function_ = nullptr;
};
