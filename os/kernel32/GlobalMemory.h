#pragma once
// Global memory blocks of kernel32, as the clipboard takes them. A moveable block is
// reached only through GlobalLock; the handle itself is not the memory.

#include <cstddef>
#include <cstdint>

struct GlobalBlock;
using HGLOBAL = GlobalBlock*;

constexpr uint32_t GMEM_FIXED = 0x0000;
constexpr uint32_t GMEM_MOVEABLE = 0x0002;
constexpr uint32_t GMEM_ZEROINIT = 0x0040;

// A block of `bytes` bytes (zeroed), or null when the allocation fails (also when a
// test injected a failure of Kernel32Call::kGlobalAlloc).
HGLOBAL GlobalAlloc(uint32_t flags, size_t bytes);
// The block's memory, valid until the matching GlobalUnlock; null for a null handle.
void* GlobalLock(HGLOBAL block);
// False once the last lock is undone.
bool GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Null on success, as the original answers.
HGLOBAL GlobalFree(HGLOBAL block);
