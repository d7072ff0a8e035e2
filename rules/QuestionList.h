#pragma once
// The question file as a resource of the resource manager: loaded on the loader thread
// into a question pool, which game code fetches with
// ResourceManager::GetResource("questions", "QUESTIONLIST").

#include <string>

#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/resources/Resource.h"
#include "rules/CategoryKeys.h"
#include "rules/QuestionPool.h"

class QuestionList : public Resource {
  ORBQUIZ_CLASS_RECORD()
 public:
  static constexpr const char* kSection = "questions";
  static constexpr const char* kResource = "QUESTIONLIST";

  // Reads the resource keys and copies the category keys from the global variables.
  // Made where the resource definitions are read (start-up, on the host thread), so
  // the load on the loader thread never needs the globals.
  explicit QuestionList(PropertyNode* node);
  ~QuestionList() override;

  // Factory creator registered as "QuestionList".
  static Object* Create(PropertyNode* node);

  // Parses the file into the pool. A file that is missing, cannot be read or is not
  // UTF-16 little-endian with its byte-order mark leaves the pool empty and the resource
  // failed.
  void Load() override;
  // The QuestionPool.
  Object* Use() override;
  // An empty pool again, then not loaded.
  void Reset() override;

  const CategoryKeys& GetCategoryKeys() const { return keys_; }

 private:
  const CategoryKeys keys_;
  Ref<QuestionPool> pool_;
};
