/*
 * Holds three rule settings as plain values, with defaults that stand until a setter replaces
 * them. The setters check no range, so a wedge count outside 0 to 6 is stored just as given.
 */
#pragma once
// The rules a player chose for a custom game, kept with the profile.

#include <cstdint>

#include "core/object/Object.h"

class CustomPreferences : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  CustomPreferences() = default;
  ~CustomPreferences() override;

  int32_t GetNumWedgesNeeded() const { return numWedgesNeeded_; }
  void SetNumWedgesNeeded(int32_t count) { numWedgesNeeded_ = count; }
  bool GetWedgeOnAnyQuestion() const { return wedgeOnAnyQuestion_; }
  void SetWedgeOnAnyQuestion(bool on) { wedgeOnAnyQuestion_ = on; }
  bool GetExactHubRollRequired() const { return exactHubRollRequired_; }
  void SetExactHubRollRequired(bool on) { exactHubRollRequired_ = on; }

 private:
  int32_t numWedgesNeeded_ = 6;
  bool wedgeOnAnyQuestion_ = false;
  bool exactHubRollRequired_ = true;
};
