#include "rules/QuestionPool.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/object/DataBuffer.h"
#include "core/storage/ReadFileBytes.h"
#include "os/kernel32/Sleep.h"

ORBQUIZ_DEFINE_CLASS_RECORD(QuestionPool, Object)

namespace {

constexpr size_t kQuestionFields = 3;
constexpr size_t kAnswerFields = 4;

// The loader yields to the game thread after this many lines, or sooner once
// kYieldInterval has passed; the clock is read every kLinesPerClockCheck lines only.
constexpr int kLinesPerYield = 256;
constexpr int kLinesPerClockCheck = 16;
constexpr std::chrono::microseconds kYieldInterval(1000);

bool HasByteOrderMark(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
}

// The code units after the byte-order mark, low byte first, read where they lie: the
// file is never copied whole, only the texts that are kept.
class CodeUnits {
 public:
  CodeUnits(const uint8_t* data, size_t size) : bytes_(data + 2), count_((size - 2) / 2) {}

  size_t Count() const { return count_; }
  char16_t operator[](size_t at) const {
    return static_cast<char16_t>(bytes_[2 * at] | bytes_[2 * at + 1] << 8);
  }

  // The first LF unit at or after `from`; Count() when there is none.
  size_t FindLineFeed(size_t from) const {
    size_t at = from;
#ifdef __SSE2__
    for (; at + 8 <= count_; at += 8) {
      const uint32_t marks = GroupMarks(at, u'\n');
      if (marks != 0) return at + static_cast<size_t>(std::countr_zero(marks));
    }
#endif
    while (at < count_ && (*this)[at] != u'\n') ++at;
    return at;
  }

  // Bit i set where unit begin + i is `unit`, for the at most 32 units of [begin, end).
  uint32_t Marks(size_t begin, size_t end, char16_t unit) const {
    uint32_t marks = 0;
#ifdef __SSE2__
    // Whole groups of eight units at a time while they lie inside the file; the bits of
    // units past `end` are cut off after.
    size_t at = begin;
    for (; at < end && at + 8 <= count_; at += 8) marks |= GroupMarks(at, unit) << (at - begin);
    for (; at < end; ++at) {
      if ((*this)[at] == unit) marks |= 1u << (at - begin);
    }
    const size_t length = end - begin;
    return length >= 32 ? marks : marks & ((1u << length) - 1);
#else
    for (size_t at = begin; at < end; ++at) {
      if ((*this)[at] == unit) marks |= 1u << (at - begin);
    }
    return marks;
#endif
  }

#ifdef __SSE2__
  // Bit i set where unit at + i of the eight from `at` is `unit`.
  uint32_t GroupMarks(size_t at, char16_t unit) const {
    const __m128i group = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes_ + 2 * at));
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    // One byte per unit, then one bit per byte.
    const __m128i hits = _mm_packs_epi16(_mm_cmpeq_epi16(group, wanted), _mm_setzero_si128());
    return static_cast<uint32_t>(_mm_movemask_epi8(hits));
  }
#endif

  WString Copy(size_t from, size_t length) const {
    WString text(length, u'\0');
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(text.data(), bytes_ + 2 * from, 2 * length);
    } else {
      for (size_t i = 0; i < length; ++i) text[i] = (*this)[from + i];
    }
    return text;
  }

 private:
  const uint8_t* bytes_;
  size_t count_;
};

// One line of the file: units [begin, end) without the line feed and its CR.
struct Line {
  size_t begin;
  size_t end;
};

// The field count of the line's first kFieldLength units, split at every "_" (an "_"
// at the end of that part closes the field before it and adds no empty one), and where
// field 1 lies. Counting stops past four fields, as no longer line kind is read.
struct Fields {
  size_t count = 0;
  size_t keyBegin = 0;
  size_t keyEnd = 0;
};

Fields SplitFields(const CodeUnits& units, Line line) {
  const size_t headEnd = line.begin + std::min(line.end - line.begin, QuestionPool::kFieldLength);
  Fields fields;
  const uint32_t underscores = units.Marks(line.begin, headEnd, u'_');
  // Counted bit by bit, up to one past the longest kind: a popcount instruction is not
  // part of the base instruction set.
  for (uint32_t left = underscores; left != 0 && fields.count <= kAnswerFields; left &= left - 1) {
    ++fields.count;
  }
  if (fields.count > kAnswerFields) return fields;
  if (fields.count >= 2) {
    fields.keyBegin = line.begin + std::countr_zero(underscores) + 1;
    fields.keyEnd = line.begin + std::countr_zero(underscores & (underscores - 1));
  }
  // Units after the last "_" of the head form one more field.
  const size_t start =
      underscores == 0 ? line.begin : line.begin + 32 - std::countl_zero(underscores);
  if (start < headEnd) ++fields.count;
  return fields;
}

char16_t LowerCaseUnit(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit - u'A' + u'a') : unit;
}

// The first category whose key matches field 1 without regard to ASCII case; -1 for
// none. An empty key (a category the constants do not name) matches nothing.
int32_t CategoryOf(const CodeUnits& units, const Fields& fields, const CategoryKeys& keys) {
  const size_t length = fields.keyEnd - fields.keyBegin;
  for (size_t category = 0; category < keys.size(); ++category) {
    const WString& key = keys[category];
    if (key.empty() || key.size() != length) continue;
    size_t i = 0;
    while (i < length && LowerCaseUnit(units[fields.keyBegin + i]) == key[i]) ++i;
    if (i == length) return static_cast<int32_t>(category);
  }
  return -1;
}

// Everything after the first space; the whole line when it has none.
WString LineText(const CodeUnits& units, Line line) {
  const size_t headEnd = line.begin + std::min(line.end - line.begin, QuestionPool::kFieldLength);
  const uint32_t spaces = units.Marks(line.begin, headEnd, u' ');
  size_t from = spaces != 0 ? line.begin + std::countr_zero(spaces) : headEnd;
  while (from < line.end && units[from] != u' ') ++from;
  from = from < line.end ? from + 1 : line.begin;
  return units.Copy(from, line.end - from);
}

// Gives the processor away now and then while the loader thread parses beside the game.
class LoaderYield {
 public:
  explicit LoaderYield(bool enabled) : enabled_(enabled), last_(Clock::now()) {}

  void AfterLine() {
    if (!enabled_ || ++lines_ % kLinesPerClockCheck != 0) return;
    const Clock::time_point now = Clock::now();
    if (lines_ < kLinesPerYield && now - last_ < kYieldInterval) return;
    Sleep(0);
    lines_ = 0;
    last_ = Clock::now();
  }

 private:
  using Clock = std::chrono::steady_clock;
  bool enabled_;
  int lines_ = 0;
  Clock::time_point last_;
};

}  // namespace

QuestionPool::QuestionPool() = default;

QuestionPool::~QuestionPool() = default;

bool QuestionPool::Load(const std::string& file, const CategoryKeys& keys) {
  Ref<DataBuffer> buffer(new DataBuffer());
  // The question file is always a scrambled file on disk, whatever else the media
  // archive holds.
  if (ReadFileBytes(file, *buffer, kStorageScrambledDisk)) return false;
  return Parse(buffer->Data(), buffer->Size(), keys, true);
}

bool QuestionPool::Parse(const uint8_t* data, size_t size, const CategoryKeys& keys, bool yield) {
  // Without the mark the bytes may be UTF-8 or big-endian text, which would parse into
  // garbage without a warning.
  if (!HasByteOrderMark(data, size)) return false;
  const CodeUnits units(data, size);
  LoaderYield yielder(yield);
  for (size_t start = 0; start < units.Count();) {
    // A last line without a line feed still counts.
    const size_t end = units.FindLineFeed(start);
    Line line{start, end};
    // The file has CR LF line ends; a CR left on every text would reach the screen.
    if (line.end > line.begin && units[line.end - 1] == u'\r') --line.end;
    const Fields fields = SplitFields(units, line);
    if (fields.count == kQuestionFields || fields.count == kAnswerFields) {
      // A key that names no category has no list to go to.
      const int32_t category = CategoryOf(units, fields, keys);
      if (category >= 0) Take(category, fields.count == kQuestionFields, LineText(units, line));
    }
    yielder.AfterLine();
    start = end + 1;
  }
  return true;
}

void QuestionPool::Take(int32_t category, bool isQuestion, WString text) {
  std::vector<Ref<Question>>& list = lists_[static_cast<size_t>(category)];
  if (isQuestion) {
    const int32_t number = static_cast<int32_t>(list.size()) + 1;
    list.emplace_back(new Question(number, std::move(text), category));
  } else if (!list.empty()) {
    // An answer before any question of its category has no question to join.
    list.back()->AddAnswer(std::move(text));
  }
}

void QuestionPool::Add(Question* question) {
  if (question == nullptr) return;
  const int32_t category = question->GetCategory();
  if (category < 0 || category >= kCategoryCount) return;
  lists_[static_cast<size_t>(category)].emplace_back(question);
}

void QuestionPool::ClearCategory(int32_t category) {
  if (category < 0 || category >= kCategoryCount) return;
  lists_[static_cast<size_t>(category)].clear();
}

const std::vector<Ref<Question>>& QuestionPool::GetQuestions(int32_t category) const {
  static const std::vector<Ref<Question>> kNone;
  if (category < 0 || category >= kCategoryCount) return kNone;
  return lists_[static_cast<size_t>(category)];
}

Question* QuestionPool::At(int32_t category, int index) const {
  const std::vector<Ref<Question>>& list = GetQuestions(category);
  if (index < 0 || index >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(index)].get();
}

int QuestionPool::TotalCount() const {
  int total = 0;
  for (const auto& list : lists_) total += static_cast<int>(list.size());
  return total;
}
