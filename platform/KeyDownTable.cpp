#include "platform/KeyDownTable.h"

#include <array>
#include <atomic>

namespace {

std::array<std::atomic<bool>, KeyDownTable::kSize> g_keys{};

}  // namespace

bool KeyDownTable::IsDown(uint32_t key) {
  return key < kSize && g_keys[key].load(std::memory_order_relaxed);
}

void KeyDownTable::Set(uint32_t key, bool down) {
  if (key < kSize) g_keys[key].store(down, std::memory_order_relaxed);
}

void KeyDownTable::Clear() {
  for (std::atomic<bool>& key : g_keys) key.store(false, std::memory_order_relaxed);
}
