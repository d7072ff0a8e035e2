#include "rules/Question.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Question, Object)

Question::Question() = default;

Question::Question(int32_t number, WString text, int32_t category)
    : number_(number), text_(std::move(text)), category_(category) {}

Question::~Question() = default;

WString Question::GetAnswer(int index) const {
  if (index < 0 || index >= AnswerCount()) return WString();
  return answers_[static_cast<size_t>(index)];
}
