/*
 * Provides a resource whose load succeeds, fails, throws or stalls on demand, so that a test can
 * hold the loader at a known point. Load notes its file in one process-wide gate and then waits
 * there if its behaviour says so, while the test thread opens the gate, hands out tickets or waits
 * for starts. One mutex guards all of the gate's state, and one condition variable serves both
 * sides. The gate outlives each test, so it has to be reset before the next one.
 */
#include "tests/core/resources/ProbeResource.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "core/properties/ObjectFactory.h"

namespace {

struct Gate {
  std::mutex mutex;
  std::condition_variable changed;
  bool open = false;
  int tickets = 0;
  std::vector<std::string> started;
};

Gate& TheGate() {
  static Gate gate;
  return gate;
}

void Enter(const std::string& file) {
  Gate& gate = TheGate();
  std::lock_guard<std::mutex> lock(gate.mutex);
  // Noted before any waiting, so WaitForStarted can return while the load is still held.
  gate.started.push_back(file);
  gate.changed.notify_all();
}

void AwaitOpen() {
  Gate& gate = TheGate();
  std::unique_lock<std::mutex> lock(gate.mutex);
  gate.changed.wait(lock, [&] { return gate.open; });
}

void AwaitTicket() {
  Gate& gate = TheGate();
  std::unique_lock<std::mutex> lock(gate.mutex);
  gate.changed.wait(lock, [&] { return gate.open || gate.tickets > 0; });
  // An open gate costs no ticket. While it is closed each load takes one, so Release(2) lets
  // exactly two paced loads pass.
  if (!gate.open) --gate.tickets;
}

}  // namespace

ORBQUIZ_DEFINE_CLASS_RECORD(ProbeResource, Resource)
ORBQUIZ_DEFINE_CLASS_RECORD(ProbeSound, ProbeResource)

ProbeResource::ProbeResource(PropertyNode* node)
    : Resource(node), behaviour_(node ? node->GetString("behaviour", "") : "") {}

void ProbeResource::Load() {
  ++loads_;
  Enter(File());
  if (behaviour_ == "block") AwaitOpen();
  if (behaviour_ == "paced") AwaitTicket();
  // Leaves before the payload is stored and before MarkLoaded, so the caller has to settle both
  // flags.
  if (behaviour_ == "throw") throw std::runtime_error("cannot load " + File());
  if (behaviour_ == "fail") {
    SetError(true);
  } else {
    payload_ = new PropertyValue("payload", File(), Typing::Untyped);
  }
  // A "fail" load still marks itself loaded, with its error set; "nomark" stores a payload but
  // returns unmarked.
  if (behaviour_ != "nomark") MarkLoaded();
}

void ProbeResource::Prepare() { Enter("prepare " + File()); }

void ProbeResource::Reset() {
  // The load count is kept, so Loads() adds up across resets.
  Resource::Reset();
  payload_ = nullptr;
}

void RegisterProbeClasses() {
  RegisterFactoryClass("ProbeImage", &ProbeResource::Create);
  RegisterFactoryClass("ProbeSound", &ProbeSound::Create);
}

namespace probe_gate {

void Reset() {
  Gate& gate = TheGate();
  std::lock_guard<std::mutex> lock(gate.mutex);
  gate.open = false;
  gate.tickets = 0;
  gate.started.clear();
}

void Open() {
  Gate& gate = TheGate();
  std::lock_guard<std::mutex> lock(gate.mutex);
  gate.open = true;
  gate.changed.notify_all();
}

void Release(int tickets) {
  Gate& gate = TheGate();
  std::lock_guard<std::mutex> lock(gate.mutex);
  gate.tickets += tickets;
  gate.changed.notify_all();
}

bool WaitForStarted(int count, uint32_t milliseconds) {
  Gate& gate = TheGate();
  std::unique_lock<std::mutex> lock(gate.mutex);
  // Counts with "at least", since further loads may start before this thread wakes.
  return gate.changed.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return static_cast<int>(gate.started.size()) >= count; });
}

std::vector<std::string> Started() {
  Gate& gate = TheGate();
  std::lock_guard<std::mutex> lock(gate.mutex);
  return gate.started;
}

}  // namespace probe_gate

PropertyNode* ResourceNode(const std::string& kind, const std::string& name,
                           const std::string& file, const std::string& behaviour) {
  // The node comes back without an owner; the caller must add it to a parent or put it in a Ref.
  PropertyNode* node = new PropertyNode(name, kind);
  node->Add(new PropertyValue("file", file, Typing::Untyped));
  if (!behaviour.empty()) node->Add(new PropertyValue("behaviour", behaviour, Typing::Untyped));
  return node;
}

Ref<PropertyNode> SectionNode(const std::string& name, const std::vector<PropertyNode*>& resources,
                              bool autoLoad) {
  Ref<PropertyNode> node(new PropertyNode("", "Section"));
  // The section's name is a child value; the node's own name stays empty.
  node->Add(new PropertyValue("name", name, Typing::Untyped));
  if (autoLoad) node->Add(new PropertyValue("auto", "true", Typing::Untyped));
  for (PropertyNode* resource : resources) node->Add(resource);
  return node;
}
