// Scrambling and checksumming whole data files, and parsing a question file: the work
// the resource loader does per file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/crypto/Crc32.h"
#include "core/crypto/Scramble.h"
#include "rules/QuestionPool.h"

namespace {

// Times three jobs on made-up data: scrambling a byte buffer in place, checksumming the same kind
// of buffer, and parsing a UTF-16 question file. The input is built before each timed loop, so
// only the work itself is measured, and the throughput is the input size times the iterations.
std::vector<uint8_t> Bytes(size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 131 + 7);
  return bytes;
}

void BM_ScrambleBuffer(benchmark::State& state) {
  std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The buffer is not refilled between passes, so each pass after the first scrambles what the
    // one before it left.
    ScrambleBuffer(bytes.data(), static_cast<int32_t>(bytes.size()));
    benchmark::DoNotOptimize(bytes.data());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ScrambleBuffer)->Range(1 << 10, 1 << 20);

void BM_Crc32(benchmark::State& state) {
  std::vector<uint8_t> bytes = Bytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // A new object per pass, so that no checksum carries on from the last one.
    Crc32 crc;
    crc.Update(bytes.data(), static_cast<int32_t>(bytes.size()));
    benchmark::DoNotOptimize(crc.Value());
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Crc32)->Range(1 << 10, 1 << 20);

// A question file of the shipped shape: byte-order mark, then question and answer lines.
std::vector<uint8_t> QuestionFile(int questionsPerCategory) {
  const char* keys[] = {"geo", "sci", "hist", "lang", "music", "sport"};
  std::u16string text;
  for (const char* key : keys) {
    for (int q = 1; q <= questionsPerCategory; ++q) {
      // For geo and q = 1 the id is geo_1, which gives one line Q_geo_1 and the four lines
      // A_geo_1_1 to A_geo_1_4.
      const std::string id = std::string(key).append("_").append(std::to_string(q));
      std::string lines = "Q_";
      lines.append(id).append(" Which of these answers is right?\r\n");
      for (int a = 1; a <= 4; ++a) {
        lines.append("A_").append(id).append("_").append(std::to_string(a)).append(" Answer\r\n");
      }
      text += StringToWString(lines);
    }
  }
  std::vector<uint8_t> bytes = {0xFF, 0xFE};
  // Low byte first, to agree with the FF FE mark: the letter Q (0x0051) is stored as 51 00.
  for (char16_t c : text) {
    bytes.push_back(static_cast<uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<uint8_t>(c >> 8));
  }
  return bytes;
}

void BM_ParseQuestionFile(benchmark::State& state) {
  std::vector<uint8_t> file = QuestionFile(static_cast<int>(state.range(0)));
  CategoryKeys keys = {u"geo", u"sci", u"hist", u"lang", u"music", u"sport"};
  for (auto _ : state) {
    // Each pass fills an empty pool, so creating and releasing the pool is part of the time.
    Ref<QuestionPool> pool(new QuestionPool());
    benchmark::DoNotOptimize(pool->Parse(file.data(), file.size(), keys));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_ParseQuestionFile)->Arg(50)->Arg(500);

}  // namespace
