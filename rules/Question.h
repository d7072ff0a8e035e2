#pragma once
// One question of the question file: its place within its category, its text, its
// category and its answers in file order, the right one first.

#include <cstdint>
#include <vector>

#include "core/object/Object.h"
#include "core/text/Text.h"

class Question : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  // The text of an unused answer slot in the question file.
  static constexpr char16_t kEmptyAnswer[] = u".";
  // The answer lines the question file gives each question.
  static constexpr size_t kAnswerSlots = 4;

  Question();
  Question(int32_t number, WString text, int32_t category);
  ~Question() override;

  // Counted from 1 within the category in file order; -1 until set.
  int32_t GetNumber() const { return number_; }
  const WString& GetText() const { return text_; }
  // 0-5; -1 until set.
  int32_t GetCategory() const { return category_; }
  // The category's display name, entry [category] of "GLOBAL_CATEGORY_NAMES", as the
  // wide text it is stored as; empty when there is none. Reads the global variables,
  // so game thread only.
  WString GetCategoryName() const;

  void AddAnswer(WString answer) { answers_.push_back(std::move(answer)); }
  int AnswerCount() const { return static_cast<int>(answers_.size()); }
  // Answer `index`; the right one is 0. Empty text outside the list.
  WString GetAnswer(int index) const;
  const std::vector<WString>& GetAnswers() const { return answers_; }
  // False for an answer outside the list and for an unused slot ("."). The question file
  // ends its lines with CR LF and the reader drops the CR, so an unused slot reads as
  // "." alone.
  bool HasAnswerText(int index) const;

 private:
  int32_t number_ = -1;
  WString text_;
  int32_t category_ = -1;
  std::vector<WString> answers_;
};
