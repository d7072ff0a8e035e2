#pragma once
// The tutorial-hint manager as the profiles see it. The manager lives with the game's
// screens, above this layer, so the game registers it at start-up; until then (and in
// tests without one) there are no hints and nothing to reset.

#include <cstdint>

class HintManagerInterface {
 public:
  // The number of hints, numbered from 0.
  virtual int32_t GetHintCount() = 0;
  // Lets the hint trigger again.
  virtual void ResetEventCount(int32_t hintId) = 0;

 protected:
  ~HintManagerInterface() = default;
};

// Not counted: the game clears the registration (null) before its manager goes away.
void RegisterHintManager(HintManagerInterface* manager);
HintManagerInterface* RegisteredHintManager();

// The registered manager's answers: 0 hints, and no reset, without one.
int32_t HintCount();
void ResetHintEventCount(int32_t hintId);
