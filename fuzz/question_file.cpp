// The question file after unscrambling: UTF-16 little-endian text with its byte-order
// mark. Parsing needs the mark, appends, and never makes more questions than lines.
#include "rules/QuestionPool.h"

#include "core/object/Ref.h"
#include "fuzz/FuzzSupport.h"

namespace {

const CategoryKeys kKeys = {u"geo", u"sci", u"hist", u"lang", u"music", u"sport"};

size_t LineCount(const uint8_t* data, size_t size) {
  size_t lines = 1;
  for (size_t i = 0; i + 1 < size; i += 2) {
    if (data[i] == '\n' && data[i + 1] == 0) ++lines;
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Ref<QuestionPool> pool(new QuestionPool());
  const bool marked = size >= 2 && data[0] == 0xFF && data[1] == 0xFE;
  Check(pool->Parse(data, size, kKeys) == marked, "a question file is read when it has its mark");
  const int once = pool->TotalCount();
  Check(static_cast<size_t>(once) <= LineCount(data, size), "at most one question a line");
  pool->Parse(data, size, kKeys);
  Check(pool->TotalCount() == 2 * once, "parsing appends");
  for (int category = 0; category < QuestionPool::kCategoryCount; ++category) {
    for (int i = 0; i < pool->Count(category); ++i) {
      Check(pool->At(category, i)->GetCategory() == category, "a question is in its own list");
    }
  }
  return 0;
}
