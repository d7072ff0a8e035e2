#pragma once
// Test doubles for the node and modifier tests: they record updates and destruction in
// a shared log and can run a hook from inside their update.

#include <functional>
#include <string>
#include <vector>

#include "core/scene/GameNode.h"
#include "core/scene/Modifier.h"

using EventLog = std::vector<std::string>;

class ProbeNode : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  explicit ProbeNode(std::string name, EventLog* log = nullptr) : log_(log) {
    SetName(std::move(name));
  }
  ~ProbeNode() override;
  void Update(int32_t elapsed) override;

  int updates = 0;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 private:
  EventLog* log_;
};

// Finishes at its `finishAt`-th update (never when negative).
class ProbeModifier : public Modifier {
  ORBQUIZ_CLASS_RECORD()
 public:
  ProbeModifier(std::string name, EventLog* log, int finishAt = -1, int32_t options = 0)
      : log_(log), finishAt_(finishAt) {
    SetName(std::move(name));
    SetOptions(options);
  }
  ~ProbeModifier() override;
  void Update(int32_t elapsed) override;

  int updates = 0;
  int32_t elapsedTotal = 0;
  std::function<void()> onUpdate;
  std::function<void()> onDestroy;

 private:
  EventLog* log_;
  int finishAt_;
};
