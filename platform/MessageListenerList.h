#pragma once
// The window's listeners, in registration order. The list neither keeps nor releases
// them. A walk and a change from another thread exclude each other (the change waits
// for the walk), while a listener may add or remove listeners during the walk that
// calls it: the walk goes over a copy and skips listeners removed meanwhile.

#include <mutex>
#include <vector>

#include "core/object/Object.h"
#include "platform/MessageListener.h"

class MessageListenerList : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // A listener already in the list stays where it is.
  virtual void Add(MessageListener* listener);
  // Removes every entry of the listener.
  virtual void Remove(MessageListener* listener);
  // Offers the message to every listener in list order; busy while it walks.
  void Dispatch(UINT message, WPARAM wParam, LPARAM lParam);

  bool IsBusy() const;
  bool Contains(MessageListener* listener) const;
  int Count() const;

 private:
  mutable std::recursive_mutex mutex_;
  int busy_ = 0;
  std::vector<MessageListener*> listeners_;
};
