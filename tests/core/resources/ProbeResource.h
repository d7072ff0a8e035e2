#pragma once
// A resource kind for the tests. Its node's "behaviour" says how its load ends:
// "" loads, "fail" fails, "throw" throws, "nomark" never marks itself loaded, "block"
// waits until the gate opens and "paced" waits for a ticket of the gate. A preparation
// counts as started too, as "prepare <file>".

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "core/resources/Resource.h"

class ProbeResource : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit ProbeResource(PropertyNode* node);
  static Object* Create(PropertyNode* node) { return new ProbeResource(node); }

  void Load() override;
  void Prepare() override;
  Object* Use() override { return payload_.get(); }
  void Reset() override;

  int Loads() const { return loads_.load(); }

 private:
  std::string behaviour_;
  Ref<PropertyValue> payload_;
  std::atomic<int> loads_{0};
};

// A second kind, to tell kinds that name the same file apart.
class ProbeSound : public ProbeResource {
  ORBQUIZ_CLASS_RECORD()
 public:
  using ProbeResource::ProbeResource;
  static Object* Create(PropertyNode* node) { return new ProbeSound(node); }
};

// Registers both kinds as "ProbeImage" and "ProbeSound" with the object factory.
void RegisterProbeClasses();

// A section node with "name", "auto" when set, and the given resource nodes.
Ref<PropertyNode> SectionNode(const std::string& name, const std::vector<PropertyNode*>& resources,
                              bool autoLoad = false);

// What the loads of the probes wait for, and the order they ran in.
namespace probe_gate {
// Closes the gate, drops the tickets and forgets the loads seen.
void Reset();
// Lets every waiting and later load through.
void Open();
// Lets that many "paced" loads through.
void Release(int tickets);
// Waits up to `milliseconds` until `count` loads have started; true when they have.
bool WaitForStarted(int count, uint32_t milliseconds = 10000);
// The files of the loads that have started, in order.
std::vector<std::string> Started();
}  // namespace probe_gate

// A resource definition node: tag `kind`, id `name`, with the untyped values "file"
// and, when not empty, "behaviour".
PropertyNode* ResourceNode(const std::string& kind, const std::string& name,
                           const std::string& file, const std::string& behaviour = "");
