#include "core/resources/ResourceManager.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "core/properties/GlobalVariables.h"
#include "core/storage/PropertyFile.h"
#include "os/kernel32/Event.h"
#include "os/kernel32/Mutex.h"
#include "os/kernel32/Sleep.h"
#include "os/kernel32/Thread.h"

namespace {

const char* const kQueueMutexSuffix = "4BD625E8-Z16F-4836-9F62-60D151CCE3EC";
const char* const kStepMutexSuffix = "4BD625E8-Z16F-4836-9F62-60D151CCE3ED";
// How often a caller that waits for loading looks again: start-up waits so for the
// first section, and each step it oversleeps delays the first frame. A fifth of a
// millisecond costs a few dozen wake-ups over the first section's wait.
constexpr auto kWaitStep = std::chrono::microseconds(200);

using Clock = std::chrono::steady_clock;

// Held by Create and Shutdown, so that two threads never both find no manager and both
// make one, nor make one while another is being dropped.
std::mutex& InstanceMutex() {
  static std::mutex mutex;
  return mutex;
}

uint32_t MillisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<uint32_t>(left.count()) : 0;
}

}  // namespace

std::atomic<ResourceManager*> ResourceManager::instance_{nullptr};

ORBQUIZ_DEFINE_CLASS_RECORD(ResourceManager, Object)

ResourceManager* ResourceManager::Create() {
  std::lock_guard<std::mutex> creating(InstanceMutex());
  if (Instance() != nullptr) return nullptr;
  Ref<ResourceManager> manager(new ResourceManager);
  const std::string gameName = GlobalVariables::GetGameName();
  manager->queueMutex_ = CreateMutexA((gameName + kQueueMutexSuffix).c_str());
  manager->stepMutex_ = CreateMutexA((gameName + kStepMutexSuffix).c_str());
  manager->wake_ = CreateEventA(false, false);
  if (!manager->queueMutex_ || !manager->stepMutex_ || !manager->wake_) return nullptr;
  // The loader holds a reference of its own, so the manager outlives it.
  manager->AddRef();
  manager->loaderThread_ = CreateThread(&ResourceManager::LoaderMain, manager.get());
  if (manager->loaderThread_ == nullptr) {
    manager->Release();
    return nullptr;
  }
  // Made now, so that they have started by the time the first section is read: a new
  // thread may take milliseconds to be first scheduled. The loader works through a
  // section too, so it keeps one core of its own.
  const unsigned cores = std::thread::hardware_concurrency();
  manager->preparing_.Start(std::min(kMaxPreparingThreads, cores > 1 ? cores - 1 : 0u));
  ResourceManager* created = manager.Detach();  // the singleton's reference
  instance_.store(created, std::memory_order_release);
  return created;
}

void ResourceManager::Shutdown(uint32_t milliseconds) {
  std::lock_guard<std::mutex> dropping(InstanceMutex());
  ResourceManager* manager = Instance();
  if (manager == nullptr) return;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  // The loader tests the flag each time it holds the step mutex, so it takes no
  // further pass once the one in progress has ended.
  manager->running_.store(false);
  { MutexLock step(manager->stepMutex_, milliseconds); }
  SetEvent(manager->wake_);
  WaitForSingleObject(manager->loaderThread_, MillisecondsLeft(deadline));
  manager->preparing_.Stop(MillisecondsLeft(deadline));
  instance_.store(nullptr, std::memory_order_release);
  manager->Release();
}

ResourceManager::~ResourceManager() {
  sections_.clear();
  loading_ = nullptr;
  for (HANDLE handle : {loaderThread_, queueMutex_, stepMutex_, wake_}) {
    if (handle != nullptr) CloseHandle(handle);
  }
}

Object* ResourceManager::GetResource(const std::string& section, const std::string& name) {
  ResourceManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  MutexLock lock(manager->queueMutex_);
  if (!lock.Held()) return nullptr;
  auto found = manager->sections_.find(section);
  if (found == manager->sections_.end()) return nullptr;
  Resource* resource = found->second->FindResource(name);
  // A resource still inside its load may be storing what Use gives.
  if (resource == nullptr || !resource->loaded_ || resource == manager->loading_.get()) {
    return nullptr;
  }
  return resource->Use();
}

void ResourceManager::WakeLoader() {
  ResourceManager* manager = Instance();
  if (manager != nullptr) SetEvent(manager->wake_);
}

HANDLE ResourceManager::QueueMutex() {
  ResourceManager* manager = Instance();
  return manager != nullptr ? manager->queueMutex_ : nullptr;
}

void ResourceManager::AddDefinitionFile(const std::string& name) {
  MutexLock lock(queueMutex_);
  if (lock.Held()) definitionFiles_.push_back(name);
}

void ResourceManager::ReadSections() {
  std::vector<std::string> files;
  {
    MutexLock lock(queueMutex_);
    if (!lock.Held()) return;
    files = definitionFiles_;
  }
  // The files are read without the queue mutex, so look-ups are not held up by the
  // parsing; each file's sections are added under it.
  for (const std::string& name : files) {
    Ref<PropertyFile> file(new PropertyFile(name));
    if (file->Load(name)) ReadDefinition(file.get());
  }
}

void ResourceManager::ReadDefinition(PropertyNode* root) {
  if (root == nullptr) return;
  PropertyNode* defaults = root->GetNode("ResourceDefaults");
  oggToWav_.store(defaults->GetBool("oggtowav", OggToWav()));
  for (const Ref<PropertyAbstract>& item : root->GetVector("Sections")->Children()) {
    Ref<ResourceSection> section;
    bool prepare = false;
    {
      MutexLock lock(queueMutex_);
      if (!lock.Held()) return;
      section = new ResourceSection(item.get());
      AddSection(section.get());
      prepare = std::find(prepareWhenRead_.begin(), prepareWhenRead_.end(), section->Name()) !=
                prepareWhenRead_.end();
    }
    // Outside the mutex: ordering the section's files reads the archive.
    if (prepare) PrepareSection(section->Name());
  }
}

void ResourceManager::PrepareWhenRead(const std::string& name) {
  MutexLock lock(queueMutex_);
  if (lock.Held()) prepareWhenRead_.push_back(name);
}

void ResourceManager::AddSection(ResourceSection* section) {
  if (section == nullptr) return;
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return;
  sections_[section->Name()] = section;
  if (section->auto_ && !section->AllLoaded(unfinished_)) {
    auto_.push_back(section->Name());
    section->started_ = true;
    SetEvent(wake_);
  }
}

void ResourceManager::Activate() {
  active_.store(true);
  SetEvent(wake_);
}

bool ResourceManager::LoadSection(const std::string& name) {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return false;
  auto found = sections_.find(name);
  if (found == sections_.end() || found->second->AllLoaded(unfinished_)) return false;
  if (std::find(requested_.begin(), requested_.end(), name) != requested_.end()) return true;
  found->second->started_ = true;
  SetEvent(wake_);
  requested_.push_back(name);
  requestedTotal_ += found->second->TotalSize();
  return true;
}

Ref<ResourceSection> ResourceManager::NextSection(Queue queue, bool count) {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return nullptr;
  std::deque<std::string>& names = QueueOf(queue);
  Ref<ResourceSection> next;
  for (auto name = names.begin(); name != names.end();) {
    auto found = sections_.find(*name);
    ResourceSection* section = found == sections_.end() ? nullptr : found->second.get();
    if (section != nullptr && !section->AllLoaded(unfinished_)) {
      if (!next) next = section;
      ++name;
      continue;
    }
    if (count && section != nullptr) requestedDone_ += section->TotalSize();
    name = names.erase(name);
  }
  return next;
}

void ResourceManager::PrepareSection(const std::string& name) {
  std::vector<Ref<Resource>> resources;
  {
    MutexLock lock(queueMutex_);
    if (!lock.Held()) return;
    auto found = sections_.find(name);
    if (found == sections_.end()) return;
    for (const ResourceSection::Entry& entry : found->second->Resources()) {
      if (entry.second && !entry.second->loaded_) resources.push_back(entry.second);
    }
  }
  // The section is ready when its last preparation ends: the large ones go first, and
  // the small ones fill in beside them.
  SortLargestFirst(resources);
  preparing_.Add(std::move(resources));
}

void ResourceManager::ClearQueue() {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return;
  requested_.clear();
  requestedTotal_ = 0;
  requestedDone_ = 0;
}

double ResourceManager::Progress() {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return 0.0;
  int32_t done = requestedDone_;
  for (const std::string& name : requested_) {
    auto found = sections_.find(name);
    if (found != sections_.end()) done += found->second->LoadedSize(unfinished_);
  }
  if (requestedTotal_ <= 0) return 1.0;
  return static_cast<double>(done) / static_cast<double>(requestedTotal_);
}

bool ResourceManager::WaitForRequested(uint32_t milliseconds) {
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
  SetEvent(wake_);
  // Rather than sleep while preparations wait for a thread, the caller takes them on.
  preparing_.PrepareQueuedHere(deadline);
  for (;;) {
    SetEvent(wake_);
    if (!NextSection(Queue::kRequested, true)) return true;
    const Clock::time_point now = Clock::now();
    if (now >= deadline) break;
    std::this_thread::sleep_for(std::min<Clock::duration>(kWaitStep, deadline - now));
  }
  GiveUpLoading();
  return !NextSection(Queue::kRequested, true);
}

Ref<ResourceSection> ResourceManager::FindSection(const std::string& name) {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return nullptr;
  auto found = sections_.find(name);
  return found == sections_.end() ? nullptr : found->second;
}

Ref<Resource> ResourceManager::FindResource(const std::string& section, const std::string& name) {
  Ref<ResourceSection> found = FindSection(section);
  return found ? Ref<Resource>(found->FindResource(name)) : nullptr;
}

Resource* ResourceManager::FindResourceByFile(const Resource* resource) {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return nullptr;
  for (const auto& [name, section] : sections_) {
    if (Resource* found = section->FindByFile(resource)) return found;
  }
  return nullptr;
}

uint32_t ResourceManager::LoaderMain(void* parameter) {
  Ref<ResourceManager> manager(static_cast<ResourceManager*>(parameter));
  manager->Release();  // the reference Create took for this thread, now held above
  manager->RunLoader();
  return 0;
}

void ResourceManager::RunLoader() {
  while (running_.load()) {
    if (active_.load() && GuardedPass()) continue;
    WaitForSingleObject(wake_, INFINITE);
  }
}

bool ResourceManager::GuardedPass() {
  // The loader thread's boundary: whatever a pass throws (a kind's load, or running out
  // of memory on the way) fails the load in progress instead of ending the process.
  try {
    return LoaderPass();
  } catch (...) {
    // With no load in progress the loader waits to be woken, so a fault that comes back
    // on every pass does not spin.
    return FinishLoad(true);
  }
}

bool ResourceManager::LoaderPass() {
  MutexLock step(stepMutex_);
  if (!step.Held() || !running_.load()) return true;
  Ref<Resource> resource = TakeNextToLoad();
  if (!resource) return false;
  resource->Load();
  FinishLoad(false);
  Sleep(0);
  return true;
}

Ref<Resource> ResourceManager::TakeNextToLoad() {
  MutexLock lock(queueMutex_);
  if (!lock.Held()) return nullptr;
  Ref<ResourceSection> section = NextSection(Queue::kRequested, true);
  if (!section) section = NextSection(Queue::kAuto, false);
  if (!section || !section->started_) return nullptr;
  loading_ = section->FirstUnloaded(nullptr);
  unfinished_ = loading_.get();
  return loading_;
}

bool ResourceManager::FinishLoad(bool failed) {
  // The outcome must be published, so this wait has no limit.
  MutexLock lock(queueMutex_, INFINITE);
  if (!lock.Held() || !loading_) return false;
  if (failed || !loading_->loaded_) {
    loading_->error_ = true;
    loading_->loadedSize_ = loading_->size_;
    loading_->loaded_ = true;
  }
  unfinished_ = nullptr;
  loading_ = nullptr;
  return true;
}

void ResourceManager::GiveUpLoading() {
  MutexLock lock(queueMutex_);
  if (!lock.Held() || unfinished_ == nullptr) return;
  if (!loading_->loaded_) {
    loading_->error_ = true;
    loading_->loadedSize_ = loading_->size_;
    loading_->loaded_ = true;
  }
  unfinished_ = nullptr;
}
