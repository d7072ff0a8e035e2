/*
 * Stores a value as wide text whatever type it was built from, and parses that text again on each
 * numeric or boolean read. The constructors differ in how they make the text and which type name
 * they pass on; the type name plays no part in the conversions. The setters replace the text and
 * leave the type name alone, so a value typed "Integer" can come to hold other text.
 */
#include "core/properties/PropertyValue.h"

namespace {

// The shared empty value ignores every write.
class DummyValue final : public PropertyValue {
 public:
  DummyValue() : PropertyValue("DUMMY_VALUE", WString(), Typing::Untyped) {
    AddRef();  // never destroyed
    KeepNames();
  }
  void SetDouble(double) override {}
  void SetString(std::string_view) override {}
  void SetText(WString) override {}
};

}  // namespace

// Made during static initialization, so initializers of globals in other source files cannot count
// on it being set yet.
PropertyValue* const DUMMY_VALUE = new DummyValue();

ORBQUIZ_DEFINE_CLASS_RECORD(PropertyValue, PropertyAbstract)

PropertyValue::PropertyValue(std::string name, int32_t value, Typing typing)
    : PropertyAbstract(kPropertyValue, std::move(name), typing == Typing::Untyped ? "" : "Integer"),
      value_(IntToWString(value)) {}

PropertyValue::PropertyValue(std::string name, std::string typeName, int32_t value)
    : PropertyAbstract(kPropertyValue, std::move(name), std::move(typeName)),
      value_(IntToWString(value)) {}

PropertyValue::PropertyValue(std::string name, std::string typeName, double value)
    : PropertyAbstract(kPropertyValue, std::move(name), std::move(typeName)) {
  // Virtual calls do not reach a derived override during construction; the qualified name makes
  // plain that this version runs.
  PropertyValue::SetDouble(value);
}

PropertyValue::PropertyValue(std::string name, std::string_view text, std::string typeName)
    : PropertyAbstract(kPropertyValue, std::move(name), std::move(typeName)),
      value_(StringToWString(text)) {}

PropertyValue::PropertyValue(std::string name, std::string_view text, Typing typing)
    : PropertyAbstract(kPropertyValue, std::move(name), typing == Typing::Untyped ? "" : "String"),
      value_(StringToWString(text)) {}

PropertyValue::PropertyValue(std::string name, WString text, Typing typing)
    : PropertyAbstract(kPropertyValue, std::move(name), typing == Typing::Untyped ? "" : "Text"),
      value_(std::move(text)) {}

PropertyValue::~PropertyValue() = default;

// Accepts "#1F" and "0x1F" as hexadecimal, both giving 31, and anything else as decimal. A
// hexadecimal value with the top bit set turns negative: 0xFFFFFFFF becomes -1. Bad hexadecimal
// digits give 0.
int32_t PropertyValue::ToInt() const {
  if (value_.empty()) return 0;
  uint32_t hex = 0;
  if (value_[0] == u'#') {
    return ParseHexInt(WStringView(value_).substr(1), hex) ? static_cast<int32_t>(hex) : 0;
  }
  if (value_.size() >= 2 && value_[0] == u'0' && (value_[1] == u'x' || value_[1] == u'X')) {
    return ParseHexInt(WStringView(value_).substr(2), hex) ? static_cast<int32_t>(hex) : 0;
  }
  return ParseDecimalInt(value_);
}

double PropertyValue::ToDouble() const {
  double value = 0.0;
  return ParseDouble(value_, value) ? value : 0.0;
}

float PropertyValue::ToFloat() const { return static_cast<float>(ToDouble()); }

// The comparison is exact and case-sensitive, so "0" and "False" both read as true.
bool PropertyValue::ToBool() const { return !value_.empty() && value_ != u"false"; }

std::string PropertyValue::ToString() const { return WStringToString(value_); }

// 2.5 is formatted as "2.500000" and stored as "2.5".
void PropertyValue::SetDouble(double value) {
  WString text = FormatFixed6(value);
  // Trim trailing zeros, and then the point, but never the first character.
  while (text.size() > 1) {
    char16_t last = text.back();
    if (last == u'0') {
      text.pop_back();
    } else {
      // Stopping at the point protects the zeros of the whole part: "100.000000" loses six zeros
      // and the point, and "100" stays.
      if (last == u'.') text.pop_back();
      break;
    }
  }
  value_ = std::move(text);
}

void PropertyValue::SetString(std::string_view text) { value_ = StringToWString(text); }

void PropertyValue::SetText(WString text) { value_ = std::move(text); }
