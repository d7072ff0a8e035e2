#pragma once
// Counted reference to an Object (or anything with AddRef and Release).

#include <cstddef>
#include <functional>
#include <utility>

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target_) target_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.target_) {}
  template <class U>
  Ref(const Ref<U>& other) : Ref(other.get()) {}
  Ref(Ref&& other) noexcept : target_(std::exchange(other.target_, nullptr)) {}
  ~Ref() {
    if (target_) target_->Release();
  }

  Ref& operator=(const Ref& other) { return Reset(other.target_); }
  Ref& operator=(T* target) { return Reset(target); }
  Ref& operator=(std::nullptr_t) { return Reset(nullptr); }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      T* old = std::exchange(target_, std::exchange(other.target_, nullptr));
      if (old) old->Release();
    }
    return *this;
  }

  T* get() const { return target_; }
  T* operator->() const { return target_; }
  T& operator*() const { return *target_; }
  explicit operator bool() const { return target_ != nullptr; }

  // Hands the reference over to the caller without releasing it.
  T* Detach() { return std::exchange(target_, nullptr); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.target_ == b.target_; }
  friend bool operator==(const Ref& a, const T* b) { return a.target_ == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.target_ == nullptr; }

 private:
  // The new target is stored before the old one is released, so code that runs while
  // the old object is destroyed never sees it through this reference.
  Ref& Reset(T* target) {
    if (target) target->AddRef();
    T* old = std::exchange(target_, target);
    if (old) old->Release();
    return *this;
  }

  T* target_ = nullptr;
};

template <class T>
struct std::hash<Ref<T>> {
  size_t operator()(const Ref<T>& ref) const noexcept { return std::hash<T*>()(ref.get()); }
};
