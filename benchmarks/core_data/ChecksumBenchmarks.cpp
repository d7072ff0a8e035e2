// CRC-32 beside zlib's crc32(), and scrambling beside memcpy.

#include <zlib.h>

#include <cstring>
#include <vector>

#include "benchmarks/support/SideBySide.h"
#include "core/crypto/Crc32.h"
#include "core/crypto/Crc32Kernels.h"
#include "core/crypto/Scramble.h"

namespace {

std::vector<uint8_t> Bytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

uint32_t Zlib(const std::vector<uint8_t>& bytes) {
  return static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// A new checksum object per call, as the report encoder and the archive reader use it;
// the method is the best this processor has.
void BM_Crc32_VsZlib(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
  side_by_side::Compare(
      state,
      [&] {
        Crc32 crc;
        crc.Update(bytes.data(), static_cast<int32_t>(bytes.size()));
        benchmark::DoNotOptimize(crc.Value());
      },
      [&] { benchmark::DoNotOptimize(Zlib(bytes)); }, 1.0, state.range(0));
}
BENCHMARK(BM_Crc32_VsZlib)->Arg(64)->Arg(4 << 10)->Arg(1 << 20)->Arg(64 << 20);

// The table method alone, what every processor runs.
void BM_Crc32Sliced_VsZlib(benchmark::State& state) {
  const std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
  side_by_side::Compare(
      state, [&] { benchmark::DoNotOptimize(~Crc32Sliced(~0u, bytes.data(), bytes.size())); },
      [&] { benchmark::DoNotOptimize(Zlib(bytes)); }, 1.0, state.range(0));
}
BENCHMARK(BM_Crc32Sliced_VsZlib)->Arg(64)->Arg(4 << 10)->Arg(1 << 20)->Arg(64 << 20);

// Scrambling in place against copying the same bytes once.
void BM_ScrambleBuffer_VsMemcpy(benchmark::State& state) {
  std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
  std::vector<uint8_t> copy(bytes.size());
  side_by_side::Compare(
      state,
      [&] {
        ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
      },
      1.25, state.range(0));
}
BENCHMARK(BM_ScrambleBuffer_VsMemcpy)->Arg(4 << 10)->Arg(1 << 20);

}  // namespace
