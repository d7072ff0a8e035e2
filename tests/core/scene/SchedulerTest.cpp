#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/object/Callback.h"
#include "core/scene/Scheduler.h"

namespace {

using EventLog = std::vector<std::string>;

// Records its calls; finishes itself at its `finishAt`-th update (never when negative).
class ProbeTask : public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  ProbeTask(std::string name, EventLog* log, int finishAt = -1)
      : name_(std::move(name)), log_(log), finishAt_(finishAt) {}
  ~ProbeTask() override { log_->push_back("~" + name_); }
  void Start() override { log_->push_back("start " + name_); }
  void Update(int32_t) override {
    log_->push_back(name_);
    ++updates_;
    if (onUpdate) onUpdate();
    if (finishAt_ >= 0 && updates_ >= finishAt_) SetFinished(true);
  }
  void OnRemoved() override { log_->push_back("removed " + name_); }

  std::function<void()> onUpdate;

 private:
  std::string name_;
  EventLog* log_;
  int finishAt_;
  int updates_ = 0;
};
ORBQUIZ_DEFINE_CLASS_RECORD(ProbeTask, Task)

class SchedulerTest : public ::testing::Test {
 protected:
  ProbeTask* Add(const std::string& name, int finishAt = -1) {
    auto* task = new ProbeTask(name, &log, finishAt);
    scheduler->AddTask(task);
    return task;
  }
  void Pass() {
    log.push_back("|");
    scheduler->Update(16);
  }

  EventLog log;
  Ref<Scheduler> scheduler{new Scheduler};
};

}  // namespace

TEST_F(SchedulerTest, InactiveTaskWaitsAndStartsBeforeItsFirstUpdate) {
  ProbeTask* task = new ProbeTask("t", &log);
  task->SetActive(false);
  scheduler->AddTask(task);
  EXPECT_TRUE(task->IsRegistered());
  Pass();
  task->SetActive(true);
  Pass();
  Pass();
  EXPECT_EQ(log, (EventLog{"|", "|", "start t", "t", "|", "t"}));
  EXPECT_TRUE(task->IsStarted());
}

TEST_F(SchedulerTest, FinishedTaskIsRemovedAtItsEntryInTheNextPass) {
  Add("a", 1);
  Add("b");
  Pass();
  Pass();
  EXPECT_EQ(log, (EventLog{"|", "start a", "a", "start b", "b", "|", "removed a", "~a", "b"}));
  EXPECT_EQ(scheduler->TaskCount(), 1);
}

TEST_F(SchedulerTest, FollowUpTakesOverInTheSamePass) {
  ProbeTask* first = Add("first", 1);
  first->SetFollowUp(new ProbeTask("follow", &log));
  Add("other");
  Pass();
  Pass();
  EXPECT_EQ(log, (EventLog{"|", "start first", "first", "start other", "other", "|",
                           "removed first", "~first", "other", "start follow", "follow"}));
  EXPECT_EQ(scheduler->TaskCount(), 2);
}

TEST_F(SchedulerTest, TaskAddedTwiceRunsTwiceAndIsRemovedOnce) {
  ProbeTask* task = Add("t");
  scheduler->AddTask(task);
  Pass();
  EXPECT_EQ(log, (EventLog{"|", "start t", "t", "t"}));
  log.clear();
  Ref<Task> keep(task);
  scheduler->RemoveTask(task);
  EXPECT_EQ(log, (EventLog{"removed t"}));
  EXPECT_FALSE(task->IsRegistered());
  EXPECT_EQ(scheduler->TaskCount(), 0);
  EXPECT_EQ(task->RefCount(), 1);

  // A task that is not in the scheduler is left alone.
  scheduler->RemoveTask(task);
  EXPECT_EQ(log, (EventLog{"removed t"}));
}

TEST_F(SchedulerTest, TaskRemovingItselfAndTheNextOneLetsThePassGoOn) {
  ProbeTask* a = Add("a");
  ProbeTask* b = Add("b");
  Add("c");
  a->onUpdate = [&] {
    scheduler->RemoveTask(a);
    scheduler->RemoveTask(b);
    Add("late");
  };
  Pass();
  EXPECT_EQ(log, (EventLog{"|", "start a", "a", "removed a", "removed b", "~b", "~a", "start c",
                           "c", "start late", "late"}));
  EXPECT_EQ(scheduler->TaskCount(), 2);
}

TEST_F(SchedulerTest, TaskReleasingItsSchedulerKeepsItAliveToTheEndOfThePass) {
  ProbeTask* a = Add("a");
  Add("b");
  a->onUpdate = [&] { scheduler = nullptr; };
  Pass();
  EXPECT_EQ(log,
            (EventLog{"|", "start a", "a", "start b", "b", "removed a", "~a", "removed b", "~b"}));
}

TEST_F(SchedulerTest, DestroyingTheSchedulerRemovesItsTasksInOrder) {
  Add("a");
  Add("b");
  scheduler = nullptr;
  EXPECT_EQ(log, (EventLog{"removed a", "~a", "removed b", "~b"}));
}

TEST(SchedulerRecord, IsAnObject) {
  EXPECT_TRUE(IsKindOf(Scheduler::StaticClassId(), Object::StaticClassId()));
  EXPECT_TRUE(IsKindOf(Task::StaticClassId(), Object::StaticClassId()));
}

namespace {

struct Fired {
  void* context = nullptr;
  Object* argument = nullptr;
  int calls = 0;
};
Fired g_fired;

void Record(void* context, Object* argument) {
  g_fired.context = context;
  g_fired.argument = argument;
  ++g_fired.calls;
}

}  // namespace

TEST(Callback, InvokePassesContextThenArgumentAndIgnoresAMissingFunction) {
  g_fired = {};
  int owner = 0;
  Object sender;
  Callback empty;
  empty.Invoke(&sender);
  EXPECT_EQ(g_fired.calls, 0);

  Callback callback(&Record, &owner);
  callback.Invoke(&sender);
  EXPECT_EQ(g_fired.calls, 1);
  EXPECT_EQ(g_fired.context, &owner);
  EXPECT_EQ(g_fired.argument, &sender);

  callback.SetCallback(nullptr, &owner);
  callback.Invoke(&sender);
  EXPECT_EQ(g_fired.calls, 1);
  EXPECT_EQ(Callback::StaticClassId()->bases[0], nullptr);
}
