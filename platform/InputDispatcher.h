#pragma once
// Queues the keyboard and mouse messages the window's listener list hands it on the
// host's thread, and on the game thread, once a frame, offers each to its listener
// groups, newest group first, until a listener consumes it or an exclusive group ends
// the walk. The queue is shared by the two threads under a lock; the game thread takes
// each event off the queue before delivering it, so a handler may clear the queue or
// deactivate the dispatcher. Groups and listeners may come and go during a walk: the
// walk goes over a copy and skips whatever left meanwhile.

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "core/scene/Task.h"
#include "platform/InputListenerGroup.h"
#include "platform/MessageListener.h"

class InputDispatcher : public MessageListener, public Task {
  ORBQUIZ_CLASS_RECORD()
 public:
  struct Event {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };

  // Clears the key table when it is the first dispatcher of the process.
  InputDispatcher();
  ~InputDispatcher() override;

  // The window's listener list calls this: Post.
  void OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Host's thread. Key and mouse messages are queued while the dispatcher is active;
  // the key messages also update the key table. Everything else is ignored.
  void Post(UINT message, WPARAM wParam, LPARAM lParam);
  // Game thread: the group goes to the front; no duplicate test.
  void AddGroup(InputListenerGroup* group);
  void RemoveGroup(InputListenerGroup* group);
  // Removes the listener's first registration in every group.
  void RemoveListener(InputListener* listener);
  bool HasGroup(const InputListenerGroup* group) const;
  int GroupCount() const { return static_cast<int>(groups_.size()); }

  bool DispatchKeyDown(uint32_t key);
  bool DispatchKeyUp(uint32_t key);
  bool DispatchChar(uint32_t character);
  bool DispatchMouseMove(int32_t x, int32_t y, uint32_t keys);
  bool DispatchLeftDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick);
  bool DispatchLeftUp(int32_t x, int32_t y, uint32_t keys);
  bool DispatchMiddleDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick);
  bool DispatchMiddleUp(int32_t x, int32_t y, uint32_t keys);
  bool DispatchRightDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick);
  bool DispatchRightUp(int32_t x, int32_t y, uint32_t keys);

  // Inactive drops everything queued and everything posted until it is active again.
  void SetActive(bool active) override;
  void ClearQueue();
  // Game thread: drains the queue, events posted meanwhile included.
  void Update(int32_t elapsed) override;
  int QueuedCount() const;

  // The client coordinates a mouse message's lParam gives, sign-extended and clamped
  // to 0 to width and 0 to height.
  static int32_t ClampCoordinate(uint16_t word, int32_t limit);

 private:
  // Queues a move when the pointer is outside the game area of a focused window, so
  // that widgets see it leave although the window sends no more moves.
  void QueuePointerOutside();
  std::optional<Event> TakeFront();
  void Deliver(const Event& event);
  bool Offer(const std::function<bool(InputListener*)>& handler);
  bool OfferGroup(InputListenerGroup* group, const std::function<bool(InputListener*)>& handler);

  std::vector<InputListenerGroup*> groups_;
  mutable std::mutex queueMutex_;
  std::deque<Event> queue_;
  // Guarded by queueMutex_ too, so that nothing posted after deactivation is queued.
  bool accepting_ = true;
};
