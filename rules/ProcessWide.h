#pragma once
// The process-wide instance of a counted class of the rules: a static pointer that holds
// one reference of its own.

#include <utility>

// Drops the instance's reference. The pointer is cleared first, so that the destructor
// finds no instance of its own.
template <class T>
void ReleaseProcessWide(T*& instance) {
  T* released = instance;
  instance = nullptr;
  if (released != nullptr) released->Release();
}

// Releases the instance made before, and only then builds the new one, so that the old
// one's destructor cannot take along what the new one's constructor sets up.
template <class T, class... Args>
T* CreateProcessWide(T*& instance, Args&&... args) {
  ReleaseProcessWide(instance);
  instance = new T(std::forward<Args>(args)...);
  instance->AddRef();
  return instance;
}
