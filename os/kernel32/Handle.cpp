/*
 * Keeps the process-wide table that maps handle values to shared kernel objects. Other code adds
 * objects with OpenKernelHandle and finds them with KernelObjectOf; one mutex guards the table,
 * not the objects.
 */
#include "os/kernel32/Handle.h"

#include <mutex>
#include <unordered_map>

namespace {

struct HandleTable {
  std::mutex mutex;
  // Starts above zero so that the first handle is not null, and only counts up, so a closed handle
  // does not come to name a newer object.
  uintptr_t next = 4;
  std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
};

// Never destroyed: objects with static lifetime close their handles at process exit,
// after the table would otherwise be gone.
HandleTable& Table() {
  static HandleTable* table = new HandleTable;
  return *table;
}

}  // namespace

KernelObject::~KernelObject() = default;

uint32_t KernelObject::Wait(uint32_t) { return WAIT_FAILED; }

HANDLE OpenKernelHandle(std::shared_ptr<KernelObject> object) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  uintptr_t value = table.next;
  table.next += 4;
  table.objects.emplace(value, std::move(object));
  return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> KernelObjectOf(HANDLE handle) {
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  return found == table.objects.end() ? nullptr : found->second;
}

bool CloseHandle(HANDLE handle) {
  std::shared_ptr<KernelObject> closing;  // destroyed after the lock is left
  HandleTable& table = Table();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.objects.find(reinterpret_cast<uintptr_t>(handle));
  if (found == table.objects.end()) return false;
  // Moved out so that a destructor which itself closes a handle does not meet the mutex still
  // locked.
  closing = std::move(found->second);
  table.objects.erase(found);
  return true;
}

uint32_t WaitForSingleObject(HANDLE handle, uint32_t milliseconds) {
  // The table's lock is released before the wait, so other threads can still look up and signal
  // the object.
  std::shared_ptr<KernelObject> object = KernelObjectOf(handle);
  return object ? object->Wait(milliseconds) : WAIT_FAILED;
}
