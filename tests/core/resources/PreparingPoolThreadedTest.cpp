#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/resources/PreparingPool.h"
#include "core/storage/MediaArchive.h"
#include "tests/core/storage/ZipFixtures.h"
#include "tests/support/ScopedCurrentFolder.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the preparations saw, and a gate that holds them until it opens.
struct Log {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> prepared;
  bool open = true;

  void Record(const std::string& file) {
    std::unique_lock<std::mutex> lock(mutex);
    prepared.push_back(file);
    changed.notify_all();
    changed.wait(lock, [this] { return open; });
  }
  void SetOpen(bool value) {
    std::lock_guard<std::mutex> lock(mutex);
    open = value;
    changed.notify_all();
  }
  bool WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(mutex);
    return changed.wait_for(lock, std::chrono::seconds(10),
                            [&] { return prepared.size() >= count; });
  }
  std::vector<std::string> Prepared() {
    std::lock_guard<std::mutex> lock(mutex);
    return prepared;
  }
};

class LoggedResource : public Resource {
 public:
  LoggedResource(const std::string& file, std::shared_ptr<Log> log,
                 StorageMode mode = kStorageDefault)
      : Resource(file), log_(std::move(log)) {
    SetStorageMode(mode);
  }
  void Load() override { MarkLoaded(); }
  void Prepare() override { log_->Record(File()); }
  Object* Use() override { return nullptr; }

 private:
  std::shared_ptr<Log> log_;
};

std::vector<Ref<Resource>> Logged(const std::vector<std::string>& files,
                                  const std::shared_ptr<Log>& log) {
  std::vector<Ref<Resource>> resources;
  for (const std::string& file : files) resources.emplace_back(new LoggedResource(file, log));
  return resources;
}

std::vector<std::string> FilesOf(const std::vector<Ref<Resource>>& resources) {
  std::vector<std::string> files;
  for (const Ref<Resource>& resource : resources) files.push_back(resource->File());
  return files;
}

}  // namespace

TEST(PreparingPoolThreaded, PreparesEveryBatchInItsOrderOnceStarted) {
  auto log = std::make_shared<Log>();
  PreparingPool pool;
  // Queued before there is a thread to take them: they wait for one.
  pool.Add(Logged({"a", "b", "c"}, log));
  pool.Start(1);
  ASSERT_TRUE(log->WaitFor(3));
  // The thread leaves once the queue is empty; the next batch brings it back.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  pool.Add(Logged({"d", "e"}, log));
  ASSERT_TRUE(log->WaitFor(5));
  EXPECT_EQ(log->Prepared(), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  pool.Stop(10000);
}

TEST(PreparingPoolThreaded, ACallerTakesOnWhatNoThreadHasBegun) {
  auto log = std::make_shared<Log>();
  PreparingPool pool;  // no thread yet, as while the threads are slow to start
  pool.Add(Logged({"a", "b"}, log));
  pool.PrepareQueuedHere(Clock::now());  // out of time: nothing done
  EXPECT_TRUE(log->Prepared().empty());
  pool.PrepareQueuedHere(Clock::now() + std::chrono::seconds(10));
  EXPECT_EQ(log->Prepared(), (std::vector<std::string>{"a", "b"}));
  // Taken here, so a thread started now finds nothing left.
  pool.Start(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(log->Prepared().size(), 2u);
  pool.Stop(10000);
}

TEST(PreparingPoolThreaded, StopEndsAfterThePreparationsUnderWayAndDropsTheRest) {
  auto log = std::make_shared<Log>();
  log->SetOpen(false);
  PreparingPool pool;
  pool.Start(2);
  pool.Add(Logged({"a", "b", "c", "d"}, log));
  ASSERT_TRUE(log->WaitFor(2));
  // Both threads are held inside a preparation; a stop waits for them only so long.
  const Clock::time_point start = Clock::now();
  pool.Stop(50);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  log->SetOpen(true);
  pool.Add(Logged({"e"}, log));
  pool.Start(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(log->Prepared().size(), 2u);  // c, d dropped; nothing taken after the stop
}

TEST(PreparingPoolThreaded, APoolDroppedDuringAPreparationIsLeftSafely) {
  auto log = std::make_shared<Log>();
  log->SetOpen(false);
  {
    PreparingPool pool;
    pool.Start(1);
    pool.Add(Logged({"a", "b"}, log));
    ASSERT_TRUE(log->WaitFor(1));
  }
  log->SetOpen(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(log->Prepared(), std::vector<std::string>{"a"});
}

TEST(PreparingPool, SortLargestFirstOrdersByTheFilesLengthInTheirStorage) {
  TempDir dir;
  ScopedCurrentFolder inside(dir.Path());
  zipfixtures::WriteFile(dir.File("src/media/huge.png"), std::string(9000, 'h'));
  zipfixtures::WriteFile(dir.File("src/media/mid.png"), std::string(300, 'm'));
  ASSERT_TRUE(
      zipfixtures::Zip(dir.File("src"), "../media.dat", "-9", {"media/huge.png", "media/mid.png"}));
  zipfixtures::WriteFile(dir.File("media/disk.png"), std::string(5000, 'd'));
  MediaArchive::Create("", kStoragePlainDisk);  // finds media.dat
  auto log = std::make_shared<Log>();
  std::vector<Ref<Resource>> resources =
      Logged({"media/missing.png", "media/mid.png", "media/other.png", "media/huge.png"}, log);
  // Each in its own storage: this one reads from the disk beside the archive.
  resources.insert(resources.begin() + 1,
                   Ref<Resource>(new LoggedResource("media/disk.png", log, kStoragePlainDisk)));
  SortLargestFirst(resources);
  EXPECT_EQ(FilesOf(resources),
            (std::vector<std::string>{"media/huge.png", "media/disk.png", "media/mid.png",
                                      "media/missing.png", "media/other.png"}));
  MediaArchive::ReleaseInstance();
  DefaultStorageMode = kStorageScrambledArchive;
}
