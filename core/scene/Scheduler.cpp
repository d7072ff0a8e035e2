#include "core/scene/Scheduler.h"

#include <algorithm>

#include "core/object/KeepAlive.h"

// Listed with Object as its base, so that the run-time type test treats a scheduler
// like every other object.
ORBQUIZ_DEFINE_CLASS_RECORD(Scheduler, Object)

Scheduler::~Scheduler() {
  while (!tasks_.empty()) {
    Task* first = tasks_.front().get();
    if (first == nullptr) {
      tasks_.erase(tasks_.begin());
      continue;
    }
    RemoveTask(first);
  }
}

void Scheduler::AddTask(Task* task) {
  if (task == nullptr) return;
  tasks_.emplace_back(task);
  task->registered_ = true;
}

void Scheduler::RemoveTask(Task* task) {
  if (!HasTask(task)) return;
  // The caller's pointer stays good until the erasing is over.
  Ref<Task> keep(task);
  task->registered_ = false;
  task->OnRemoved();
  std::vector<Ref<Task>> released;
  for (Ref<Task>& entry : tasks_) {
    if (entry == task) released.push_back(std::move(entry));
  }
  if (passDepth_ == 0) {
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
  }
}

void Scheduler::Update(int32_t elapsed) {
  // A task may release the scheduler; it lives to the end of the pass.
  const KeepAlive keep(this);
  ++passDepth_;
  for (size_t index = 0; index < tasks_.size(); ++index) RunEntry(index, elapsed);
  --passDepth_;
  if (passDepth_ == 0) {
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), nullptr), tasks_.end());
  }
}

void Scheduler::RunEntry(size_t index, int32_t elapsed) {
  Ref<Task> task = tasks_[index];
  if (!task) return;
  if (task->finished_) {
    if (Ref<Task> followUp = task->followUp_) {
      AddTask(followUp.get());
      task->followUp_ = nullptr;
    }
    RemoveTask(task.get());
    return;
  }
  if (!task->active_) return;
  if (!task->started_) {
    task->Start();
    task->started_ = true;
  }
  task->Update(elapsed);
}

int Scheduler::TaskCount() const {
  return static_cast<int>(std::count_if(tasks_.begin(), tasks_.end(),
                                        [](const Ref<Task>& entry) { return bool(entry); }));
}

bool Scheduler::HasTask(const Task* task) const {
  return task != nullptr && std::find(tasks_.begin(), tasks_.end(), task) != tasks_.end();
}
