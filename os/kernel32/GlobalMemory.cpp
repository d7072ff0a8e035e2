/*
 * Allocates zeroed blocks behind an opaque handle and counts their locks; the count only shapes
 * what GlobalUnlock answers.
 */
#include "os/kernel32/GlobalMemory.h"

#include <new>
#include <vector>

#include "os/kernel32/FailureInjection.h"

struct GlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
};

HGLOBAL GlobalAlloc(uint32_t, size_t bytes) {
  if (Kernel32CallFails(Kernel32Call::kGlobalAlloc)) return nullptr;
  auto* block = new (std::nothrow) GlobalBlock;
  if (block == nullptr) return nullptr;
  try {
    block->bytes.assign(bytes, 0);
  } catch (const std::bad_alloc&) {
    // The vector can still throw after the block itself was allocated, so the block is released
    // here.
    delete block;
    return nullptr;
  }
  return block;
}

void* GlobalLock(HGLOBAL block) {
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->bytes.data();
}

bool GlobalUnlock(HGLOBAL block) {
  if (block == nullptr || block->locks == 0) return false;
  // After two locks the first unlock answers true and the second false.
  return --block->locks > 0;
}

size_t GlobalSize(HGLOBAL block) { return block == nullptr ? 0 : block->bytes.size(); }

HGLOBAL GlobalFree(HGLOBAL block) {
  delete block;
  return nullptr;
}
