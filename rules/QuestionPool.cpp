#include "rules/QuestionPool.h"

#include "core/object/DataBuffer.h"
#include "core/storage/ReadFileBytes.h"
#include "os/kernel32/Sleep.h"

ORBQUIZ_DEFINE_CLASS_RECORD(QuestionPool, Object)

namespace {

constexpr size_t kQuestionFields = 3;
constexpr size_t kAnswerFields = 4;

// The fields of the first kFieldLength characters: split at every "_", where an "_" at
// the end of that part closes the field before it and adds no empty one.
std::vector<WStringView> SplitFields(WStringView line) {
  const WStringView head = line.substr(0, QuestionPool::kFieldLength);
  std::vector<WStringView> fields;
  size_t start = 0;
  for (size_t i = 0; i < head.size(); ++i) {
    if (head[i] != u'_') continue;
    fields.push_back(head.substr(start, i - start));
    start = i + 1;
  }
  if (start < head.size()) fields.push_back(head.substr(start));
  return fields;
}

// Everything after the first space; the whole line when it has none.
WString LineText(WStringView line) {
  const size_t space = line.find(u' ');
  return WString(space == WStringView::npos ? line : line.substr(space + 1));
}

// The first category whose key matches; -1 for none. An empty key (a category the
// constants do not name) matches nothing.
int32_t CategoryOf(WStringView field, const CategoryKeys& keys) {
  const WString key = LowerCaseKey(field);
  for (size_t category = 0; category < keys.size(); ++category) {
    if (!keys[category].empty() && keys[category] == key) return static_cast<int32_t>(category);
  }
  return -1;
}

// The code units after the byte-order mark, low byte first.
WString CodeUnits(const uint8_t* data, size_t size) {
  WString units;
  units.reserve(size / 2);
  for (size_t at = 2; at + 1 < size; at += 2) {
    units.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
  }
  return units;
}

bool HasByteOrderMark(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
}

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
  const WString units = CodeUnits(data, size);
  const WStringView text(units);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    // A last line without a line feed still counts.
    if (end == WStringView::npos) end = text.size();
    WStringView line = text.substr(start, end - start);
    // The file has CR LF line ends; a CR left on every text would reach the screen.
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    ParseLine(line, keys);
    if (yield) Sleep(0);
    start = end + 1;
  }
  return true;
}

void QuestionPool::ParseLine(WStringView line, const CategoryKeys& keys) {
  const std::vector<WStringView> fields = SplitFields(line);
  if (fields.size() != kQuestionFields && fields.size() != kAnswerFields) return;
  const int32_t category = CategoryOf(fields[1], keys);
  // A key that names no category has no list to go to.
  if (category < 0) return;
  std::vector<Ref<Question>>& list = lists_[static_cast<size_t>(category)];
  if (fields.size() == kQuestionFields) {
    const int32_t number = static_cast<int32_t>(list.size()) + 1;
    list.emplace_back(new Question(number, LineText(line), category));
  } else if (!list.empty()) {
    // An answer before any question of its category has no question to join.
    list.back()->AddAnswer(LineText(line));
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
