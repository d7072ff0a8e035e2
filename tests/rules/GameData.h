#pragma once
// The game's own data, loaded as start-up loads it: the constant files into the global
// variables, and the question list through a resource manager and its loader thread.
// Also the question file form for test files, and an independent transcription of the
// deck order.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object/Ref.h"
#include "core/storage/PropertyFile.h"
#include "core/text/Text.h"
#include "rules/QuestionPool.h"
#include "tests/support/ScopedCurrentFolder.h"

// Loads the four constant files of the build folder into the global variables (one
// property file, from disk, as before the media archive is open) and the tuning
// constants from them. Needs the global variables and the core classes. Returns the
// tree, which the caller keeps for as long as the globals are in use.
Ref<PropertyFile> LoadGameConstants();

// Runs a resource manager as start-up does, from the build folder with the media
// archive open: the game's resource definition file is read at once, and Start lets
// the loader load the section "questions". Needs the rules classes registered and the
// category keys in the global variables. The current folder stays the build folder
// while it lives.
class GameResources {
 public:
  GameResources();
  ~GameResources();
  GameResources(const GameResources&) = delete;
  GameResources& operator=(const GameResources&) = delete;

  void Start();
  // Waits for the requested sections; true when they have loaded.
  bool WaitForQuestions();

 private:
  ScopedCurrentFolder inBuild_;
};

// A resource manager with one section "questions" holding a QuestionList over
// `file` (relative to `folder`, which becomes the current folder while the manager
// lives), loaded by the loader thread.
class FixtureResources {
 public:
  FixtureResources(const std::string& folder, const std::string& file);
  ~FixtureResources();
  FixtureResources(const FixtureResources&) = delete;
  FixtureResources& operator=(const FixtureResources&) = delete;

  bool WaitForQuestions();

 private:
  ScopedCurrentFolder inFolder_;
};

// The question file form of `text`: FF FE, then UTF-16 little-endian.
std::string QuestionFileBytes(const std::u16string& text);
// Writes `bytes` scrambled, as the disk file "<path>.!".
void WriteScrambledFile(const std::string& path, std::string bytes);

// The loaded question pool, fetched under the queue mutex; null while none.
Ref<QuestionPool> LoadedQuestionPool();

// The deck order for a seed, by a transcription of java.util.Random written for the
// tests: the seed scrambled with 0x5DEECE66D, each draw the top 32 bits of the 48-bit
// state, the index at (draw as unsigned) modulo the remaining count taken out.
std::vector<int> ReferenceDeck(uint64_t seed, int count);
// The first `count` nextInt() values of java.util.Random(seed) by the same transcription.
std::vector<int32_t> ReferenceNextInts(uint64_t seed, int count);
