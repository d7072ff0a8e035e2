/*
 * Holds a question's text and answers and looks up its category name on request, so a later change
 * to the global names shows in the next call.
 */
#include "rules/Question.h"

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"

ORBQUIZ_DEFINE_CLASS_RECORD(Question, Object)

Question::Question() = default;

Question::Question(int32_t number, WString text, int32_t category)
    : number_(number), text_(std::move(text)), category_(category) {
  // The file gives every question its four answer slots: one allocation, not three.
  answers_.reserve(kAnswerSlots);
}

Question::~Question() = default;

WString Question::GetCategoryName() const {
  PropertyVector* names = GlobalVariables::Vector("GLOBAL_CATEGORY_NAMES");
  // Each step may yield null, for a missing list, a missing entry or an entry that is no plain
  // value, and all of them end in empty text.
  PropertyAbstract* entry = names != nullptr ? names->At(category_) : nullptr;
  PropertyValue* name = entry != nullptr ? entry->AsValue() : nullptr;
  return name != nullptr ? name->Text() : WString();
}

WString Question::GetAnswer(int index) const {
  if (index < 0 || index >= AnswerCount()) return WString();
  return answers_[static_cast<size_t>(index)];
}

bool Question::HasAnswerText(int index) const {
  // The range test must come first, as it guards the element access after it.
  return index >= 0 && index < AnswerCount() &&
         answers_[static_cast<size_t>(index)] != kEmptyAnswer;
}
