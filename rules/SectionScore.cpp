#include "rules/SectionScore.h"

#include <array>

#include "core/object/Saturating.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyValue.h"
#include "core/properties/PropertyVector.h"

namespace {

constexpr int kPercentages = 100;

// Entry p holds the points for p + 1 percent. Game thread only.
std::array<int32_t, kPercentages> table{};
bool tableBuilt = false;

int32_t IntegerAt(PropertyVector* vector, int index) {
  PropertyAbstract* element = vector != nullptr ? vector->At(index) : nullptr;
  PropertyValue* value = element != nullptr ? element->AsValue() : nullptr;
  return value != nullptr ? value->ToInt() : 0;
}

int Count(PropertyVector* vector) { return vector != nullptr ? vector->Count() : 0; }

void BuildTable() {
  PropertyVector* sizes = GlobalVariables::Vector("SCORE_SECTION_SIZE");
  PropertyVector* values = GlobalVariables::Vector("SCORE_SECTION_VALUE");
  for (int p = 0; p < kPercentages; ++p) {
    int32_t points = 0;
    for (int j = 0; j < Count(sizes); ++j) {
      if (IntegerAt(sizes, j) > p) {
        points = j < Count(values) ? IntegerAt(values, j) : 0;
        break;
      }
    }
    table[static_cast<size_t>(p)] = points;
  }
  tableBuilt = true;
}

}  // namespace

int32_t GetSectionScore(int32_t whole, int32_t part, int32_t factor) {
  if (!tableBuilt) BuildTable();
  if (whole <= 0 || part <= 0) return 0;
  // Whole percent rounded up, in integers: in floating point some exact shares (700 of
  // 10000) come out a hair above and would round up one percent too many.
  const int64_t percentage = part >= whole
                                 ? kPercentages
                                 : (static_cast<int64_t>(part) * kPercentages + whole - 1) / whole;
  return SaturatingMultiply(table[static_cast<size_t>(percentage - 1)], factor);
}

void ResetSectionScoreTable() {
  table.fill(0);
  tableBuilt = false;
}
