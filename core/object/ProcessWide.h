#pragma once
// The process-wide instance of a counted class: a static pointer that holds one
// reference of its own. A class whose constructor is private befriends the maker it
// uses.

#include <atomic>
#include <type_traits>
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

// Builds the instance at the first call; later calls answer the same one until it is
// released.
template <class T>
T* ProcessWideInstance(T*& instance) {
  if (instance == nullptr) {
    instance = new T();
    instance->AddRef();
  }
  return instance;
}

// For an instance that other threads read without a lock: `replacement` (null, or an
// object whose one reference passes to the pointer) takes the old one's place in one
// step, so a reader never finds the pointer empty in between; the old one is dropped
// after.
template <class T>
void ReplaceProcessWide(std::atomic<T*>& instance, std::type_identity_t<T>* replacement) {
  T* released = instance.exchange(replacement);
  if (released != nullptr) released->Release();
}
