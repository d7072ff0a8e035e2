// Runs a fuzz target over files without the fuzzer, as an ordinary program: every file
// named, and every file inside every folder named. Builds without clang use it to run
// the seeds and the crash inputs found so far as regression tests.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fs = std::filesystem;

namespace {

void RunFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(std::istreambuf_iterator<char>(in), {});
  std::printf("%s (%zu bytes)\n", path.c_str(), bytes.size());
  std::fflush(stdout);
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  // The paths are made absolute first: the target works in a folder of its own.
  std::vector<fs::path> paths;
  for (int i = 1; i < argc; ++i) paths.push_back(fs::absolute(argv[i]));
  LLVMFuzzerInitialize(&argc, &argv);
  int files = 0;
  for (const fs::path& path : paths) {
    if (fs::is_directory(path)) {
      std::vector<fs::path> inside;
      for (const auto& entry : fs::recursive_directory_iterator(path)) {
        if (entry.is_regular_file()) inside.push_back(entry.path());
      }
      std::sort(inside.begin(), inside.end());
      for (const fs::path& file : inside) {
        RunFile(file);
        ++files;
      }
    } else if (fs::is_regular_file(path)) {
      RunFile(path);
      ++files;
    } else {
      std::fprintf(stderr, "no such file or folder: %s\n", path.c_str());
      return 1;
    }
  }
  std::printf("%d inputs, all passed\n", files);
  return 0;
}
