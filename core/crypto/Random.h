#pragma once
// Reproducible 48-bit linear congruential generator (the drand48 constants). Equal
// seeds give equal sequences from every operation, so decks and key streams can be
// rebuilt from a stored seed.

#include <cstdint>

#include "core/object/Object.h"

inline constexpr uint64_t kRandomMultiplier = 0x5DEECE66DULL;
inline constexpr uint64_t kRandomAddend = 0xBULL;
inline constexpr uint64_t kRandomMask = (1ULL << 48) - 1;

// The internal state for a seed given as two 32-bit words.
constexpr uint64_t ScrambleRandomSeed(uint32_t low, uint32_t high) {
  return ((static_cast<uint64_t>(high) << 32 | low) ^ kRandomMultiplier) & kRandomMask;
}

// One step of the generator on `seed`; answers the top `bits` (1 to 32) of the new
// state as a signed 32-bit value (for 32 bits the top bit becomes the sign).
int32_t AdvanceRandomSeed(uint64_t& seed, int32_t bits);

// Fills `count` bytes, four per 32-bit draw, least significant byte first.
template <class Generator>
void FillRandomBytes(Generator& generator, uint8_t* buffer, int32_t count) {
  if (buffer == nullptr) return;
  int32_t i = 0;
  while (i < count) {
    int32_t draw = generator.Next(32);
    for (int32_t n = 0; n < 4 && i < count; ++n, draw >>= 8) {
      buffer[i++] = static_cast<uint8_t>(draw);
    }
  }
}

class Random : public Object {
 public:
  Random(uint32_t low, uint32_t high);
  ~Random() override;

  // The basic step; `bits` outside 1 to 32 is taken as the nearest of the two.
  virtual int32_t Next(int32_t bits);
  // Restarts the sequence of the 64-bit seed (high << 32 | low).
  virtual void SetSeed(uint32_t low, uint32_t high);
  virtual void NextBytes(uint8_t* buffer, int32_t count);
  // Uniform in 0 to n - 1. A bound of 0 or below answers 0 and draws nothing.
  virtual int32_t NextInt(int32_t n);
  virtual int32_t NextInt();
  virtual int64_t NextLong();
  virtual bool NextBoolean();
  // Uniform in [0, 1).
  virtual float NextFloat();
  virtual double NextDouble();

  uint64_t Seed() const { return seed_; }

  // The game's shared generator, seeded from the millisecond clock. A second call
  // replaces (and releases) the previous one.
  static Random* CreateGlobal();
  // Releases the shared generator's reference and clears the pointer.
  static void ReleaseGlobal();
  // Null before CreateGlobal and after ReleaseGlobal.
  static Random* Global() { return global_; }

 private:
  static Random* global_;

  uint64_t seed_ = 0;
};

// The same generator without virtual operations, embedded in the cipher state.
class CipherRandom {
 public:
  CipherRandom(uint32_t low, uint32_t high) : seed_(ScrambleRandomSeed(low, high)) {}

  int32_t Next(int32_t bits) { return AdvanceRandomSeed(seed_, bits); }
  void NextBytes(uint8_t* buffer, int32_t count) { FillRandomBytes(*this, buffer, count); }

  uint64_t Seed() const { return seed_; }

 private:
  uint64_t seed_;
};
