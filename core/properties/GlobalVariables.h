#pragma once
// Process-wide named constants in typed tables, filled from the property files.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/object/Object.h"
#include "core/object/ProcessWide.h"
#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/text/Text.h"

class GlobalVariables : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Creates the singleton with one reference held by the process-wide pointer.
  static GlobalVariables* Create();
  // Releases the singleton's reference and clears the pointer.
  static void ReleaseInstance();
  static GlobalVariables* Get() { return instance_; }

  // Factory creators that store a top-level property by its name and return null;
  // the property may be of any kind.
  static Object* StoreInteger(PropertyAbstract* property);
  static Object* StoreDouble(PropertyAbstract* property);
  static Object* StoreFloat(PropertyAbstract* property);
  static Object* StoreBoolean(PropertyAbstract* property);
  static Object* StoreString(PropertyAbstract* property);
  static Object* StoreText(PropertyAbstract* property);
  static Object* StoreNode(PropertyAbstract* property);
  static Object* StoreVector(PropertyAbstract* property);

  // Look-ups: a missing name (or a missing singleton) gives the zero value. They never
  // change a table, so other threads may read while the game thread does.
  static int32_t Integer(const std::string& name);
  static double Double(const std::string& name);
  static float Float(const std::string& name);
  static bool Boolean(const std::string& name);
  static std::string String(const std::string& name);
  static WString Text(const std::string& name);
  // Null when missing; callers substitute DUMMY_NODE / DUMMY_VECTOR.
  static PropertyNode* Node(const std::string& name);
  static PropertyVector* Vector(const std::string& name);

  // "GAME_ID" and "GAME_NAME", each fixed for the process once it is not empty.
  static std::string GetGameId();
  static std::string GetGameName();
  // Empties both caches, so one test program can start over.
  static void ResetGameCachesForTesting();

  ~GlobalVariables() override;

 private:
  template <class T>
  friend T* ProcessWideInstance(T*& instance);

  GlobalVariables() = default;

  static GlobalVariables* instance_;

  std::unordered_map<std::string, int32_t> integers_;
  std::unordered_map<std::string, double> doubles_;
  std::unordered_map<std::string, float> floats_;
  std::unordered_map<std::string, bool> booleans_;
  std::unordered_map<std::string, std::string> strings_;
  std::unordered_map<std::string, WString> texts_;
  std::unordered_map<std::string, Ref<PropertyNode>> nodes_;
  std::unordered_map<std::string, Ref<PropertyVector>> vectors_;
};

// A type name under which the factory stores a top-level property as a global variable
// instead of making an object, with the handler that stores it.
struct VariableType {
  std::string_view name;
  Object* (*store)(PropertyAbstract* property);
};

// Every such type name. The first kValueTypeCount are the plain values, which a
// property file reads as values; a node and a vector follow. The player store refuses
// all of them for its players, so that an edited list cannot reach the global
// variables: this one list keeps the factory and the store in step.
inline constexpr size_t kValueTypeCount = 6;
inline constexpr VariableType kVariableTypes[] = {
    {"Integer", &GlobalVariables::StoreInteger}, {"Double", &GlobalVariables::StoreDouble},
    {"Float", &GlobalVariables::StoreFloat},     {"Boolean", &GlobalVariables::StoreBoolean},
    {"String", &GlobalVariables::StoreString},   {"Text", &GlobalVariables::StoreText},
    {"Node", &GlobalVariables::StoreNode},       {"Vector", &GlobalVariables::StoreVector},
};

// Whether the type name is one of kVariableTypes.
bool IsVariableType(std::string_view type);
// Whether the type name is one of the plain value types among them.
bool IsValueType(std::string_view type);
