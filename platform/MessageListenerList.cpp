#include "platform/MessageListenerList.h"

#include <algorithm>

ORBQUIZ_DEFINE_CLASS_RECORD(MessageListenerList, Object)

void MessageListenerList::Add(MessageListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (listener == nullptr || Contains(listener)) return;
  listeners_.push_back(listener);
}

void MessageListenerList::Remove(MessageListener* listener) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void MessageListenerList::Dispatch(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  ++busy_;
  const std::vector<MessageListener*> walk = listeners_;
  for (MessageListener* listener : walk) {
    if (Contains(listener)) listener->OnMessage(message, wParam, lParam);
  }
  --busy_;
}

bool MessageListenerList::IsBusy() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return busy_ > 0;
}

bool MessageListenerList::Contains(MessageListener* listener) const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end();
}

int MessageListenerList::Count() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return static_cast<int>(listeners_.size());
}
