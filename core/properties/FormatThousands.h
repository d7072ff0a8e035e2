#pragma once
// Numbers with grouped thousands for display; the separator comes from the text table.

#include <cstdint>
#include <string>

#include "core/text/Text.h"

// Decimal digits grouped by three from the right, joined by the text-table entry
// under `separatorKey`; negative values keep their minus sign.
WString FormatThousands(int64_t value, const std::string& separatorKey);
