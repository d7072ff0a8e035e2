#pragma once
// The question file reader as it first stood: the file copied into wide text, each line
// split into field texts and its key lower-cased. Slow and plain, it is what
// QuestionPool::Parse is checked against.

#include <cstddef>
#include <cstdint>

#include "rules/CategoryKeys.h"
#include "rules/QuestionPool.h"

bool PlainParseQuestions(const uint8_t* data, size_t size, const CategoryKeys& keys,
                         QuestionPool& pool);
