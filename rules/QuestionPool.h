#pragma once
// The questions of categories 0-5, one list each in file order, and the reader of the
// question file.
//
// Question file: UTF-16 little-endian after the byte-order mark FF FE; lines end at LF,
// and a CR before the LF is not part of the line. Only the first 32 characters of a
// line are split into fields at "_"; three fields make a question, four an answer, any
// other count a line that is skipped. Field 2 is the category key. The text is what
// follows the first space of the line (the whole line without one). An answer belongs
// to the last question so far of its category; the first one listed is the right one.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "rules/CategoryKeys.h"
#include "rules/Question.h"

class QuestionPool : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr int kCategoryCount = 6;
  // The part of a line that is split into fields.
  static constexpr size_t kFieldLength = 32;

  QuestionPool();
  ~QuestionPool() override;

  // Reads the scrambled disk file (the name followed by ".!") and parses it into the
  // lists, appending. False, with nothing added, when the file is missing, cannot be
  // read or does not start with the byte-order mark. Yields the processor every few
  // hundred lines, or every millisecond, as it runs on the loader thread beside the game.
  bool Load(const std::string& file, const CategoryKeys& keys);
  // Parses `size` bytes of question file; false, with nothing added, without the
  // byte-order mark. `keys` are lower-cased. An odd last byte is no code unit and is
  // left out. With `yield`, gives the processor away as Load does.
  bool Parse(const uint8_t* data, size_t size, const CategoryKeys& keys, bool yield = false);

  // Appends the question to the list of its category; a question of no category 0-5 is
  // ignored.
  void Add(Question* question);
  // Releases the questions of one list and empties it; other numbers do nothing.
  void ClearCategory(int32_t category);

  // The list of a category; an empty list for other numbers.
  const std::vector<Ref<Question>>& GetQuestions(int32_t category) const;
  int Count(int32_t category) const { return static_cast<int>(GetQuestions(category).size()); }
  // Entry `index` of a category's list, or null outside it.
  Question* At(int32_t category, int index) const;
  int TotalCount() const;

 private:
  // Adds a question line's question, or an answer line's answer to the last question so
  // far of the category.
  void Take(int32_t category, bool isQuestion, WString text);

  std::array<std::vector<Ref<Question>>, kCategoryCount> lists_;
};
