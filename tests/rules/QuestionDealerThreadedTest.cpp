// The dealer over a question list loaded by the resource manager: decks in the order of
// the profile's seeds, checked against a transcription of java.util.Random, and the
// player's place kept in the profile across a save and a reload.

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreClasses.h"
#include "core/crypto/Random.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/GlobalVariables.h"
#include "core/properties/ObjectFactory.h"
#include "core/storage/Folders.h"
#include "os/winmm/Timer.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/QuestionDealer.h"
#include "rules/RulesClasses.h"
#include "rules/TuningConstants.h"
#include "tests/rules/GameData.h"
#include "tests/support/TempDir.h"

namespace {

// Questions per category in the fixture file; category 2 has none.
constexpr std::array<int, 6> kSizes = {7, 1, 0, 12, 3, 5};
const char* const kKeys[] = {"geo", "sci", "hist", "lang", "music", "sport"};

TEST(DeckReferenceTest, TheReferenceIsJavaUtilRandom) {
  // Printed by OpenJDK: new java.util.Random(12345L), five nextInt().
  const std::vector<int32_t> java = {1553932502, -2090749135, -287790814, -355989640, -716867186};
  EXPECT_EQ(ReferenceNextInts(12345, 5), java);
  // new Random(0x123456789ABCL); k = Integer.toUnsignedLong(nextInt()) % remaining.size(),
  // remaining.remove(k), over the list 0..9.
  EXPECT_EQ(ReferenceDeck(0x123456789ABCULL, 10), (std::vector<int>{4, 6, 5, 1, 3, 7, 8, 9, 2, 0}));
  Ref<Random> random(new Random(12345, 0));
  for (int32_t value : java) EXPECT_EQ(random->NextInt(), value);
}

class QuestionDealerThreadedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetTimeSourceForTesting([this] { return clock_; });
    GlobalVariables::Create();
    RegisterCoreClasses();
    RegisterRulesClasses();
    constants_ = LoadGameConstants();
    ResetFolderCacheForTesting();
    std::filesystem::remove_all(GetGameFolder());
    WriteScrambledFile(dir_.File("q.txt"), QuestionFileBytes(FixtureText()));
    resources_ = std::make_unique<FixtureResources>(dir_.Path(), "q.txt");
    ASSERT_TRUE(resources_->WaitForQuestions());
    PlayerStore::Create("", false)->AddPlayer(new OrbquizVintarPlayer("Ann"));
    dealer_ = QuestionDealer::Create();
  }
  void TearDown() override {
    QuestionDealer::ReleaseInstance();
    PlayerStore::ReleaseInstance();
    resources_.reset();
    std::filesystem::remove_all(GetGameFolder());
    ResetFolderCacheForTesting();
    constants_ = nullptr;
    ObjectFactory::ReleaseInstance();
    GlobalVariables::ReleaseInstance();
    LoadTuningConstants();
    SetTimeSourceForTesting(nullptr);
  }

  // Question n of category c has the text "c-n".
  static std::u16string FixtureText() {
    std::string text;
    for (int number = 1; number <= 12; ++number) {
      for (int category = 0; category < 6; ++category) {
        if (number > kSizes[static_cast<size_t>(category)]) continue;
        const std::string id = std::string(kKeys[category]) + "_" + std::to_string(number);
        text += "Q_" + id + " " + std::to_string(category) + "-" + std::to_string(number) + "\r\n";
        text += "A_" + id + "_1 right\r\n";
      }
    }
    return std::u16string(text.begin(), text.end());
  }

  static OrbquizVintarPlayer* Profile() { return QuestionDealer::CurrentProfile(); }

  // The deck of a category as indices into the category's questions in file order.
  std::vector<int> Deck(int32_t category) const {
    std::vector<int> deck;
    for (const Ref<Question>& question : dealer_->GetDecks()->GetQuestions(category)) {
      deck.push_back(question->GetNumber() - 1);
    }
    return deck;
  }
  static std::vector<int> Expected(int64_t seed, int32_t category) {
    return ReferenceDeck(static_cast<uint64_t>(seed), kSizes[static_cast<size_t>(category)]);
  }

  // Draws, checks the question against the reference deck of the profile's seed at the
  // profile's position, and moves the position on as a question dialog does. The index
  // of the question drawn.
  int DrawAndAnswer(int32_t category) {
    Question* question = dealer_->DrawQuestion(category);
    EXPECT_NE(question, nullptr);
    if (question == nullptr) return -1;
    EXPECT_EQ(question->GetCategory(), category);
    const int32_t position = Profile()->GetDeckPosition(category);
    EXPECT_EQ(question->GetNumber() - 1,
              Expected(Profile()->GetSeed(category), category).at(static_cast<size_t>(position)));
    Profile()->SetDeckPosition(category, position + 1);
    return question->GetNumber() - 1;
  }

  uint32_t clock_ = 4242;
  TempDir dir_;
  Ref<PropertyFile> constants_;
  std::unique_ptr<FixtureResources> resources_;
  QuestionDealer* dealer_ = nullptr;
};

TEST_F(QuestionDealerThreadedTest, DecksAreDealtInTheOrderOfTheProfilesSeeds) {
  const std::array<int64_t, 6> seeds = {1, 0x123456789ABC, 99, -1, -0xFFFFFFFFLL, 0};
  for (int32_t category = 0; category < 6; ++category) {
    Profile()->SetSeed(category, seeds[static_cast<size_t>(category)]);
  }
  dealer_->DealAll();
  for (int32_t category = 0; category < 6; ++category) {
    EXPECT_EQ(Deck(category), Expected(seeds[static_cast<size_t>(category)], category)) << category;
  }
  // A deck is a fixed permutation of its seed: another dealer deals the same.
  Ref<QuestionDealer> other(new QuestionDealer());
  other->DealAll();
  for (int32_t category = 0; category < 6; ++category) {
    std::vector<Question*> mine, theirs;
    for (const auto& q : dealer_->GetDecks()->GetQuestions(category)) mine.push_back(q.get());
    for (const auto& q : other->GetDecks()->GetQuestions(category)) theirs.push_back(q.get());
    EXPECT_EQ(mine, theirs) << category;
  }
  // Dealing one category again leaves the others as they were.
  Profile()->SetSeed(3, 5);
  dealer_->Deal(3);
  EXPECT_EQ(Deck(3), Expected(5, 3));
  EXPECT_EQ(Deck(0), Expected(1, 0));
}

TEST_F(QuestionDealerThreadedTest, DrawsGoOnWhereTheyStoppedAfterTheProfileIsSavedAndReloaded) {
  Profile()->SetSeed(3, 0x5DEECE66DLL);
  Profile()->SetSeed(0, 20240601);
  dealer_->DealAll();
  const std::vector<int> deck = Expected(0x5DEECE66DLL, 3);
  std::vector<int> drawn;
  for (int i = 0; i < 3; ++i) drawn.push_back(DrawAndAnswer(3));
  EXPECT_EQ(drawn, std::vector<int>(deck.begin(), deck.begin() + 3));
  DrawAndAnswer(0);
  ASSERT_TRUE(PlayerStore::Get()->Save());

  // The next session: a new store read from the file, a new dealer and a new game.
  QuestionDealer::ReleaseInstance();
  PlayerStore::ReleaseInstance();
  clock_ = 777;
  PlayerStore* store = PlayerStore::Create("", false);
  store->Load();
  ASSERT_NE(Profile(), nullptr);
  EXPECT_EQ(Profile()->GetName(), "Ann");
  EXPECT_EQ(Profile()->GetSeed(3), 0x5DEECE66DLL);
  EXPECT_EQ(Profile()->GetDeckPosition(3), 3);
  EXPECT_EQ(Profile()->GetDeckPosition(0), 1);
  dealer_ = QuestionDealer::Create();
  // A draw before any deal follows the stored seed as well.
  EXPECT_EQ(dealer_->DrawQuestion(3)->GetNumber() - 1, deck[3]);
  dealer_->DealAll();
  for (int i = 3; i < 12; ++i) drawn.push_back(DrawAndAnswer(3));
  EXPECT_EQ(drawn, deck);
  EXPECT_EQ(DrawAndAnswer(0), Expected(20240601, 0)[1]);
  EXPECT_EQ(Profile()->GetSeed(3), 0x5DEECE66DLL);
}

TEST_F(QuestionDealerThreadedTest, AUsedUpDeckIsDealtAgainFromTheClock) {
  Profile()->SetSeed(4, 77);
  dealer_->DealAll();
  for (int i = 0; i < 3; ++i) DrawAndAnswer(4);
  EXPECT_EQ(Profile()->GetDeckPosition(4), 3);
  EXPECT_EQ(Profile()->GetSeed(4), 77);

  clock_ = 0xFFFFFFF0u;
  Question* question = dealer_->DrawQuestion(4);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(Profile()->GetSeed(4), 0xFFFFFFF0LL);
  EXPECT_EQ(Profile()->GetDeckPosition(4), 0);
  EXPECT_EQ(question->GetNumber() - 1, Expected(0xFFFFFFF0LL, 4)[0]);
  EXPECT_EQ(Deck(4), Expected(0xFFFFFFF0LL, 4));

  // A position below 0 or past the end, as a damaged profile may hold, is used up too.
  struct Case {
    int32_t category;
    int32_t position;
  };
  clock_ = 31337;
  for (const Case& c : {Case{5, -5}, Case{0, 7}, Case{0, 1000}, Case{1, 1}}) {
    Profile()->SetSeed(c.category, 1);
    Profile()->SetDeckPosition(c.category, c.position);
    question = dealer_->DrawQuestion(c.category);
    ASSERT_NE(question, nullptr) << c.category << " " << c.position;
    EXPECT_EQ(Profile()->GetSeed(c.category), 31337) << c.category << " " << c.position;
    EXPECT_EQ(Profile()->GetDeckPosition(c.category), 0);
    EXPECT_EQ(question->GetNumber() - 1, Expected(31337, c.category)[0]);
  }
}

TEST_F(QuestionDealerThreadedTest, ADrawBeforeTheListHasLoadedKeepsThePlayersPlace) {
  resources_.reset();
  dealer_->DealAll();
  Profile()->SetSeed(4, 77);
  Profile()->SetDeckPosition(4, 2);
  clock_ = 31337;
  for (int32_t category = 0; category < 6; ++category) {
    EXPECT_EQ(dealer_->DrawQuestion(category), nullptr) << category;
  }
  EXPECT_EQ(Profile()->GetSeed(4), 77);
  EXPECT_EQ(Profile()->GetDeckPosition(4), 2);

  // Once the list has loaded, the draw goes on where the player stopped.
  resources_ = std::make_unique<FixtureResources>(dir_.Path(), "q.txt");
  ASSERT_TRUE(resources_->WaitForQuestions());
  Question* question = dealer_->DrawQuestion(4);
  ASSERT_NE(question, nullptr);
  EXPECT_EQ(question->GetNumber() - 1, Expected(77, 4)[2]);
  EXPECT_EQ(Profile()->GetSeed(4), 77);
  EXPECT_EQ(Profile()->GetDeckPosition(4), 2);
  // A category without questions is no question either, not a used-up deck.
  Profile()->SetSeed(2, 5);
  EXPECT_EQ(dealer_->DrawQuestion(2), nullptr);
  EXPECT_EQ(Profile()->GetSeed(2), 5);
}

TEST_F(QuestionDealerThreadedTest, WithoutQuestionsOrAProfileNothingIsDrawn) {
  dealer_->DealAll();
  EXPECT_EQ(dealer_->DrawQuestion(2), nullptr);
  EXPECT_EQ(Profile()->GetDeckPosition(2), 0);
  EXPECT_EQ(dealer_->DrawQuestion(-1), nullptr);
  EXPECT_EQ(dealer_->DrawQuestion(6), nullptr);
  dealer_->Deal(6);

  // Without a current profile the decks follow seed 0, and nothing is drawn.
  PlayerStore::ReleaseInstance();
  dealer_->DealAll();
  EXPECT_EQ(Deck(0), Expected(0, 0));
  EXPECT_EQ(dealer_->DrawQuestion(0), nullptr);

  // Without a loaded question list every deck is empty.
  PlayerStore::Create("", false)->AddPlayer(new OrbquizVintarPlayer("Bob"));
  resources_.reset();
  dealer_->DealAll();
  for (int32_t category = 0; category < 6; ++category) {
    EXPECT_EQ(dealer_->DrawQuestion(category), nullptr) << category;
  }
}

}  // namespace
