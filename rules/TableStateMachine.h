#pragma once
// A state machine driven by a table of (state, event) -> (action on the owner, next
// state). The state changes before the action runs, so an action, and any event it
// sends to the same machine, already sees the new state.
//
// Each instance declares its own class record (see GameStateMachine.h).

#include <cstdint>
#include <cstdio>
#include <map>
#include <vector>

#include "core/object/KeepAlive.h"
#include "core/object/Saturating.h"
#include "rules/StateMachine.h"

template <class Owner>
class TableStateMachine : public StateMachine {
  ORBQUIZ_CLASS_RECORD()
 public:
  using Action = void (Owner::*)();
  using FrameHandler = void (Owner::*)(int32_t elapsed);

  struct StateEntry {
    Action action = nullptr;
    // A state (0 or more), StateStay or StatePrevious.
    int32_t next = StateStay;
  };

  struct StateRow {
    Action enter = nullptr;
    FrameHandler frame = nullptr;
    Action exit = nullptr;
    // Indexed by event number.
    std::vector<StateEntry> entries;
  };

  // The machine holds no reference on its owner; the owner holds the machine. While a
  // handler runs, both are held, since a handler may release either.
  explicit TableStateMachine(Owner* owner) : owner_(owner) {}
  ~TableStateMachine() override = default;

  // Stores (action, next) for the event in the state's row (StateAny included), growing
  // the row with empty entries as needed.
  void AddTransition(int32_t state, int32_t event, Action action, int32_t next) {
    if (event < 0) return;
    std::vector<StateEntry>& entries = rows_[state].entries;
    if (entries.size() <= static_cast<size_t>(event)) entries.resize(event + 1);
    entries[event] = StateEntry{action, next};
  }

  // The state's row, created when absent, for the owner to set its handlers.
  StateRow& Row(int32_t state) { return rows_[state]; }

  // Enters the state without running any handler.
  void EnterState(int32_t state) {
    previousState_ = currentState_;
    currentState_ = state;
    auto found = rows_.find(state);
    currentRow_ = found != rows_.end() ? &found->second : &emptyRow_;
    activeFrameHandler_ = currentRow_->frame;
    timeInState_ = 0;
  }

  // Leaves the current state through its exit handler and enters the new one through its
  // enter handler; a return to the previous state runs no enter handler.
  void SetState(int32_t state) override {
    const KeepAlive keep(this, owner_);
    if (Action exit = currentRow_->exit) (owner_->*exit)();
    const bool back = state == StatePrevious;
    EnterState(back ? previousState_ : state);
    if (Action enter = currentRow_->enter; enter != nullptr && !back) (owner_->*enter)();
  }

  bool HandleEvent(int32_t event) override {
    if (IsSuspended()) {
#ifndef NDEBUG
      std::fprintf(stderr, "%s in state %d ignores event %d while suspended\n", ClassId()->name,
                   currentState_, event);
#endif
      return true;
    }
    const KeepAlive keep(this, owner_);
    if (Dispatch(*currentRow_, event)) return true;
    return Dispatch(rows_[StateAny], event);
  }

  void Update(int32_t elapsed) override {
    const KeepAlive keep(this, owner_);
    if (FrameHandler frame = activeFrameHandler_) (owner_->*frame)(elapsed);
    timeInState_ = SaturatingAdd(timeInState_, elapsed);
  }

  Owner* GetOwner() const { return owner_; }

 private:
  bool Dispatch(const StateRow& row, int32_t event) {
    if (event < 0 || static_cast<size_t>(event) >= row.entries.size()) return false;
    // A copy: the state change or the action may change the table.
    const StateEntry entry = row.entries[event];
    bool handled = false;
    if (entry.next >= 0 || entry.next == StatePrevious) {
      SetState(entry.next);
      handled = true;
    }
    if (entry.action != nullptr) {
      (owner_->*entry.action)();
      handled = true;
    }
    return handled;
  }

  Owner* owner_;
  FrameHandler activeFrameHandler_ = nullptr;
  const StateRow* currentRow_ = &emptyRow_;
  // Map nodes never move, so the current row stays valid while rows are added.
  std::map<int32_t, StateRow> rows_;
  // The row of a state that has none.
  const StateRow emptyRow_;
};
