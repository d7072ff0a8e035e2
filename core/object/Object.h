#pragma once
// Root of every shared class: a reference count, a class record for run-time type
// tests and a debug text.

#include <atomic>
#include <cstdint>
#include <string>

// One static record per class that other code must recognise at run time.
struct ClassRecord {
  const char* name;
  // Direct bases in declaration order, ended by nullptr.
  const ClassRecord* const* bases;
};

// True when `record` is `target` or derives from it; depth-first over the bases.
bool IsKindOf(const ClassRecord* record, const ClassRecord* target);

// Declares a class's own record. The record is reachable without an object through
// `StaticClassId`; `ClassId` answers it for the object.
#define ORBQUIZ_CLASS_RECORD()               \
 public:                                     \
  static const ClassRecord* StaticClassId(); \
  const ClassRecord* ClassId() const override { return StaticClassId(); }

// Defines the record of `Class` with the listed base classes (at least one).
#define ORBQUIZ_DEFINE_CLASS_RECORD(Class, ...)                                    \
  const ClassRecord* Class::StaticClassId() {                                      \
    static const ClassRecord* const bases[] = {ORBQUIZ_BASE_RECORDS(__VA_ARGS__)}; \
    static const ClassRecord record{#Class, bases};                                \
    return &record;                                                                \
  }

#define ORBQUIZ_BASE_RECORD(Base) Base::StaticClassId(),
#define ORBQUIZ_BASE_RECORDS_1(a) ORBQUIZ_BASE_RECORD(a) nullptr
#define ORBQUIZ_BASE_RECORDS_2(a, b) ORBQUIZ_BASE_RECORD(a) ORBQUIZ_BASE_RECORDS_1(b)
#define ORBQUIZ_BASE_RECORDS_3(a, b, c) ORBQUIZ_BASE_RECORD(a) ORBQUIZ_BASE_RECORDS_2(b, c)
#define ORBQUIZ_BASE_RECORDS_4(a, b, c, d) ORBQUIZ_BASE_RECORD(a) ORBQUIZ_BASE_RECORDS_3(b, c, d)
#define ORBQUIZ_PICK_BASE_RECORDS(_1, _2, _3, _4, name, ...) name
#define ORBQUIZ_BASE_RECORDS(...)                                                        \
  ORBQUIZ_PICK_BASE_RECORDS(__VA_ARGS__, ORBQUIZ_BASE_RECORDS_4, ORBQUIZ_BASE_RECORDS_3, \
                            ORBQUIZ_BASE_RECORDS_2, ORBQUIZ_BASE_RECORDS_1, )            \
  (__VA_ARGS__)

class Object {
 public:
  Object() = default;
  // A copy is a new object: it starts without holders.
  Object(const Object&) {}
  Object& operator=(const Object&) { return *this; }

  virtual void AddRef();
  // Destroys the object when the last holder lets go. A release of an object that
  // nothing holds is a caller's fault: it stops a debug build; otherwise it is reported
  // once (see FaultReport.h) and changes nothing.
  virtual void Release();
  virtual Object* Self();
  virtual void Destroy();
  virtual const ClassRecord* ClassId() const;
  virtual ~Object();
  // "Address: <decimal address>; " followed by the fields of classes that describe themselves.
  virtual std::string ToString() const;

  static const ClassRecord* StaticClassId();

  int32_t RefCount() const { return count_.load(std::memory_order_relaxed); }

 private:
  // Atomic: resources and the shared dummies are reached from the loader thread too.
  std::atomic<int32_t> count_{0};
};

// The run-time type test on an object; false for null.
template <class T>
bool IsKindOf(const Object* object) {
  return object != nullptr && IsKindOf(object->ClassId(), T::StaticClassId());
}

// Checked down-cast through the class records; null when the object is not a T.
template <class T>
T* ObjectCast(Object* object) {
  return IsKindOf<T>(object) ? static_cast<T*>(object) : nullptr;
}
