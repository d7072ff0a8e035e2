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

struct MemoryReader {
  const std::string* bytes;
  size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
  if (length > reader->bytes->size() - reader->position) png_error(png, "short");
  std::memcpy(out, reader->bytes->data() + reader->position, length);
  reader->position += length;
}

// libpng on its own: the rows in the file's own format, one block for the picture.
bool DecodeWithLibpng(const std::string& bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  MemoryReader reader{&bytes, 0};
  std::unique_ptr<png_byte[]> pixels;
  std::unique_ptr<png_bytep[]> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &reader, &ReadFromMemory);
  png_read_info(png, info);
  png_read_update_info(png, info);
  const size_t rowBytes = png_get_rowbytes(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  pixels.reset(new png_byte[rowBytes * height]);
  rows.reset(new png_bytep[height]);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = pixels.get() + y * rowBytes;
  png_read_image(png, rows.get());
  png_read_end(png, nullptr);
  benchmark::DoNotOptimize(pixels[0]);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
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
      if (!DecodeWithLibpng(bytes)) state.SkipWithError("libpng failed");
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
