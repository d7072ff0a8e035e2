/*
 * Keeps named constants in one table per type. The store handlers run as factory creators: each
 * takes a property's name as the key, converts its value and returns null, so the factory has no
 * object to keep. The static look-ups read the same tables and fall back to a zero value. The
 * game's id and name go through separate caches, which outlive the singleton.
 */
#include "core/properties/GlobalVariables.h"

#include <iterator>
#include <mutex>

ORBQUIZ_DEFINE_CLASS_RECORD(GlobalVariables, Object)

GlobalVariables* GlobalVariables::instance_ = nullptr;

namespace {

// Never null: a missing property or one of another kind gives DUMMY_VALUE, so the handlers convert
// without checking.
PropertyValue* ValueOf(PropertyAbstract* property) {
  PropertyValue* value = property ? property->AsValue() : nullptr;
  return value ? value : DUMMY_VALUE;
}

std::string NameOf(PropertyAbstract* property) {
  return property ? property->Name() : std::string();
}

// Uses find rather than operator[], which would insert a missing name and so change the table
// under other reading threads. The result is a copy; a missing name gives 0, false, an empty
// string or an empty Ref.
template <class Map>
typename Map::mapped_type Find(const Map& table, const std::string& name) {
  auto found = table.find(name);
  return found == table.end() ? typename Map::mapped_type() : found->second;
}

// A cached text fills once from the table and then stays for the process.
struct CachedText {
  std::mutex mutex;
  std::string text;
};

// An empty result is not kept, so a call made before the constants are loaded does no harm: the
// next one looks again. Once the text is filled, storing the name anew no longer changes the
// answer. The lock covers both the check and the fill, and the text is returned as a copy.
std::string Cached(CachedText& cache, const char* key) {
  std::lock_guard<std::mutex> lock(cache.mutex);
  if (cache.text.empty() && GlobalVariables::Get() != nullptr) {
    cache.text = GlobalVariables::String(key);
  }
  return cache.text;
}

}  // namespace

GlobalVariables* GlobalVariables::Create() { return ProcessWideInstance(instance_); }

void GlobalVariables::ReleaseInstance() { ReleaseProcessWide(instance_); }

GlobalVariables::~GlobalVariables() = default;

Object* GlobalVariables::StoreInteger(PropertyAbstract* property) {
  if (instance_) instance_->integers_[NameOf(property)] = ValueOf(property)->ToInt();
  return nullptr;
}

Object* GlobalVariables::StoreDouble(PropertyAbstract* property) {
  if (instance_) instance_->doubles_[NameOf(property)] = ValueOf(property)->ToDouble();
  return nullptr;
}

Object* GlobalVariables::StoreFloat(PropertyAbstract* property) {
  if (instance_) instance_->floats_[NameOf(property)] = ValueOf(property)->ToFloat();
  return nullptr;
}

Object* GlobalVariables::StoreBoolean(PropertyAbstract* property) {
  if (instance_) instance_->booleans_[NameOf(property)] = ValueOf(property)->ToBool();
  return nullptr;
}

Object* GlobalVariables::StoreString(PropertyAbstract* property) {
  if (instance_) instance_->strings_[NameOf(property)] = ValueOf(property)->ToString();
  return nullptr;
}

Object* GlobalVariables::StoreText(PropertyAbstract* property) {
  if (instance_) instance_->texts_[NameOf(property)] = ValueOf(property)->Text();
  return nullptr;
}

Object* GlobalVariables::StoreNode(PropertyAbstract* property) {
  if (instance_ == nullptr) return nullptr;
  PropertyNode* node = property ? property->AsNode() : nullptr;
  // A property that is no node still gets an entry, so a later look-up of this name gives
  // DUMMY_NODE instead of null.
  instance_->nodes_[NameOf(property)] = node ? node : DUMMY_NODE;
  return nullptr;
}

Object* GlobalVariables::StoreVector(PropertyAbstract* property) {
  if (instance_ == nullptr) return nullptr;
  PropertyVector* vector = property ? property->AsVector() : nullptr;
  instance_->vectors_[NameOf(property)] = vector ? vector : DUMMY_VECTOR;
  return nullptr;
}

int32_t GlobalVariables::Integer(const std::string& name) {
  return instance_ ? Find(instance_->integers_, name) : 0;
}

double GlobalVariables::Double(const std::string& name) {
  return instance_ ? Find(instance_->doubles_, name) : 0.0;
}

float GlobalVariables::Float(const std::string& name) {
  return instance_ ? Find(instance_->floats_, name) : 0.0f;
}

bool GlobalVariables::Boolean(const std::string& name) {
  return instance_ ? Find(instance_->booleans_, name) : false;
}

std::string GlobalVariables::String(const std::string& name) {
  return instance_ ? Find(instance_->strings_, name) : std::string();
}

WString GlobalVariables::Text(const std::string& name) {
  return instance_ ? Find(instance_->texts_, name) : WString();
}

PropertyNode* GlobalVariables::Node(const std::string& name) {
  // The copied Ref ends with this statement, so the caller gets a borrowed pointer. The table's
  // own reference keeps the node alive until the name is stored again or the singleton goes; a
  // caller that needs it longer must hold its own.
  return instance_ ? Find(instance_->nodes_, name).get() : nullptr;
}

PropertyVector* GlobalVariables::Vector(const std::string& name) {
  return instance_ ? Find(instance_->vectors_, name).get() : nullptr;
}

namespace {
// Outside the singleton, so ReleaseInstance leaves them filled and a newly created instance still
// answers with the old id and name.
CachedText g_gameIdCache;
CachedText g_gameNameCache;
}  // namespace

std::string GlobalVariables::GetGameId() { return Cached(g_gameIdCache, "GAME_ID"); }

std::string GlobalVariables::GetGameName() { return Cached(g_gameNameCache, "GAME_NAME"); }

void GlobalVariables::ResetGameCachesForTesting() {
  for (CachedText* cache : {&g_gameIdCache, &g_gameNameCache}) {
    // Each cache is locked on its own, so another thread may see one emptied before the other.
    std::lock_guard<std::mutex> lock(cache->mutex);
    cache->text.clear();
  }
}

namespace {

// Looks only at the first `count` entries, so the order of kVariableTypes matters: "Node" sits at
// index 6 and is found with the full count of 8, but not with kValueTypeCount, which is 6.
bool IsTypeAmong(std::string_view type, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (kVariableTypes[i].name == type) return true;
  }
  return false;
}

}  // namespace

bool IsVariableType(std::string_view type) { return IsTypeAmong(type, std::size(kVariableTypes)); }

bool IsValueType(std::string_view type) { return IsTypeAmong(type, kValueTypeCount); }
