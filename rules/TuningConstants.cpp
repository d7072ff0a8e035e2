#include "rules/TuningConstants.h"

#include <string>

#include "core/properties/GlobalVariables.h"

namespace {

void Copy(const char* name, int32_t& value) { value = GlobalVariables::Integer(name); }

void Copy(const char* name, bool& value) { value = GlobalVariables::Boolean(name); }

// Either kind of property file entry serves: a fraction needs a float, but a whole
// number may well have been written as an integer.
void Copy(const char* name, float& value) {
  value = GlobalVariables::Float(name);
  if (value == 0.0f) value = static_cast<float>(GlobalVariables::Integer(name));
}

}  // namespace

void LoadTuningConstants() {
#define ORBQUIZ_TUNING_COPY(type, name) Copy(#name, TuningConstants::name);
  ORBQUIZ_TUNING_CONSTANTS(ORBQUIZ_TUNING_COPY)
#undef ORBQUIZ_TUNING_COPY
}
