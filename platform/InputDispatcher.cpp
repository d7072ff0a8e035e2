#include "platform/InputDispatcher.h"

#include <algorithm>
#include <climits>

#include "os/user32/Cursor.h"
#include "os/user32/Window.h"
#include "platform/GameWindow.h"
#include "platform/KeyDownTable.h"

ORBQUIZ_DEFINE_CLASS_RECORD(InputDispatcher, Task)

namespace {

std::atomic<bool> g_firstDispatcherMade{false};

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK; }

}  // namespace

InputDispatcher::InputDispatcher() {
  if (!g_firstDispatcherMade.exchange(true)) KeyDownTable::Clear();
}

InputDispatcher::~InputDispatcher() = default;

void InputDispatcher::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  Post(message, wParam, lParam);
}

void InputDispatcher::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard<std::mutex> lock(queueMutex_);
  if (!accepting_) return;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      KeyDownTable::Set(wParam, true);
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      KeyDownTable::Set(wParam, false);
      break;
    case WM_CHAR:
      break;
    default:
      if (!IsMouseMessage(message)) return;
  }
  queue_.push_back(Event{message, wParam, lParam});
}

void InputDispatcher::AddGroup(InputListenerGroup* group) {
  groups_.insert(groups_.begin(), group);
}

void InputDispatcher::RemoveGroup(InputListenerGroup* group) {
  groups_.erase(std::remove(groups_.begin(), groups_.end(), group), groups_.end());
}

void InputDispatcher::RemoveListener(InputListener* listener) {
  for (InputListenerGroup* group : groups_) {
    if (group != nullptr) group->Remove(listener);
  }
}

bool InputDispatcher::HasGroup(const InputListenerGroup* group) const {
  return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void InputDispatcher::SetActive(bool active) {
  {
    std::lock_guard<std::mutex> lock(queueMutex_);
    accepting_ = active;
    if (!active) queue_.clear();
  }
  Task::SetActive(active);
}

void InputDispatcher::ClearQueue() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  queue_.clear();
}

int InputDispatcher::QueuedCount() const {
  std::lock_guard<std::mutex> lock(queueMutex_);
  return static_cast<int>(queue_.size());
}

int32_t InputDispatcher::ClampCoordinate(uint16_t word, int32_t limit) {
  // Sign-extended as the window system packs it, so a pointer far to the left or above
  // (a captured drag on another monitor) counts as 0, not as the far edge.
  const int32_t value = static_cast<int16_t>(word);
  return std::clamp(value, 0, std::max(0, limit));
}

void InputDispatcher::QueuePointerOutside() {
  GameWindow* window = TheGameWindow();
  if (window == nullptr || !window->HasFocus()) return;
  if (QueuedCount() != 0) return;
  POINT point{};
  if (!GetCursorPos(&point) || !ScreenToClient(window->GetHwnd(), &point)) return;
  const bool inside =
      point.x > 0 && point.x < window->GetWidth() && point.y > 0 && point.y < window->GetHeight();
  if (inside) return;
  // Packed in 32 unsigned bits: the high word shifted as a signed value would overflow.
  const uint32_t packed = (static_cast<uint32_t>(static_cast<uint16_t>(point.y)) << 16) |
                          static_cast<uint16_t>(point.x);
  Post(WM_MOUSEMOVE, 0, static_cast<LPARAM>(packed));
}

std::optional<InputDispatcher::Event> InputDispatcher::TakeFront() {
  std::lock_guard<std::mutex> lock(queueMutex_);
  if (queue_.empty()) return std::nullopt;
  Event event = queue_.front();
  queue_.pop_front();
  return event;
}

void InputDispatcher::Update(int32_t) {
  QueuePointerOutside();
  // The event leaves the queue before anyone sees it: a handler that empties the queue
  // must not make the drain drop the event behind it.
  while (std::optional<Event> event = TakeFront()) Deliver(*event);
}

void InputDispatcher::Deliver(const Event& event) {
  GameWindow* window = TheGameWindow();
  // Without a window there is no game area to keep the pointer in.
  const int32_t width = window != nullptr ? window->GetWidth() : INT32_MAX;
  const int32_t height = window != nullptr ? window->GetHeight() : INT32_MAX;
  const uint32_t packed = static_cast<uint32_t>(event.lParam);
  const int32_t x = ClampCoordinate(static_cast<uint16_t>(packed & 0xFFFF), width);
  const int32_t y = ClampCoordinate(static_cast<uint16_t>(packed >> 16), height);
  const uint32_t w = event.wParam;
  switch (event.message) {
    case WM_KEYDOWN:
      KeyDownTable::Set(w, true);
      DispatchKeyDown(w);
      break;
    case WM_KEYUP:
      KeyDownTable::Set(w, false);
      DispatchKeyUp(w);
      break;
    case WM_CHAR:
      DispatchChar(w);
      break;
    case WM_MOUSEMOVE:
      DispatchMouseMove(x, y, w);
      break;
    case WM_LBUTTONDOWN:
      DispatchLeftDown(x, y, w, false);
      break;
    case WM_LBUTTONDBLCLK:
      DispatchLeftDown(x, y, w, true);
      break;
    case WM_LBUTTONUP:
      DispatchLeftUp(x, y, w);
      break;
    case WM_RBUTTONDOWN:
      DispatchRightDown(x, y, w, false);
      break;
    case WM_RBUTTONDBLCLK:
      DispatchRightDown(x, y, w, true);
      break;
    case WM_RBUTTONUP:
      DispatchRightUp(x, y, w);
      break;
    case WM_MBUTTONDOWN:
      DispatchMiddleDown(x, y, w, false);
      break;
    case WM_MBUTTONDBLCLK:
      DispatchMiddleDown(x, y, w, true);
      break;
    case WM_MBUTTONUP:
      DispatchMiddleUp(x, y, w);
      break;
    default:
      break;  // The system keys were queued only for the key table.
  }
}

bool InputDispatcher::Offer(const std::function<bool(InputListener*)>& handler) {
  const std::vector<InputListenerGroup*> walk = groups_;
  for (InputListenerGroup* group : walk) {
    // A handler may have hidden (and destroyed) a group behind the one it belongs to.
    if (group == nullptr || !HasGroup(group)) continue;
    const bool exclusive = group->IsExclusive();
    if (OfferGroup(group, handler)) return true;
    if (exclusive) return false;
  }
  return false;
}

bool InputDispatcher::OfferGroup(InputListenerGroup* group,
                                 const std::function<bool(InputListener*)>& handler) {
  if (!group->UsesList()) {
    InputListener* owner = group->GetOwner();
    return owner != nullptr && owner->IsInputEnabled() && handler(owner);
  }
  const std::vector<InputListener*> walk = group->GetListeners();
  for (InputListener* listener : walk) {
    if (!HasGroup(group) || !group->Contains(listener)) continue;
    if (listener->IsInputEnabled() && handler(listener)) return true;
  }
  return false;
}

bool InputDispatcher::DispatchKeyDown(uint32_t key) {
  return Offer([&](InputListener* l) { return l->OnKeyDown(key); });
}
bool InputDispatcher::DispatchKeyUp(uint32_t key) {
  return Offer([&](InputListener* l) { return l->OnKeyUp(key); });
}
bool InputDispatcher::DispatchChar(uint32_t character) {
  return Offer([&](InputListener* l) { return l->OnChar(character); });
}
bool InputDispatcher::DispatchMouseMove(int32_t x, int32_t y, uint32_t keys) {
  return Offer([&](InputListener* l) { return l->OnMouseMove(x, y, keys); });
}
bool InputDispatcher::DispatchLeftDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) {
  return Offer([&](InputListener* l) { return l->OnLeftDown(x, y, keys, doubleClick); });
}
bool InputDispatcher::DispatchLeftUp(int32_t x, int32_t y, uint32_t keys) {
  return Offer([&](InputListener* l) { return l->OnLeftUp(x, y, keys); });
}
bool InputDispatcher::DispatchMiddleDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) {
  return Offer([&](InputListener* l) { return l->OnMiddleDown(x, y, keys, doubleClick); });
}
bool InputDispatcher::DispatchMiddleUp(int32_t x, int32_t y, uint32_t keys) {
  return Offer([&](InputListener* l) { return l->OnMiddleUp(x, y, keys); });
}
bool InputDispatcher::DispatchRightDown(int32_t x, int32_t y, uint32_t keys, bool doubleClick) {
  return Offer([&](InputListener* l) { return l->OnRightDown(x, y, keys, doubleClick); });
}
bool InputDispatcher::DispatchRightUp(int32_t x, int32_t y, uint32_t keys) {
  return Offer([&](InputListener* l) { return l->OnRightUp(x, y, keys); });
}
