#pragma once
// Runs its tasks once a frame in insertion order and replaces finished tasks by their
// follow-ups.

#include <cstdint>
#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/scene/Task.h"

class Scheduler : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  Scheduler() = default;
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  // Removes every task, in list order.
  ~Scheduler() override;

  // Appends a reference; a task added twice runs twice a frame.
  void AddTask(Task* task);
  // Erases every entry of the task and calls its OnRemoved once. Nothing happens for a
  // task that is not in this scheduler.
  void RemoveTask(Task* task);
  // One pass. Tasks may add tasks, finish themselves or remove any task (also one the
  // pass has not reached yet) while it runs; tasks added are reached in the same pass.
  void Update(int32_t elapsed);

  int TaskCount() const;
  bool HasTask(const Task* task) const;

 private:
  void RunEntry(size_t index, int32_t elapsed);

  // While a pass runs (passDepth_ > 0) removed entries are emptied in place and erased
  // after the pass, so indices stay valid.
  std::vector<Ref<Task>> tasks_;
  int passDepth_ = 0;
};
