/*
 * Takes the resource manager from reading section definitions through queueing and background
 * loading to its shutdown. Sections are built from probe nodes whose behaviour decides how each
 * load ends, and the manager loads nothing until Activate, so a test can set up its queue first.
 * The loader then works on its own thread, and tests steer it through probe_gate and wait for a
 * start or for the requested sections instead of trusting to timing. The gate has to be open
 * before an ordinary shutdown, because a load held at it would hold up the shutdown too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "os/kernel32/FailureInjection.h"
#include "os/kernel32/Mutex.h"
#include "tests/core/resources/ProbeResource.h"
#include "tests/core/storage/ZipFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// Polls `condition` until it holds or ten seconds have passed.
template <class Condition>
bool Eventually(Condition condition) {
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(10);
  // The condition is tried before the clock, so one that already holds returns at once without a
  // sleep.
  while (!condition()) {
    if (Clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

// `count` probes named <name>0, <name>1, ... with the files <name>/0.png, ...
std::vector<PropertyNode*> Probes(const std::string& name, int count,
                                  const std::string& behaviour = "") {
  // The nodes are bare pointers without an owner until a section node takes them in.
  std::vector<PropertyNode*> probes;
  for (int i = 0; i < count; ++i) {
    const std::string index = std::to_string(i);
    probes.push_back(
        ResourceNode("ProbeImage", name + index, name + "/" + index + ".png", behaviour));
  }
  return probes;
}

// Gives each test a manager of its own with the probe classes registered. The manager is not
// active yet; a test that wants background loading calls Activate itself.
class ResourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The gate is shared by the whole process and was left open by the previous test's TearDown,
    // so without this a "block" probe would run straight through.
    probe_gate::Reset();
    RegisterProbeClasses();
    manager_ = ResourceManager::Create();
    // A fatal failure in SetUp skips the test body, so no test runs with a null manager.
    ASSERT_NE(manager_, nullptr);
  }

  void TearDown() override {
    // Opened first, since Shutdown waits for a load in progress and a probe still blocked would
    // keep it waiting.
    probe_gate::Open();
    ResourceManager::Shutdown();
    ObjectFactory::ReleaseInstance();
  }

  void AddSection(const std::string& name, const std::vector<PropertyNode*>& resources,
                  bool autoLoad = false) {
    // Both references end with this function, so the section lives on only because the manager
    // holds it.
    Ref<PropertyNode> node = SectionNode(name, resources, autoLoad);
    Ref<ResourceSection> section(new ResourceSection(node.get()));
    manager_->AddSection(section.get());
  }

  ProbeResource* Probe(const std::string& section, const std::string& name) {
    // The pointer carries no reference and is good only while a section keeps the resource. Tests
    // that look at a resource after Shutdown take a Ref instead. The cast is unchecked, so the
    // name must be that of a probe.
    return static_cast<ProbeResource*>(manager_->FindResource(section, name).get());
  }

  ResourceManager* manager_ = nullptr;
};

}  // namespace

TEST_F(ResourceManagerTest, ReadDefinitionTakesTheDefaultsAndTheSections) {
  EXPECT_TRUE(manager_->OggToWav());
  Ref<PropertyNode> root(new PropertyNode("", "root"));
  PropertyNode* defaults = new PropertyNode("ResourceDefaults", "Node");
  defaults->AddBoolean("oggtowav", false);
  root->Add(defaults);
  PropertyVector* sections = new PropertyVector("Sections");
  // The temporary Ref lasts until the end of the statement, by which time the vector holds its own
  // reference.
  sections->Add(SectionNode("title", Probes("old", 1)).get());
  sections->Add(new PropertyValue("", "String", 1));  // not a node: an empty section
  sections->Add(SectionNode("title", Probes("new", 2)).get());
  root->Add(sections);
  manager_->ReadDefinition(root.get());

  EXPECT_FALSE(manager_->OggToWav());
  Ref<ResourceSection> title = manager_->FindSection("title");
  ASSERT_TRUE(title);  // the later section of the name replaced the earlier
  EXPECT_EQ(title->Resources().size(), 2u);
  EXPECT_TRUE(manager_->FindResource("title", "new1"));
  EXPECT_FALSE(manager_->FindResource("title", "old0"));
  ASSERT_TRUE(manager_->FindSection(""));
  EXPECT_TRUE(manager_->FindSection("")->Resources().empty());

  // Without the value the flag keeps what it was; with it the flag follows.
  Ref<PropertyNode> bare(new PropertyNode("", "root"));
  // This root has neither defaults nor sections, and the flag must stay false from the read before
  // instead of going back to its initial true.
  manager_->ReadDefinition(bare.get());
  EXPECT_FALSE(manager_->OggToWav());
  defaults->RemoveChild("oggtowav");
  defaults->AddBoolean("oggtowav", true);
  manager_->ReadDefinition(root.get());
  EXPECT_TRUE(manager_->OggToWav());
}

TEST_F(ResourceManagerTest, ASectionToPrepareWhenReadIsPreparedAsSoonAsItIsRead) {
  // The standard lets hardware_concurrency return 0 when the number is unknown, and the test is
  // skipped then too.
  if (std::thread::hardware_concurrency() < 2) GTEST_SKIP() << "no core to prepare on";
  Ref<PropertyNode> root(new PropertyNode("", "root"));
  PropertyVector* sections = new PropertyVector("Sections");
  sections->Add(SectionNode("first", Probes("first", 2)).get());
  sections->Add(SectionNode("second", Probes("second", 1)).get());
  root->Add(sections);
  // The request goes by name and comes before the section exists; reading the definition is what
  // sets it off.
  manager_->PrepareWhenRead("first");
  manager_->ReadDefinition(root.get());
  // Prepared without being requested, before the loader is even active.
  ASSERT_TRUE(probe_gate::WaitForStarted(2));
  // Gives a wrong preparation of "second" time to show up before the list is taken.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::vector<std::string> started = probe_gate::Started();
  // Preparations may run side by side, so their order of starting is not fixed.
  std::sort(started.begin(), started.end());
  EXPECT_EQ(started, (std::vector<std::string>{"prepare first/0.png", "prepare first/1.png"}));
  EXPECT_FALSE(Probe("first", "first0")->IsLoaded());
}

TEST_F(ResourceManagerTest, LoadSectionQueuesOnceAndOnlyWhatIsLeftToLoad) {
  // The loader is not active, so nothing loads behind the test's back.
  EXPECT_EQ(manager_->Progress(), 1.0);  // nothing requested is complete, not 0/0
  AddSection("pair", Probes("p", 2));
  AddSection("empty", {});
  AddSection("done", Probes("d", 1));
  // Loaded by hand on this thread, which leaves the section with nothing to do.
  Probe("done", "d0")->Load();

  // False means there is nothing to wait for, whether the section is unknown, empty or already
  // loaded. None of the three may enter the queue.
  EXPECT_FALSE(manager_->LoadSection("missing"));
  EXPECT_FALSE(manager_->LoadSection("empty"));
  EXPECT_FALSE(manager_->LoadSection("done"));
  EXPECT_FALSE(manager_->NextSection(ResourceManager::Queue::kRequested, true));

  EXPECT_TRUE(manager_->LoadSection("pair"));
  // Asking again while the section is queued still answers true, because there is still something
  // to wait for.
  EXPECT_TRUE(manager_->LoadSection("pair"));
  EXPECT_EQ(manager_->NextSection(ResourceManager::Queue::kRequested, true),
            manager_->FindSection("pair"));
  EXPECT_EQ(manager_->Progress(), 0.0);
  Probe("pair", "p0")->Load();
  EXPECT_EQ(manager_->Progress(), 0.5);  // counted once: 1 of 2
  // p1 is still not loaded, but progress covers only what is requested, so an empty queue reads as
  // complete again.
  manager_->ClearQueue();
  EXPECT_EQ(manager_->Progress(), 1.0);
  EXPECT_FALSE(manager_->NextSection(ResourceManager::Queue::kRequested, true));
  EXPECT_FALSE(manager_->NextSection(ResourceManager::Queue::kAuto, false));
}

TEST_F(ResourceManagerTest, RequestedSectionsLoadInTheBackgroundAndAreFetched) {
  AddSection("first", Probes("a", 3));
  AddSection("second", Probes("b", 2));
  // A resource that is known but not loaded yet gives null, just like an unknown one.
  EXPECT_EQ(ResourceManager::GetResource("first", "a0"), nullptr);
  ASSERT_TRUE(manager_->LoadSection("first"));
  ASSERT_TRUE(manager_->LoadSection("second"));
  manager_->Activate();

  // Look-ups and progress run on this thread while the loader works.
  double last = 0.0;
  // A section stays in this look-up until it has nothing left to load, so the loop ends when both
  // are done.
  while (manager_->NextSection(ResourceManager::Queue::kRequested, true)) {
    ResourceManager::WakeLoader();
    for (const char* name : {"a0", "a1", "a2"}) {
      Object* payload = ResourceManager::GetResource("first", name);
      // Either null or a finished payload is fine here; what must not be seen is something half
      // stored.
      if (payload != nullptr) {
        // The digit in the name picks the file: "a1" has name[1] == '1' and so expects "a/1.png".
        EXPECT_EQ(payload->ToString(), std::string("a/") + name[1] + ".png");
      }
    }
    const double progress = manager_->Progress();
    // Progress must not step back when one section ends and the next begins.
    EXPECT_GE(progress, last);
    last = progress;
  }
  EXPECT_EQ(manager_->Progress(), 1.0);
  ASSERT_NE(ResourceManager::GetResource("second", "b1"), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("second", "b1")->ToString(), "b/1.png");
  EXPECT_EQ(ResourceManager::GetResource("second", "nothing"), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("nothing", "b1"), nullptr);
  // Sections load in the order they were requested, and the resources of each in the order they
  // were defined.
  EXPECT_EQ(probe_gate::Started(),
            (std::vector<std::string>{"a/0.png", "a/1.png", "a/2.png", "b/0.png", "b/1.png"}));
  for (const char* name : {"a0", "a1", "a2"}) {
    EXPECT_EQ(Probe("first", name)->Loads(), 1) << name;
    EXPECT_FALSE(Probe("first", name)->HasError()) << name;
  }
}

// The sections hold 2 + 3 + 5 = 10 resources, so each load is worth a tenth whatever the size of
// its section.
TEST_F(ResourceManagerTest, ProgressRisesInTenthsAsResourcesLoad) {
  AddSection("two", Probes("t", 2, "paced"));
  AddSection("three", Probes("h", 3, "paced"));
  AddSection("five", Probes("f", 5, "paced"));
  for (const char* name : {"two", "three", "five"}) ASSERT_TRUE(manager_->LoadSection(name));
  manager_->Activate();
  EXPECT_EQ(manager_->Progress(), 0.0);
  // After the third ticket "two" is complete and "three" has one of its three, which makes 3 of 10
  // = 0.3. Counting whole sections would give a third instead.
  for (int loaded = 1; loaded <= 10; ++loaded) {
    probe_gate::Release(1);
    // The next load waits for its ticket, so progress stops at each step.
    ASSERT_TRUE(Eventually([&] { return manager_->Progress() >= loaded / 10.0 - 1e-9; }));
    // The wait above accepts anything at or past the step; this line also rules out a load that
    // ran ahead of its ticket.
    EXPECT_DOUBLE_EQ(manager_->Progress(), loaded / 10.0);
  }
  EXPECT_TRUE(manager_->WaitForRequested(10000));
  EXPECT_EQ(manager_->Progress(), 1.0);
}

TEST_F(ResourceManagerTest, AutoSectionsQueueWhenAddedAndYieldToRequests) {
  AddSection("background", Probes("bg", 3, "paced"), true);
  // Adding the section was enough to queue it, without a call to LoadSection.
  EXPECT_EQ(manager_->NextSection(ResourceManager::Queue::kAuto, false),
            manager_->FindSection("background"));
  EXPECT_NE(manager_->FindSection("background")->ToString().find("Has Started: yes"),
            std::string::npos);
  AddSection("needed", Probes("n", 2));
  ASSERT_TRUE(manager_->LoadSection("needed"));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_TRUE(probe_gate::Started().empty());  // nothing loads before activation
  manager_->Activate();

  // The requested section goes first; then the auto section, one resource at a time.
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  // This ticket pays for bg0. With n0, n1 and bg0 done, the fourth start is bg1, which finds no
  // ticket and waits.
  probe_gate::Release(1);
  ASSERT_TRUE(probe_gate::WaitForStarted(4));  // bg1 now waits for its ticket
  AddSection("urgent", Probes("u", 2));
  ASSERT_TRUE(manager_->LoadSection("urgent"));
  // Two tickets cover bg1 and bg2, yet bg2 must not follow directly: when bg1 ends, the loader
  // turns to the urgent section, whose probes need no ticket.
  probe_gate::Release(2);
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  // WaitForRequested does not cover auto sections, so the last background load is polled for
  // separately.
  ASSERT_TRUE(Eventually([&] { return Probe("background", "bg2")->IsLoaded(); }));
  EXPECT_EQ(probe_gate::Started(),
            (std::vector<std::string>{"n/0.png", "n/1.png", "bg/0.png", "bg/1.png", "u/0.png",
                                      "u/1.png", "bg/2.png"}));
  EXPECT_FALSE(manager_->NextSection(ResourceManager::Queue::kAuto, false));
}

TEST_F(ResourceManagerTest, AResourceSharedBySectionsLoadsOnceForBoth) {
  AddSection("first", {ResourceNode("ProbeImage", "LOGO", "media/logo.png")});
  // Differs from the first section's file only in case and slash direction, so it counts as the
  // same file.
  AddSection("second", {ResourceNode("ProbeImage", "BRAND", "Media\\Logo.png"),
                        ResourceNode("ProbeImage", "OTHER", "media/other.png")});
  ASSERT_TRUE(manager_->LoadSection("first"));
  manager_->Activate();
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  // Nobody has requested "second" yet; the load for "first" was enough.
  EXPECT_TRUE(Probe("second", "BRAND")->IsLoaded());
  EXPECT_EQ(ResourceManager::GetResource("second", "BRAND"),
            ResourceManager::GetResource("first", "LOGO"));
  // True because of OTHER alone, and the shared file must not be loaded a second time along with
  // it.
  ASSERT_TRUE(manager_->LoadSection("second"));  // OTHER is left
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  EXPECT_EQ(Probe("second", "BRAND")->Loads(), 1);
}

TEST_F(ResourceManagerTest, FindResourceByFileTakesTheFirstOfTheKindAndFileInAnySection) {
  AddSection("first", {ResourceNode("ProbeImage", "A", "media/a.png"),
                       ResourceNode("ProbeImage", "B", "media/b.png")});
  AddSection("second", {ResourceNode("ProbeSound", "C", "media/b.png"),
                        ResourceNode("ProbeImage", "D", "media/d.png"),
                        ResourceNode("ProbeImage", "E", "media/d.png")});
  // Builds a throwaway resource as the question. Its name "Q" occurs in no section, so a match can
  // come only from the kind and the file.
  auto find = [&](bool sound, const std::string& file) {
    Ref<PropertyNode> node(ResourceNode(sound ? "ProbeSound" : "ProbeImage", "Q", file));
    Ref<Resource> query(sound ? new ProbeSound(node.get()) : new ProbeResource(node.get()));
    return manager_->FindResourceByFile(query.get());
  };
  EXPECT_EQ(find(false, "Media\\B.png"), Probe("first", "B"));
  EXPECT_EQ(find(true, "media/b.png"), Probe("second", "C"));   // the kind tells them apart
  EXPECT_EQ(find(false, "media/d.png"), Probe("second", "D"));  // the first of the section
  EXPECT_EQ(find(false, "media/none.png"), nullptr);
  EXPECT_EQ(manager_->FindResourceByFile(nullptr), nullptr);

  // A resource stored under a taken name replaces the earlier one for the look-up too.
  Ref<PropertyNode> other(ResourceNode("ProbeImage", "D", "media/other.png"));
  Ref<Resource> replacement(new ProbeResource(other.get()));
  manager_->FindSection("second")->AddResource("D", replacement.get());
  // E names the same file as the old D and was hidden behind it; with D replaced, E becomes the
  // first match.
  EXPECT_EQ(find(false, "media/d.png"), Probe("second", "E"));
  EXPECT_EQ(find(false, "media/other.png"), replacement.get());

  // A section replaced by one of its name no longer offers what only it held.
  AddSection("first", {ResourceNode("ProbeImage", "A", "media/a.png")});
  // The sound C still names this file in "second", but the question asks for an image, so it must
  // not be returned.
  EXPECT_EQ(find(false, "media/b.png"), nullptr);
  EXPECT_EQ(find(false, "media/a.png"), Probe("first", "A"));
}

TEST_F(ResourceManagerTest, AFailingThrowingOrUnmarkedLoadCountsAsLoadedWithError) {
  AddSection("mixed", {ResourceNode("ProbeImage", "OK", "ok.png"),
                       ResourceNode("ProbeImage", "FAIL", "fail.png", "fail"),
                       ResourceNode("ProbeImage", "THROW", "throw.png", "throw"),
                       ResourceNode("ProbeImage", "NOMARK", "nomark.png", "nomark"),
                       ResourceNode("ProbeImage", "LAST", "last.png")});
  ASSERT_TRUE(manager_->LoadSection("mixed"));
  manager_->Activate();
  // The wait succeeds despite the errors, and LAST comes after all the bad ones, so a failed load,
  // even one that throws, must not stop the loader.
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  // Only OK and LAST end without an error. NOMARK counts as failed although its Load returned
  // normally, because it never marked itself loaded.
  struct Case {
    const char* name;
    bool error;
  } cases[] = {{"OK", false}, {"FAIL", true}, {"THROW", true}, {"NOMARK", true}, {"LAST", false}};
  for (const Case& c : cases) {
    ProbeResource* probe = Probe("mixed", c.name);
    EXPECT_TRUE(probe->IsLoaded()) << c.name;
    EXPECT_EQ(probe->HasError(), c.error) << c.name;
    // Size 1 even after an error, so a resource that failed counts as finished in the progress.
    EXPECT_EQ(probe->LoadedSize(), 1) << c.name;
    EXPECT_EQ(probe->Loads(), 1) << c.name;  // never tried again
  }
  EXPECT_EQ(ResourceManager::GetResource("mixed", "FAIL"), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("mixed", "THROW"), nullptr);
  EXPECT_NE(ResourceManager::GetResource("mixed", "LAST"), nullptr);
  EXPECT_EQ(manager_->Progress(), 1.0);
}

TEST_F(ResourceManagerTest, AWaitThatRunsOutGivesUpTheLoadInProgress) {
  AddSection("preloading", {ResourceNode("ProbeImage", "STUCK", "stuck.png", "block"),
                            ResourceNode("ProbeImage", "NEXT", "next.png")});
  ASSERT_TRUE(manager_->LoadSection("preloading"));
  manager_->Activate();
  // STUCK has to be inside its load before the wait begins, or the time could run out on a load
  // that has not started.
  ASSERT_TRUE(probe_gate::WaitForStarted(1));
  // When the time runs out, the wait itself marks the stuck resource as loaded with an error,
  // while its Load is still blocked at the gate.
  EXPECT_FALSE(manager_->WaitForRequested(30));
  ProbeResource* stuck = Probe("preloading", "STUCK");
  EXPECT_TRUE(stuck->IsLoaded());
  EXPECT_TRUE(stuck->HasError());
  // Whatever the load is storing stays out of reach while it runs.
  EXPECT_EQ(ResourceManager::GetResource("preloading", "STUCK"), nullptr);
  // The loader is still held inside STUCK, so giving up the load does not free it for the next
  // one.
  EXPECT_FALSE(Probe("preloading", "NEXT")->IsLoaded());
  // The resource given up counts as done: 1 of 2.
  EXPECT_DOUBLE_EQ(manager_->Progress(), 0.5);

  probe_gate::Open();  // the loader gets free and goes on with the rest
  EXPECT_TRUE(manager_->WaitForRequested(10000));
  EXPECT_TRUE(Probe("preloading", "NEXT")->IsLoaded());
  EXPECT_FALSE(Probe("preloading", "NEXT")->HasError());
  // The late Load ends normally and marks itself loaded, but that must not take back the error the
  // wait has set.
  EXPECT_TRUE(stuck->HasError());
}

TEST_F(ResourceManagerTest, ResetMakesTheNextRequestLoadAgain) {
  AddSection("s", Probes("r", 2));
  ASSERT_TRUE(manager_->LoadSection("s"));
  manager_->Activate();
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  // Starts the second request from an empty queue, so it has to be queued afresh.
  manager_->ClearQueue();
  ProbeResource* probe = Probe("s", "r1");
  // Only r1 is reset, so the next request has one resource to load and must leave r0 alone.
  probe->Reset();
  EXPECT_FALSE(probe->IsLoaded());
  EXPECT_EQ(ResourceManager::GetResource("s", "r1"), nullptr);
  ASSERT_TRUE(manager_->LoadSection("s"));
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  EXPECT_EQ(probe->Loads(), 2);
  EXPECT_EQ(Probe("s", "r0")->Loads(), 1);
  EXPECT_NE(ResourceManager::GetResource("s", "r1"), nullptr);
}

TEST_F(ResourceManagerTest, TheQueueMutexIsNamedRecursiveAndGuardsLookUps) {
  AddSection("s", Probes("q", 1));
  ASSERT_TRUE(manager_->LoadSection("s"));
  manager_->Activate();
  ASSERT_TRUE(manager_->WaitForRequested(10000));
  const std::string name = GlobalVariables::GetGameName() + "4BD625E8-Z16F-4836-9F62-60D151CCE3EC";
  // Creating a mutex under a name already in use returns a handle to the existing one, so this
  // reaches the manager's mutex through its name alone.
  HANDLE named = CreateMutexA(name.c_str());
  {
    MutexLock lock(ResourceManager::QueueMutex());
    ASSERT_TRUE(lock.Held());
    // Game code holds the mutex around a fetch and the use of what it got.
    EXPECT_NE(ResourceManager::GetResource("s", "q0"), nullptr);
    // A thread that owns a mutex can take it again, so only another thread can show that it is
    // held. Timing out on the named handle also proves that both handles mean the same mutex.
    std::thread other([&] { EXPECT_EQ(WaitForSingleObject(named, 0), WAIT_TIMEOUT); });
    other.join();
  }
  CloseHandle(named);
}

TEST_F(ResourceManagerTest, ShutdownDuringALoadWaitsForItThenDestroysTheManager) {
  AddSection("s", {ResourceNode("ProbeImage", "SLOW", "slow.png", "block"),
                   ResourceNode("ProbeImage", "LATER", "later.png", "block")});
  // This reference keeps the resource readable after the manager and its sections are gone.
  Ref<Resource> slow = manager_->FindResource("s", "SLOW");
  ASSERT_TRUE(manager_->LoadSection("s"));
  manager_->Activate();
  ASSERT_TRUE(probe_gate::WaitForStarted(1));
  std::atomic<bool> stopping{false};
  // The gate has to be opened from another thread, because this one is inside Shutdown until the
  // load ends.
  std::thread opener([&] {
    while (!stopping.load()) std::this_thread::yield();
    // A short pause so that Shutdown is most likely already waiting when the load is let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    probe_gate::Open();
  });
  stopping = true;
  ResourceManager::Shutdown();
  opener.join();
  EXPECT_EQ(ResourceManager::Instance(), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("s", "SLOW"), nullptr);
  EXPECT_TRUE(slow->IsLoaded());
  // The load was waited for and ended normally; a load given up would carry an error.
  EXPECT_FALSE(slow->HasError());
  EXPECT_EQ(slow->RefCount(), 1);               // the manager and its sections are gone
  EXPECT_EQ(probe_gate::Started().size(), 1u);  // no pass after the stop
}

TEST_F(ResourceManagerTest, ALoaderThatOutlastsShutdownKeepsTheManagerUntilItLeaves) {
  AddSection("s", {ResourceNode("ProbeImage", "HUNG", "hung.png", "block")});
  Ref<Resource> hung = manager_->FindResource("s", "HUNG");
  ASSERT_TRUE(manager_->LoadSection("s"));
  manager_->Activate();
  ASSERT_TRUE(probe_gate::WaitForStarted(1));
  // Twenty milliseconds are too short for a load that is still blocked, so Shutdown returns with
  // the loader running.
  ResourceManager::Shutdown(20);
  // The manager is out of reach at once, although the object itself lives until the loader leaves.
  EXPECT_EQ(ResourceManager::Instance(), nullptr);
  EXPECT_EQ(ResourceManager::QueueMutex(), nullptr);
  EXPECT_GT(hung->RefCount(), 1);  // still held by the manager the loader keeps alive
  // The loader marks the resource while this thread reads its flags, and there is no
  // manager any more whose mutex either side could take.
  probe_gate::Open();
  EXPECT_TRUE(Eventually([&] { return hung->IsLoaded(); }));
  EXPECT_EQ(hung->LoadedSize(), 1);
  EXPECT_FALSE(hung->HasError());
  // Once this test's reference is the only one, the sections have let go of the resource, so the
  // loader has released the manager.
  EXPECT_TRUE(Eventually([&] { return hung->RefCount() == 1; }));
}

// Uses no fixture, since a manager made in SetUp would turn every Create here into a refusal.
TEST(ResourceManagerCreate, CallsFromSeveralThreadsAtOnceMakeOneManager) {
  constexpr int kThreads = 4;
  // A race may not show on the first try, so it is run twenty times, each round starting without a
  // manager.
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> ready{0};
    std::atomic<int> made{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
      threads.emplace_back([&] {
        // Each thread reports in and then spins until all four have, so the calls to Create come
        // as close together as possible.
        ready.fetch_add(1);
        while (ready.load() < kThreads) std::this_thread::yield();
        if (ResourceManager::Create() != nullptr) made.fetch_add(1);
      });
    }
    for (std::thread& thread : threads) thread.join();
    ResourceManager::Shutdown();
    // Exactly one call may return a manager: two would mean a second was made, and none that the
    // threads blocked each other out.
    ASSERT_EQ(made.load(), 1) << "round " << round;
  }
}

TEST(ResourceManagerCreate, FailsCleanlyWithoutItsMutexesEventOrThread) {
  for (Kernel32Call call :
       {Kernel32Call::kCreateMutexA, Kernel32Call::kCreateEventA, Kernel32Call::kCreateThread}) {
    // Each call is made to fail in turn, so Create breaks off at a different stage and must leave
    // no instance behind at any of them.
    FailKernel32CallForTesting(call);
    EXPECT_EQ(ResourceManager::Create(), nullptr) << static_cast<int>(call);
    EXPECT_EQ(ResourceManager::Instance(), nullptr);
  }
  // Without this the Create below could still run into a failure set by the loop.
  ResetKernel32FailuresForTesting();
  ResourceManager* manager = ResourceManager::Create();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(ResourceManager::Instance(), manager);
  EXPECT_EQ(ResourceManager::Create(), nullptr);  // one manager at a time
  ResourceManager::Shutdown();
  EXPECT_EQ(ResourceManager::Instance(), nullptr);
  ResourceManager::Shutdown();  // nothing left to stop
}

TEST_F(ResourceManagerTest, ReadSectionsReadsTheDefinitionFiles) {
  TempDir dir;
  // Covers the forms a definition may take: the flag in the defaults, "auto" written out as true
  // and as false, a storage named by an attribute, and a file spelt with a leading slash, a
  // backslash and capitals.
  zipfixtures::WriteFile(dir.File("media/properties/resources.xml"), R"(<root>
  <Node id="ResourceDefaults"><Boolean id="oggtowav" value="false"/></Node>
  <Vector id="Sections">
    <Section name="preloading" auto="false">
      <ProbeImage id="LOGO" file="/Media\Logo.PNG" archive="zip"/>
      <ProbeSound id="DING" file="media/ding.ogg"/>
    </Section>
    <Section name="default" auto="true"><ProbeImage id="BACK" file="media/back.png"/></Section>
  </Vector>
</root>)");
  zipfixtures::WriteFile(dir.File("broken.xml"), "<root><Vector id=\"Sections\">");
  {
    // The definition names are relative, so the folder has to stay current until ReadSections is
    // done. The loads further down need no folder, since probes open no file.
    ScopedCurrentFolder inside(dir.Path());  // no media.dat here: plain files
    // The missing and the broken file come first, so the good one is reached only if reading goes
    // on past both.
    manager_->AddDefinitionFile("missing.xml");
    manager_->AddDefinitionFile("broken.xml");
    manager_->AddDefinitionFile(ResourceManager::kDefinitionFile);
    manager_->ReadSections();
  }
  // The flag starts as true, so false proves that the defaults were read from the file.
  EXPECT_FALSE(manager_->OggToWav());
  Ref<Resource> logo = manager_->FindResource("preloading", "LOGO");
  ASSERT_TRUE(logo);
  // The leading slash is dropped, the backslash turned and the capitals lowered: "/Media\Logo.PNG"
  // becomes "media/logo.png".
  EXPECT_EQ(logo->File(), "media/logo.png");
  EXPECT_EQ(logo->GetStorageMode(), kStoragePlainArchive);
  EXPECT_TRUE(IsKindOf<ProbeSound>(manager_->FindResource("preloading", "DING").get()));
  EXPECT_FALSE(manager_->FindSection("preloading")->IsAuto());
  // Reading the file was enough to queue the section marked auto.
  EXPECT_EQ(manager_->NextSection(ResourceManager::Queue::kAuto, false),
            manager_->FindSection("default"));

  ASSERT_TRUE(manager_->LoadSection("preloading"));
  manager_->Activate();
  EXPECT_TRUE(manager_->WaitForRequested(10000));
  ASSERT_NE(ResourceManager::GetResource("preloading", "LOGO"), nullptr);
  EXPECT_EQ(ResourceManager::GetResource("preloading", "LOGO")->ToString(), "media/logo.png");
}

TEST_F(ResourceManagerTest, ReadsTheGamesOwnDefinitionFile) {
  {
    ScopedCurrentFolder inside(ORBQUIZ_SOURCE_DIR);
    manager_->AddDefinitionFile(ResourceManager::kDefinitionFile);
    manager_->ReadSections();
  }
  EXPECT_TRUE(manager_->OggToWav());
  for (const char* name :
       {"preloading", "default", "advert", "scenegame", "dialogs", "questions", "sounds"}) {
    // A section exists even when none of its resources could be made, so code that looks it up by
    // name still finds it.
    EXPECT_TRUE(manager_->FindSection(name)) << name;
  }
  // No class is registered for the question list here, so it is left out.
  EXPECT_TRUE(manager_->FindSection("questions")->Resources().empty());
  EXPECT_FALSE(manager_->LoadSection("preloading"));  // nothing to wait for

  // Any registered class will do, as only the definition is checked; the probe stands in under the
  // name the file uses.
  RegisterFactoryClass("QuestionList", &ProbeResource::Create);
  {
    ScopedCurrentFolder inside(ORBQUIZ_SOURCE_DIR);
    // The file added earlier is still on the list, so it is read again without another
    // AddDefinitionFile, and the new sections replace the old ones of the same name.
    manager_->ReadSections();
  }
  Ref<Resource> questions = manager_->FindResource("questions", "QUESTIONLIST");
  ASSERT_TRUE(questions);
  EXPECT_EQ(questions->File(), "media/questions/questions.txt");
  EXPECT_EQ(questions->GetStorageMode(), kStorageScrambledDisk);
}
