#pragma once
// The resource manager: every resource section read from the resource definition
// files, the queues of sections to load, the progress of the requested ones, and the
// loader thread that loads the queued sections one resource at a time.
//
// Threads: the host thread creates, reads and shuts down; the game thread looks up,
// requests and asks for progress; the loader thread loads. The queue mutex guards the
// sections, both queues, both counters and the resources' flags; it is recursive, and
// game code holds it around fetching a resource and using what it got. The loader
// holds the step mutex for each pass. A load runs without the queue mutex, so look-ups
// are never held up by decoding.
//
// Start-up: Create, AddDefinitionFile(kDefinitionFile), PrepareWhenRead("preloading"),
// ReadSections, Activate, LoadSection("preloading"), WaitForRequested
// (kPreloadWaitMs), ClearQueue, then LoadSection of the sections that load behind the
// title screen. Teardown: Shutdown.
//
// Preparing threads (PreparingPool) run only the resources' Prepare, which touches
// nothing the manager guards: they hold the resources they were given, never the
// manager.

#include <atomic>
#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/object/Object.h"
#include "core/object/Ref.h"
#include "core/properties/PropertyNode.h"
#include "core/resources/MutexLock.h"
#include "core/resources/PreparingPool.h"
#include "core/resources/Resource.h"
#include "core/resources/ResourceSection.h"
#include "os/kernel32/Handle.h"

class ResourceManager : public Object {
  ORBQUIZ_CLASS_RECORD()
 public:
  enum class Queue { kRequested, kAuto };

  // The definition file that start-up reads.
  static constexpr const char* kDefinitionFile = "media/properties/resources.xml";
  // How long start-up waits for the sections it needs before it goes on without them.
  static constexpr uint32_t kPreloadWaitMs = 30000;
  // The first section holds one large picture and a few small ones: more threads than
  // this would mostly wait.
  static constexpr unsigned kMaxPreparingThreads = 3;

  // Makes the manager with its two mutexes, its loader thread, which waits until the
  // manager is activated, and its preparing threads. Null when a manager exists or one
  // of the mutexes, the event or the loader could not be made.
  static ResourceManager* Create();
  // The manager, or null.
  static ResourceManager* Instance() { return instance_.load(std::memory_order_acquire); }
  // Stops the loader, waits up to `milliseconds` for it to leave, and drops the
  // manager. A loader still inside a load keeps the manager alive until it returns.
  // Does nothing without a manager.
  static void Shutdown(uint32_t milliseconds = kMutexWaitMs);

  // What the loaded resource named `name` in section `section` gives (Resource::Use),
  // under the queue mutex; null while no such section or resource exists or it has
  // not loaded, or without a manager.
  static Object* GetResource(const std::string& section, const std::string& name);
  // Wakes the loader to look for work; harmless when there is none.
  static void WakeLoader();
  // The manager's queue mutex, or null without a manager.
  static HANDLE QueueMutex();

  void AddDefinitionFile(const std::string& name);
  // Reads every definition file, in the default storage mode, and takes its defaults
  // and sections; a file that cannot be read or parsed adds nothing.
  void ReadSections();
  // Takes the defaults and the sections of one definition tree, one section at a time
  // under the queue mutex.
  void ReadDefinition(PropertyNode* root);
  // Has the named section prepared (PrepareSection) as soon as ReadDefinition has made
  // it, before the sections after it: its decoding then overlaps their making.
  void PrepareWhenRead(const std::string& name);
  // Stores the section by its name, in place of one of the same name; an auto section
  // with something to load is queued at once.
  void AddSection(ResourceSection* section);
  // Lets the loader start; until then it only waits.
  void Activate();
  bool IsActive() const { return active_.load(); }

  // Queues the section for loading, once. False when it has nothing left to load (or
  // does not exist): then nothing is queued.
  bool LoadSection(const std::string& name);
  // The first section of the queue that still has something to load, or null. Finished
  // sections leave the queue; with `count`, their sizes count as done.
  Ref<ResourceSection> NextSection(Queue queue, bool count);
  // Has the section's resources that are not loaded yet prepared (Resource::Prepare),
  // the largest file first, on up to kMaxPreparingThreads threads of their own (one
  // less than the processor has cores; Create makes them), while the loader loads the
  // section as before: a section someone waits for then loads in about the time of its
  // largest resource instead of all of them in turn.
  // Without such threads (one core, or none could be made) the loader does all the work,
  // as it would without this call. Does nothing for a section that does not exist.
  void PrepareSection(const std::string& name);
  // Forgets the requested sections and their progress; auto sections stay queued.
  void ClearQueue();
  // The part of the requested sections that has loaded, 0 to 1; 1 with nothing
  // requested.
  double Progress();
  // Waits up to `milliseconds` for every requested section to load, waking the loader
  // on each step; the preparations no preparing thread has begun yet are made on the
  // calling thread first. When the time runs out, a load still in progress is given
  // up: its resource counts as loaded with an error. True when nothing requested is
  // left to load.
  bool WaitForRequested(uint32_t milliseconds);

  Ref<ResourceSection> FindSection(const std::string& name);
  // The resource object itself, loaded or not; null when there is none.
  Ref<Resource> FindResource(const std::string& section, const std::string& name);
  // The first resource of any section that MatchesFile `resource`, or null.
  Resource* FindResourceByFile(const Resource* resource);

  // Whether Ogg Vorbis sounds go through the WAV cache; read on the loader thread.
  bool OggToWav() const { return oggToWav_.load(std::memory_order_relaxed); }

  ~ResourceManager() override;

 private:
  ResourceManager() = default;

  static uint32_t LoaderMain(void* parameter);
  void RunLoader();
  // One pass, inside the thread's exception boundary. False when the loader should
  // wait to be woken.
  bool GuardedPass();
  // One pass: loads at most one resource. False when there was nothing to load.
  bool LoaderPass();
  Ref<Resource> TakeNextToLoad();
  // Publishes the outcome of the load in progress: a load that failed, or ended
  // without marking itself, counts as loaded with an error. False when no load was in
  // progress.
  bool FinishLoad(bool failed);
  void GiveUpLoading();

  std::deque<std::string>& QueueOf(Queue queue) {
    return queue == Queue::kRequested ? requested_ : auto_;
  }

  static std::atomic<ResourceManager*> instance_;

  std::unordered_map<std::string, Ref<ResourceSection>> sections_;
  std::vector<std::string> definitionFiles_;
  std::deque<std::string> requested_;
  std::deque<std::string> auto_;
  std::vector<std::string> prepareWhenRead_;
  std::atomic<bool> running_{true};
  std::atomic<bool> active_{false};
  int32_t requestedTotal_ = 0;
  int32_t requestedDone_ = 0;
  // The resource being loaded, held while it loads; what it gives stays out of reach
  // until its load has returned.
  Ref<Resource> loading_;
  // The same until a caller gives the load up: then the resource counts as loaded
  // (with an error) although its load still runs.
  const Resource* unfinished_ = nullptr;
  HANDLE loaderThread_ = nullptr;
  HANDLE queueMutex_ = nullptr;
  HANDLE stepMutex_ = nullptr;
  // Set to wake the loader; a wake-up before the loader waits is kept, never lost.
  HANDLE wake_ = nullptr;
  std::atomic<bool> oggToWav_{true};
  // Started by Create, stopped by Shutdown.
  PreparingPool preparing_;
};
