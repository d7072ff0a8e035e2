// Loading the game's PNG pictures through the image resource, against libpng decoding
// the same pictures alone (from memory, in their own pixel format, no conversion). The
// ratio of their medians is printed at the end; the goal is at most 1.2.

#include <benchmark/benchmark.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "benchmarks/support/LibpngAlone.h"
#include "core/storage/MediaArchive.h"
#include "platform/graphics/Image.h"

namespace {

// Every PNG the build makes for the game's media tree, relative to the build folder.
std::vector<std::string> GamePictures() {
  std::vector<std::string> names;
  const std::filesystem::path fonts = std::filesystem::path(ORBQUIZ_BINARY_DIR) / "media/fonts";
  for (const auto& entry : std::filesystem::directory_iterator(fonts)) {
    if (entry.path().extension() == ".png")
      names.push_back("media/fonts/" + entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class GameFolder {
 public:
  GameFolder() : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(ORBQUIZ_BINARY_DIR);
    MediaArchive::ReleaseInstance();  // plain disk files, as without media.dat
  }
  ~GameFolder() { std::filesystem::current_path(old_); }

 private:
  std::filesystem::path old_;
};

void BM_LibpngAlone(benchmark::State& state) {
  std::vector<std::string> files;
  for (const std::string& name : GamePictures()) {
    files.push_back(ReadWhole(std::string(ORBQUIZ_BINARY_DIR) + "/" + name));
  }
  for (auto _ : state) {
    for (const std::string& bytes : files) {
      if (!libpng_alone::Decode(bytes)) state.SkipWithError("libpng failed");
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_LibpngAlone)->Unit(benchmark::kMicrosecond);

void BM_ImageResource(benchmark::State& state) {
  GameFolder folder;
  std::vector<Ref<Image>> images;
  for (const std::string& name : GamePictures()) images.emplace_back(new Image(name, ""));
  for (auto _ : state) {
    for (const Ref<Image>& image : images) {
      image->Load();
      if (image->HasError()) state.SkipWithError("the image failed");
      image->Reset();
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(images.size()));
}
BENCHMARK(BM_ImageResource)->Unit(benchmark::kMicrosecond);

// Prints the runs as usual and keeps their times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    // The medians of repeated runs when there are any, else the single runs; processor
    // time, which other work on a busy machine disturbs far less than wall time.
    for (const Run& run : runs) {
      const std::string name = run.run_name.function_name;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (median || (run.run_type == Run::RT_Iteration && medians_.count(name) == 0)) {
        times_[name] = run.GetAdjustedCPUTime();
      }
      if (median) medians_.insert(name);
    }
  }
  void PrintRatio() const {
    auto resource = times_.find("BM_ImageResource");
    auto alone = times_.find("BM_LibpngAlone");
    if (resource == times_.end() || alone == times_.end() || alone->second <= 0) return;
    std::printf("image resource / libpng alone: %.2f (goal: at most 1.20)\n",
                resource->second / alone->second);
  }

 private:
  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  // The machine may be busy: by default both are run several times, interleaved, and
  // their medians compared. Options given on the command line come after and win.
  std::vector<char*> arguments(argv, argv + argc);
  std::string repetitions = "--benchmark_repetitions=9";
  std::string interleave = "--benchmark_enable_random_interleaving=true";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  arguments.insert(arguments.begin() + 1,
                   {repetitions.data(), interleave.data(), aggregates.data()});
  argc = static_cast<int>(arguments.size());
  argv = arguments.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio();
  benchmark::Shutdown();
  return 0;
}
