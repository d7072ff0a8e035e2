#pragma once
// The base of the game's state machines: a node in the tree of its owner, with numbered
// states that change on numbered events.

#include <cstdint>

#include "core/scene/GameNode.h"

// Next-state markers of a table entry, and the key of the row consulted in every state.
constexpr int32_t StateStay = -1;
constexpr int32_t StatePrevious = -2;
constexpr int32_t StateAny = -3;

class StateMachine : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  StateMachine() = default;
  ~StateMachine() override;

  // True when the event was consumed: handled, or ignored while the machine is suspended.
  virtual bool HandleEvent(int32_t event) = 0;
  virtual void SetState(int32_t state) = 0;

  // -1 until the first state is entered.
  int32_t GetState() const { return currentState_; }
  // The state that the last entry left; -1 at first.
  int32_t GetPreviousState() const { return previousState_; }
  int32_t GetTimeInState() const { return timeInState_; }

 protected:
  int32_t currentState_ = -1;
  int32_t previousState_ = -1;
  int32_t timeInState_ = 0;
};
