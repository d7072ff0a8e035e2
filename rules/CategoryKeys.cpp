#include "rules/CategoryKeys.h"

#include "core/properties/GlobalVariables.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyVector.h"
#include "os/ascii/Ascii.h"

WString GetCategoryKey(int32_t category) {
  PropertyVector* records = GlobalVariables::Vector("CATEGORY");
  if (records == nullptr) return WString();
  for (const Ref<PropertyAbstract>& child : records->Children()) {
    PropertyNode* record = child->AsNode();
    if (record != nullptr && record->HasChild("idCategory") &&
        record->GetInt("idCategory", -1) == category) {
      return record->GetText("idQuestion", WString());
    }
  }
  return WString();
}

CategoryKeys ReadCategoryKeys() {
  CategoryKeys keys;
  for (size_t category = 0; category < keys.size(); ++category) {
    keys[category] = LowerCaseKey(GetCategoryKey(static_cast<int32_t>(category)));
  }
  return keys;
}

WString LowerCaseKey(WStringView key) {
  WString lower(key);
  LowerAsciiInPlace(lower);
  return lower;
}
