#pragma once
// A unit of per-frame work run by a Scheduler, with an optional follow-up task that
// takes its place when it finishes.

#include <cstdint>

#include "core/object/Object.h"
#include "core/object/Ref.h"

class Task : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  Task() = default;
  ~Task() override;

  // Called once, before the first Update.
  virtual void Start();
  virtual void Update(int32_t elapsed);
  // Called when the task leaves a scheduler.
  virtual void OnRemoved();
  virtual void SetActive(bool active);

  bool IsActive() const { return active_; }
  bool IsFinished() const { return finished_; }
  // The scheduler removes a finished task at its next pass.
  void SetFinished(bool finished) { finished_ = finished; }
  bool IsRegistered() const { return registered_; }
  bool IsStarted() const { return started_; }
  Task* GetFollowUp() const { return followUp_.get(); }
  void SetFollowUp(Task* task) { followUp_ = task; }

 private:
  friend class Scheduler;

  bool active_ = true;
  bool finished_ = false;
  bool registered_ = false;
  Ref<Task> followUp_;
  bool started_ = false;
};
