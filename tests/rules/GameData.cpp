/*
 * Loads the game's constants and questions for the tests, writes question files and computes
 * reference random sequences. Two classes run a resource manager for as long as they live: one
 * reads the game's definition file through the media archive, the other builds a single section by
 * hand over a test file. In both, the loader thread fills the question list, so a test waits with
 * WaitForQuestions before it fetches the pool.
 */
#include "tests/rules/GameData.h"

#include <filesystem>
#include <fstream>

#include "core/crypto/Scramble.h"
#include "core/properties/ObjectFactory.h"
#include "core/resources/MutexLock.h"
#include "core/resources/ResourceManager.h"
#include "core/storage/MediaArchive.h"
#include "rules/QuestionList.h"
#include "rules/TuningConstants.h"

namespace {

// The longest wait for the loader thread, in milliseconds. It bounds a load that hangs and does
// not slow down one that works.
constexpr uint32_t kLoadWaitMs = 30000;

class JavaRandom {
 public:
  explicit JavaRandom(uint64_t seed) : state_((seed ^ 0x5DEECE66DULL) & kMask) {}
  int32_t NextInt() {
    // The state moves on before the bits are taken, so the first draw already differs from the
    // seed. Unsigned overflow is harmless here, since only the low 48 bits are kept.
    state_ = (state_ * 0x5DEECE66DULL + 0xBULL) & kMask;
    return static_cast<int32_t>(static_cast<uint32_t>(state_ >> 16));
  }

 private:
  static constexpr uint64_t kMask = (uint64_t{1} << 48) - 1;
  uint64_t state_;
};

}  // namespace

Ref<PropertyFile> LoadGameConstants() {
  ScopedCurrentFolder inBuild(ORBQUIZ_BINARY_DIR);
  Ref<PropertyFile> tree(new PropertyFile("media/properties/default.xml"));
  for (const char* name : {"dynamic", "text", "names"}) {
    tree->AddFile(std::string("media/properties/") + name + ".xml");
  }
  // Set before LoadAll, so that the files are read from disk.
  tree->SetStorageMode(kStoragePlainDisk);
  tree->LoadAll();
  ObjectFactory::Instance()->CreateObjectsFromNode(tree.get());
  // Comes after the objects are created, because it reads the values they put into the global
  // variables.
  LoadTuningConstants();
  return tree;
}

GameResources::GameResources() : inBuild_(ORBQUIZ_BINARY_DIR) {
  // media.dat is in the build folder, so the archive is that file.
  MediaArchive::Create("", kStoragePlainDisk);
  ResourceManager* manager = ResourceManager::Create();
  manager->AddDefinitionFile(ResourceManager::kDefinitionFile);
  // Needs the archive opened above, since the definition file is read at once.
  manager->ReadSections();
}

void GameResources::Start() {
  ResourceManager::Instance()->Activate();
  ResourceManager::Instance()->LoadSection(QuestionList::kSection);
}

GameResources::~GameResources() {
  // Undoes the constructor in reverse: the manager, whose loader reads from the archive, goes
  // first.
  ResourceManager::Shutdown();
  MediaArchive::ReleaseInstance();
}

bool GameResources::WaitForQuestions() {
  return ResourceManager::Instance()->WaitForRequested(kLoadWaitMs);
}

FixtureResources::FixtureResources(const std::string& folder, const std::string& file)
    : inFolder_(folder) {
  ResourceManager* manager = ResourceManager::Create();
  Ref<PropertyNode> node(new PropertyNode(QuestionList::kResource, "QuestionList"));
  node->Add(new PropertyValue("file", file, Typing::Untyped));
  Ref<ResourceSection> section(new ResourceSection(QuestionList::kSection));
  section->AddResource(QuestionList::kResource, new QuestionList(node.get()));
  manager->AddSection(section.get());
  manager->Activate();
  manager->LoadSection(QuestionList::kSection);
}

FixtureResources::~FixtureResources() { ResourceManager::Shutdown(); }

bool FixtureResources::WaitForQuestions() {
  return ResourceManager::Instance()->WaitForRequested(kLoadWaitMs);
}

std::string QuestionFileBytes(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t unit : text) {
    // The low byte goes first: the letter A, 0x0041, becomes 41 00.
    bytes.push_back(static_cast<char>(unit & 0xFF));
    bytes.push_back(static_cast<char>(unit >> 8));
  }
  return bytes;
}

void WriteScrambledFile(const std::string& path, std::string bytes) {
  // Scrambles in place, which is why the bytes are taken by value.
  ScrambleBuffer(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path + ".!", std::ios::binary) << bytes;
}

Ref<QuestionPool> LoadedQuestionPool() {
  // Held until the returned reference exists, so the loader cannot replace the pool between the
  // lookup and the taking of the reference.
  MutexLock lock(ResourceManager::QueueMutex());
  return Ref<QuestionPool>(ObjectCast<QuestionPool>(
      ResourceManager::GetResource(QuestionList::kSection, QuestionList::kResource)));
}

std::vector<int> ReferenceDeck(uint64_t seed, int count) {
  JavaRandom random(seed);
  std::vector<int> remaining;
  for (int i = 0; i < count; ++i) remaining.push_back(i);
  std::vector<int> deck;
  while (!remaining.empty()) {
    // The draw counts as unsigned, so the index cannot be negative: -1 becomes 4294967295, which
    // with 4 left gives 3.
    const uint64_t k = static_cast<uint32_t>(random.NextInt()) % remaining.size();
    deck.push_back(remaining[k]);
    // Erasing keeps the order of the rest, on which the later indexes depend.
    remaining.erase(remaining.begin() + static_cast<long>(k));
  }
  return deck;
}

std::vector<int32_t> ReferenceNextInts(uint64_t seed, int count) {
  JavaRandom random(seed);
  std::vector<int32_t> values;
  for (int i = 0; i < count; ++i) values.push_back(random.NextInt());
  return values;
}
