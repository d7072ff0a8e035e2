#pragma once
// What a dialog needs of a widget it binds: the call-back the widget fires, and the
// widget's input listeners joining the dialog's listener group.

#include "core/object/Callback.h"

class InputListenerGroup;

class BindableWidget {
 public:
  // The widget fires `function` with `context` (and itself).
  virtual void SetWidgetCallback(CallbackFunction function, void* context) = 0;
  // Puts the widget's listeners into the group where they are to be asked: a plain
  // widget at the end, a composite one its parts at the front.
  virtual void JoinGroup(InputListenerGroup& group) = 0;

 protected:
  ~BindableWidget() = default;
};
