#pragma once
// Times our code and the reference it stands beside in the same benchmark: each
// iteration is one round that runs a batch of each, in alternating order, and the
// counters show both times per call and the median over the rounds of the ratio
// ours / reference ("ratio", below 1 when ours is faster) next to the goal.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace side_by_side {

using Clock = std::chrono::steady_clock;

template <class Call>
double SecondsFor(Call& call, int64_t count) {
  const Clock::time_point start = Clock::now();
  for (int64_t i = 0; i < count; ++i) call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Calls per batch so that a batch of the reference takes about 200 microseconds: long
// against the clock's grain, short against a scheduler's tick.
template <class Call>
int64_t BatchSize(Call& reference) {
  int64_t count = 1;
  while (count < (int64_t{1} << 20) && SecondsFor(reference, count) < 200e-6) count *= 2;
  return count;
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Nothing to do between rounds.
struct NoCleanUp {
  void operator()() const {}
};

// `bytes` is what one call processes (0 for none); `goal` the ratio to stay within;
// `cleanUp` runs after each round, untimed (to release what the calls made, for one).
template <class Ours, class Reference, class CleanUp = NoCleanUp>
void Compare(benchmark::State& state, Ours ours, Reference reference, double goal,
             int64_t bytes = 0, CleanUp cleanUp = CleanUp()) {
  const int64_t batch = BatchSize(reference);
  std::vector<double> ratios;
  double oursTotal = 0;
  double referenceTotal = 0;
  bool oursFirst = true;
  for (auto _ : state) {
    double oursSeconds;
    double referenceSeconds;
    if (oursFirst) {
      oursSeconds = SecondsFor(ours, batch);
      referenceSeconds = SecondsFor(reference, batch);
    } else {
      referenceSeconds = SecondsFor(reference, batch);
      oursSeconds = SecondsFor(ours, batch);
    }
    oursFirst = !oursFirst;
    ratios.push_back(oursSeconds / referenceSeconds);
    oursTotal += oursSeconds;
    referenceTotal += referenceSeconds;
    state.PauseTiming();
    cleanUp();
    state.ResumeTiming();
  }
  const double calls = static_cast<double>(state.iterations()) * static_cast<double>(batch);
  state.counters["ours_ns"] = oursTotal / calls * 1e9;
  state.counters["reference_ns"] = referenceTotal / calls * 1e9;
  state.counters["ratio"] = Median(ratios);
  state.counters["goal"] = goal;
  if (bytes > 0) {
    state.counters["ours_GBps"] = static_cast<double>(bytes) * calls / oursTotal / 1e9;
  }
}

}  // namespace side_by_side
