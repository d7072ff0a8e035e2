// Reading the question file beside iconv(3) converting the same UTF-16 text to UTF-8:
// the game's own file, and a hundred copies of it in one.

#include <iconv.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "benchmarks/support/SideBySide.h"
#include "core/crypto/Scramble.h"
#include "rules/QuestionPool.h"

namespace {

const CategoryKeys kKeys = {u"geo", u"sci", u"hist", u"lang", u"music", u"sport"};
const char kGameFile[] = ORBQUIZ_BINARY_DIR "/media/questions/questions.txt";

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Scramble(std::string& bytes) {
  ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
}

// The plain file: the game's one, or `copies` of its lines after one byte-order mark.
std::string PlainFile(int copies) {
  std::string game = ReadAll(std::string(kGameFile) + ".!");
  Scramble(game);
  std::string file = game.substr(0, 2);
  for (int i = 0; i < copies; ++i) file += game.substr(2);
  return file;
}

// The same file scrambled on disk as Load reads it, under a name of its own.
class ScrambledCopy {
 public:
  explicit ScrambledCopy(std::string bytes) {
    name_ = "/tmp/orbquiz-questions-" + std::to_string(getpid()) + ".txt";
    Scramble(bytes);
    std::ofstream(name_ + ".!", std::ios::binary) << bytes;
  }
  ~ScrambledCopy() { std::remove((name_ + ".!").c_str()); }
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
};

// UTF-16LE after the mark to UTF-8, into a buffer made once.
class Utf8Conversion {
 public:
  explicit Utf8Conversion(const std::string& file)
      : file_(file), out_(file.size() * 2), cd_(iconv_open("UTF-8", "UTF-16LE")) {}
  ~Utf8Conversion() { iconv_close(cd_); }
  size_t operator()() {
    char* in = const_cast<char*>(file_.data()) + 2;
    size_t inLeft = file_.size() - 2;
    char* out = out_.data();
    size_t outLeft = out_.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    iconv(cd_, &in, &inLeft, &out, &outLeft);
    return out_.size() - outLeft;
  }
  bool Works() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

 private:
  const std::string& file_;
  std::vector<char> out_;
  iconv_t cd_;
};

// The pools each round fills, released between rounds: freeing the questions is the
// pool's teardown, not part of reading the file.
class Pools {
 public:
  QuestionPool* Make() {
    pools_.emplace_back(new QuestionPool());
    return pools_.back().get();
  }
  void operator()() { pools_.clear(); }

 private:
  std::vector<Ref<QuestionPool>> pools_;
};

// Times `read` filling a new pool beside iconv converting `file`.
template <class Read>
void BesideIconv(benchmark::State& state, const std::string& file, double goal, Read read) {
  Utf8Conversion convert(file);
  Pools pools;
  if (file.size() < 3 || !convert.Works()) {
    state.SkipWithError("no question file or no UTF-16 conversion");
    return;
  }
  side_by_side::Compare(
      state, [&] { benchmark::DoNotOptimize(read(pools.Make())); },
      [&] { benchmark::DoNotOptimize(convert()); }, goal, static_cast<int64_t>(file.size()),
      [&] { pools(); });
}

void BM_QuestionPoolParse_VsIconv(benchmark::State& state) {
  const std::string file = PlainFile(static_cast<int>(state.range(0)));
  BesideIconv(state, file, 1.5, [&](QuestionPool* pool) {
    return pool->Parse(reinterpret_cast<const uint8_t*>(file.data()), file.size(), kKeys);
  });
}
BENCHMARK(BM_QuestionPoolParse_VsIconv)->Arg(1)->Arg(100);

// Read, unscramble and parse, yielding as the loader thread does.
void BM_QuestionPoolLoad_VsIconv(benchmark::State& state) {
  const std::string file = PlainFile(static_cast<int>(state.range(0)));
  const ScrambledCopy copy(file);
  BesideIconv(state, file, 2.0, [&](QuestionPool* pool) { return pool->Load(copy.Name(), kKeys); });
}
BENCHMARK(BM_QuestionPoolLoad_VsIconv)->Arg(1)->Arg(100);

}  // namespace
