#include "rules/QuestionList.h"

#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"

ORBQUIZ_DEFINE_CLASS_RECORD(QuestionList, Resource)

QuestionList::QuestionList(PropertyNode* node)
    : Resource(node), keys_(ReadCategoryKeys()), pool_(new QuestionPool()) {}

QuestionList::~QuestionList() = default;

Object* QuestionList::Create(PropertyNode* node) { return new QuestionList(node); }

void QuestionList::Load() {
  if (!pool_->Load(File(), keys_)) SetError(true);
  MarkLoaded();
}

Object* QuestionList::Use() { return pool_.get(); }

void QuestionList::Reset() {
  {
    // Game code reaches the pool only under this mutex, so a reset that cannot have it
    // leaves the pool alone. Without a manager nothing reaches the pool at all.
    HANDLE mutex = ResourceManager::QueueMutex();
    MutexLock lock(mutex);
    if (mutex != nullptr && !lock.Held()) return;
    pool_ = new QuestionPool();
  }
  Resource::Reset();
}
