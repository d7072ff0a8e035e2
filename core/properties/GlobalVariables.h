#pragma once
// Process-wide named constants in typed tables, filled from the property files.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "core/object/Object.h"
#include "core/properties/PropertyNode.h"
#include "core/object/Ref.h"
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
