#pragma once
// The category keys of the question file: the "idQuestion" of each "CATEGORY" record,
// by the record's "idCategory".

#include <array>
#include <cstdint>

#include "core/text/Text.h"

// Lower-cased keys of categories 0-5, read once on the thread that owns the global
// variables and handed to the question parser, which runs on the resource loader
// thread and so must not look globals up itself.
using CategoryKeys = std::array<WString, 6>;

// The "idQuestion" of the first "CATEGORY" record whose "idCategory" is `category`;
// empty when no record matches. Reads the global variables.
WString GetCategoryKey(int32_t category);

// GetCategoryKey of categories 0-5, lower-cased.
CategoryKeys ReadCategoryKeys();

// ASCII letters in lower case; other characters unchanged, whatever the locale.
WString LowerCaseKey(WStringView key);
