/*
 * Decodes the bytes into UTF-16 units, cuts them into lines and files each line in the pool by its
 * number of underscore-separated fields. Three fields make a question, four an answer to the
 * latest question of the same category, so the order of the lines matters.
 */
#include "tests/rules/PlainQuestionParser.h"

#include <vector>

namespace {

// Only underscores within the first kFieldLength units split. A trailing one adds no empty field:
// "a_b_" gives two fields, "a__b" three with an empty middle.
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

WString LineText(WStringView line) {
  const size_t space = line.find(u' ');
  return WString(space == WStringView::npos ? line : line.substr(space + 1));
}

int32_t CategoryOf(WStringView field, const CategoryKeys& keys) {
  const WString key = LowerCaseKey(field);
  for (size_t category = 0; category < keys.size(); ++category) {
    // An empty key stands for no category, so a line with an empty key field cannot match it.
    if (!keys[category].empty() && keys[category] == key) return static_cast<int32_t>(category);
  }
  return -1;
}

void ParseLine(WStringView line, const CategoryKeys& keys, QuestionPool& pool) {
  const std::vector<WStringView> fields = SplitFields(line);
  if (fields.size() != 3 && fields.size() != 4) return;
  const int32_t category = CategoryOf(fields[1], keys);
  if (category < 0) return;
  const std::vector<Ref<Question>>& list = pool.GetQuestions(category);
  if (fields.size() == 3) {
    // The number is the question's place in its category, counted from 1, not the one written in
    // the line.
    pool.Add(new Question(static_cast<int32_t>(list.size()) + 1, LineText(line), category));
  } else if (!list.empty()) {
    // An answer that comes before its category's first question is dropped.
    list.back()->AddAnswer(LineText(line));
  }
}

}  // namespace

bool PlainParseQuestions(const uint8_t* data, size_t size, const CategoryKeys& keys,
                         QuestionPool& pool) {
  // The file must start with the little-endian UTF-16 byte order mark; otherwise the pool is left
  // untouched.
  if (data == nullptr || size < 2 || data[0] != 0xFF || data[1] != 0xFE) return false;
  WString units;
  // The low byte comes first, and an odd byte at the end is ignored.
  for (size_t at = 2; at + 1 < size; at += 2) {
    units.push_back(static_cast<char16_t>(data[at] | data[at + 1] << 8));
  }
  const WStringView text(units);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(u'\n', start);
    if (end == WStringView::npos) end = text.size();
    WStringView line = text.substr(start, end - start);
    if (!line.empty() && line.back() == u'\r') line.remove_suffix(1);
    ParseLine(line, keys, pool);
    start = end + 1;
  }
  return true;
}
