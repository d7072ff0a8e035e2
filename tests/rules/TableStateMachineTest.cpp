#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "rules/GameStateMachine.h"
#include "rules/PlayerStateMachine.h"
#include "rules/TableStateMachine.h"

namespace {

using EventLog = std::vector<std::string>;

// An owner whose operations record what ran, in which state. Counted like the real
// owners, though nothing holds it.
struct Flow : Object {
  EventLog log;
  TableStateMachine<Flow>* machine = nullptr;
  int32_t nestedEvent = -1;
  std::function<void()> hook;

  std::string State() const { return std::to_string(machine->GetState()); }
  void Act() { log.push_back("act in " + State()); }
  void Nested() {
    log.push_back("nested in " + State());
    log.push_back(machine->HandleEvent(nestedEvent) ? "nested handled" : "nested dropped");
  }
  void Hook() {
    log.push_back("hook");
    if (hook) hook();
  }
  void Enter() { log.push_back("enter " + State()); }
  void Exit() { log.push_back("exit " + State()); }
  void Frame(int32_t elapsed) { log.push_back("frame " + std::to_string(elapsed)); }
};

using Machine = TableStateMachine<Flow>;

}  // namespace

template <>
const ClassRecord* TableStateMachine<Flow>::StaticClassId() {
  static const ClassRecord* const bases[] = {StateMachine::StaticClassId(), nullptr};
  static const ClassRecord record{"FlowStateMachine", bases};
  return &record;
}

namespace {

class TableStateMachineTest : public ::testing::Test {
 protected:
  TableStateMachineTest() { flow.machine = machine.get(); }
  Flow flow;
  Ref<Machine> machine{new Machine(&flow)};
};

}  // namespace

TEST_F(TableStateMachineTest, EdgeCases) {
  struct Case {
    const char* what;
    std::function<void(Machine&, Flow&)> build;
    std::vector<int32_t> events;
    std::vector<bool> handled;
    int32_t state;
    int32_t previous;
    EventLog log;
  };
  const Case cases[] = {
      {"a suspended machine consumes the event and changes nothing",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 1, &Flow::Act, 1);
         m.EnterState(0);
         m.SetSuspended(true);
       },
       {1},
       {true},
       0,
       -1,
       {}},
      {"the current row wins over the any-state row",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 1, &Flow::Act, 1);
         m.AddTransition(StateAny, 1, &Flow::Act, 5);
         m.EnterState(0);
       },
       {1},
       {true},
       1,
       0,
       {"act in 1"}},
      {"stay with an action, then a next state without one",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 1, &Flow::Act, StateStay);
         m.AddTransition(0, 2, nullptr, 4);
         m.EnterState(0);
       },
       {1, 2},
       {true, true},
       4,
       0,
       {"act in 0"}},
      {"a return to the previous state runs the exit but not the enter handler",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 1, nullptr, 2);
         m.AddTransition(2, 2, nullptr, 3);
         m.AddTransition(3, 3, nullptr, StatePrevious);
         m.Row(2).enter = &Flow::Enter;
         m.Row(3).exit = &Flow::Exit;
         m.EnterState(0);
       },
       {1, 2, 3},
       {true, true, true},
       2,
       3,
       {"enter 2", "exit 3"}},
      {"an any-state entry into the current state re-enters it",
       [](Machine& m, Flow&) {
         m.AddTransition(StateAny, 9, &Flow::Act, 3);
         m.Row(3).enter = &Flow::Enter;
         m.EnterState(2);
       },
       {9, 9},
       {true, true},
       3,
       3,
       {"enter 3", "act in 3", "enter 3", "act in 3"}},
      {"a nested event sees the state just entered",
       [](Machine& m, Flow& f) {
         f.nestedEvent = 2;
         m.AddTransition(0, 1, &Flow::Nested, 1);
         m.AddTransition(1, 2, &Flow::Act, 2);
         m.EnterState(0);
       },
       {1},
       {true},
       2,
       1,
       {"nested in 1", "act in 2", "nested handled"}},
      {"entering the first state runs no handler",
       [](Machine& m, Flow&) {
         m.Row(0).enter = &Flow::Enter;
         m.EnterState(0);
       },
       {},
       {},
       0,
       -1,
       {}},
      {"unknown, empty, negative and unlisted events are dropped",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 3, &Flow::Act, 1);  // events 0 to 2 become empty entries
         m.EnterState(0);
       },
       {0, 2, 4, 100, -1},
       {false, false, false, false, false},
       0,
       -1,
       {}},
      {"an empty entry falls through to the any-state row",
       [](Machine& m, Flow&) {
         m.AddTransition(0, 3, &Flow::Act, 1);
         m.AddTransition(StateAny, 2, &Flow::Act, StateStay);
         m.EnterState(0);
       },
       {2},
       {true},
       0,
       -1,
       {"act in 0"}},
      {"a state without a row handles only any-state events",
       [](Machine& m, Flow&) {
         m.AddTransition(StateAny, 1, nullptr, 6);
         m.EnterState(7);
       },
       {2, 1},
       {false, true},
       6,
       7,
       {}},
  };
  for (const Case& c : cases) {
    Flow owner;
    Ref<Machine> m(new Machine(&owner));
    owner.machine = m.get();
    c.build(*m, owner);
    std::vector<bool> handled;
    for (int32_t event : c.events) handled.push_back(m->HandleEvent(event));
    EXPECT_EQ(handled, c.handled) << c.what;
    EXPECT_EQ(m->GetState(), c.state) << c.what;
    EXPECT_EQ(m->GetPreviousState(), c.previous) << c.what;
    EXPECT_EQ(owner.log, c.log) << c.what;
  }
}

TEST_F(TableStateMachineTest, PerFrameHandlerAndTimeInState) {
  machine->AddTransition(1, 1, nullptr, 1);
  machine->Row(1).frame = &Flow::Frame;
  machine->EnterState(0);
  machine->Update(16);
  EXPECT_EQ(machine->GetTimeInState(), 16);
  EXPECT_TRUE(flow.log.empty());
  machine->EnterState(1);
  EXPECT_EQ(machine->GetTimeInState(), 0);
  machine->Update(20);
  machine->Update(30);
  EXPECT_EQ(machine->GetTimeInState(), 50);
  // Re-entering the same state restarts its clock.
  EXPECT_TRUE(machine->HandleEvent(1));
  EXPECT_EQ(machine->GetTimeInState(), 0);
  EXPECT_EQ(flow.log, (EventLog{"frame 20", "frame 30"}));
}

TEST_F(TableStateMachineTest, ActionMayGrowTheTableItIsDispatchedFrom) {
  machine->AddTransition(0, 1, &Flow::Hook, 2);
  machine->EnterState(0);
  flow.hook = [this] {
    // Reallocates the entries of the row the event came from.
    for (int32_t event = 2; event < 200; ++event) {
      machine->AddTransition(0, event, &Flow::Act, StateStay);
    }
  };
  EXPECT_TRUE(machine->HandleEvent(1));
  EXPECT_EQ(machine->GetState(), 2);
  EXPECT_EQ(flow.log, (EventLog{"hook"}));
}

TEST_F(TableStateMachineTest, ActionMayReleaseTheMachine) {
  machine->AddTransition(0, 1, &Flow::Hook, 2);
  machine->EnterState(0);
  Machine* raw = machine.get();
  flow.hook = [this] { machine = nullptr; };
  EXPECT_TRUE(raw->HandleEvent(1));
  EXPECT_EQ(machine.get(), nullptr);
  EXPECT_EQ(flow.log, (EventLog{"hook"}));
}

TEST(StateMachineRecords, EachInstanceHasItsOwn) {
  const ClassRecord* game = GameStateMachine::StaticClassId();
  const ClassRecord* player = PlayerStateMachine::StaticClassId();
  EXPECT_NE(game, player);
  EXPECT_STREQ(game->name, "GameStateMachine");
  EXPECT_STREQ(player->name, "PlayerStateMachine");
  for (const ClassRecord* record : {game, player}) {
    EXPECT_TRUE(IsKindOf(record, StateMachine::StaticClassId()));
    EXPECT_TRUE(IsKindOf(record, GameNode::StaticClassId()));
  }
  EXPECT_FALSE(IsKindOf(game, player));
}
