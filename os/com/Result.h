#pragma once
// The result code the object-style stand-ins (the display and the sound card) answer
// with: 0 or more succeeds, a negative code is an error.

#include <cstdint>

using HRESULT = int32_t;

inline bool FAILED(HRESULT result) { return result < 0; }
inline bool SUCCEEDED(HRESULT result) { return result >= 0; }
