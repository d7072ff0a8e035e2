#pragma once
// A named value held as wide text and converted on every read.

#include <cstdint>
#include <string>

#include "core/properties/PropertyAbstract.h"
#include "core/text/Text.h"

// Selects the empty type name ("untyped") in the value constructors that allow it.
enum class Typing { Typed, Untyped };

class PropertyValue : public PropertyAbstract {
  ORBQUIZ_CLASS_RECORD()
 public:
  // "Integer", formatted as decimal.
  PropertyValue(std::string name, int32_t value, Typing typing = Typing::Typed);
  PropertyValue(std::string name, std::string typeName, int32_t value);
  // Stored as SetDouble stores it.
  PropertyValue(std::string name, std::string typeName, double value);
  // The narrow text widened, under the given type name.
  PropertyValue(std::string name, std::string_view text, std::string typeName);
  // "String": the narrow text widened.
  PropertyValue(std::string name, std::string_view text, Typing typing);
  // "Text".
  PropertyValue(std::string name, WString text, Typing typing = Typing::Typed);
  ~PropertyValue() override;

  int32_t ToInt() const;
  double ToDouble() const;
  float ToFloat() const;
  // False only for the empty text and exactly "false".
  bool ToBool() const;
  // The text narrowed to its low bytes.
  std::string ToString() const override;
  const WString& Text() const { return value_; }

  // Six decimals, then trailing zeros and a trailing point removed.
  virtual void SetDouble(double value);
  virtual void SetString(std::string_view text);
  virtual void SetText(WString text);

 protected:
  WString value_;
};

// The shared empty value: reads as "", 0, 0.0 and false; writes to it are ignored.
extern PropertyValue* const DUMMY_VALUE;
