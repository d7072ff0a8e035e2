#include "core/crypto/Random.h"

#include <algorithm>

#include "os/winmm/Timer.h"

Random* Random::global_ = nullptr;

int32_t AdvanceRandomSeed(uint64_t& seed, int32_t bits) {
  bits = std::clamp(bits, 1, 32);
  seed = (seed * kRandomMultiplier + kRandomAddend) & kRandomMask;
  // Narrowing to int32_t keeps the bit pattern, so a 32-bit draw carries its sign.
  return static_cast<int32_t>(static_cast<uint32_t>(seed >> (48 - bits)));
}

Random::Random(uint32_t low, uint32_t high) : seed_(ScrambleRandomSeed(low, high)) {}

Random::~Random() = default;

int32_t Random::Next(int32_t bits) { return AdvanceRandomSeed(seed_, bits); }

void Random::SetSeed(uint32_t low, uint32_t high) { seed_ = ScrambleRandomSeed(low, high); }

void Random::NextBytes(uint8_t* buffer, int32_t count) { FillRandomBytes(*this, buffer, count); }

int32_t Random::NextInt(int32_t n) {
  if (n <= 0) return 0;
  if ((n & -n) == n) {
    return static_cast<int32_t>((static_cast<int64_t>(n) * Next(31)) >> 31);
  }
  const uint32_t bound = static_cast<uint32_t>(n);
  while (true) {
    const int32_t draw = Next(31);
    const int32_t value = draw % n;
    // Draws from the incomplete last block of n values would favour the small results;
    // that block is where draw - value + (n - 1) passes 2^31 - 1.
    const uint32_t blockEnd = static_cast<uint32_t>(draw - value) + (bound - 1);
    if (static_cast<int32_t>(blockEnd) >= 0) return value;
  }
}

int32_t Random::NextInt() { return Next(32); }

int64_t Random::NextLong() {
  // Wrap-around sum of the high draw times 2^32 and the sign-extended low draw.
  const uint64_t high = static_cast<uint64_t>(static_cast<int64_t>(Next(32))) << 32;
  const uint64_t low = static_cast<uint64_t>(static_cast<int64_t>(Next(32)));
  return static_cast<int64_t>(high + low);
}

bool Random::NextBoolean() { return Next(1) != 0; }

float Random::NextFloat() { return static_cast<float>(Next(24)) / static_cast<float>(1 << 24); }

double Random::NextDouble() {
  const int64_t high = static_cast<int64_t>(Next(26)) << 27;
  return static_cast<double>(high + Next(27)) * 0x1.0p-53;
}

Random* Random::CreateGlobal() {
  Random* created = new Random(timeGetTime(), 0);
  created->AddRef();
  ReleaseGlobal();
  global_ = created;
  return created;
}

void Random::ReleaseGlobal() {
  Random* old = global_;
  global_ = nullptr;
  if (old) old->Release();
}
