/*
 * Posts events on a GameEventBus and compares the order in which listeners hear them with the
 * order expected. The Recorder listeners of a test write to one shared log, so the log shows the
 * sequence across listeners as well as the calls. A hook runs inside each handler and lets a test
 * change the bus in the middle of a delivery: remove, destroy or add listeners, post again, or
 * release the bus itself. The last tests look at the payload words of player events, first
 * directly and then as a listener receives them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "rules/GameEventBus.h"

namespace {

using EventLog = std::vector<std::string>;

// Notes every handler call as "<name> <operation>" and then runs its hook.
class Recorder : public GameListener, public PlayerListener {
 public:
  Recorder(std::string name, EventLog* log) : name_(std::move(name)), log_(log) {}

  void OnGameBegin(GameEvent*) override { Note("GameBegin"); }
  void OnGameOver(GameEvent*) override { Note("GameOver"); }
  void OnRefresh(GameEvent*) override { Note("Refresh"); }
  void OnPlayersReady(GameEvent*) override { Note("PlayersReady"); }
  void OnRoundStart(GameEvent*) override { Note("RoundStart"); }
  void OnRoundEnd(GameEvent*) override { Note("RoundEnd"); }
  void OnPause(GameEvent*) override { Note("Pause"); }
  void OnResume(GameEvent*) override { Note("Resume"); }
  void OnBonusRound(GameEvent*) override { Note("BonusRound"); }

  void OnTurnStart(PlayerEvent*) override { Note("TurnStart"); }
  void OnTurnEnd(PlayerEvent*) override { Note("TurnEnd"); }
  void OnRollAgain(PlayerEvent*) override { Note("RollAgain"); }
  void OnDieThrow(PlayerEvent*) override { Note("DieThrow"); }
  void OnDestinationChoice(PlayerEvent*) override { Note("DestinationChoice"); }
  void OnArrival(PlayerEvent*) override { Note("Arrival"); }
  void OnQuestion(PlayerEvent*) override { Note("Question"); }
  void OnAnswerResult(PlayerEvent* event) override {
    Note("AnswerResult");
    // The cast holds because the player events posted in these tests are PlayerEventData objects.
    if (onAnswer) onAnswer(static_cast<PlayerEventData*>(event));
  }

  std::function<void()> hook;
  std::function<void(PlayerEventData*)> onAnswer;

 private:
  // Writes the entry before running the hook. A nested post made by the hook therefore appears
  // after the event that caused it.
  void Note(const char* operation) {
    log_->push_back(name_ + " " + operation);
    if (hook) hook();
  }

  std::string name_;
  EventLog* log_;
};

// Unregisters itself when destroyed, as every listener of the game does.
class SelfRemoving : public Recorder {
 public:
  SelfRemoving(std::string name, EventLog* log, GameEventBus* bus)
      : Recorder(std::move(name), log), bus_(bus) {
    // Registration is part of construction, so the order in which the objects are made is their
    // place in the delivery.
    bus_->AddGameListener(this);
  }
  // Uses the bus, which must still exist when the listener is destroyed.
  ~SelfRemoving() override { bus_->RemoveGameListener(this); }

 private:
  GameEventBus* bus_;
};

// Overrides the handlers under the names the game's screens use.
class ScreenNames : public GameListener, public PlayerListener {
 public:
  // Five handlers have other names here than in Recorder: OnGameBegins, OnGamePaused,
  // OnGameResumed, OnDieThrown and OnChooseDestination. Their events must arrive under either
  // name, whichever one a listener overrides.
  void OnGameBegins(GameEvent*) override { Note("GameBegins"); }
  void OnGameOver(GameEvent*) override { Note("GameOver"); }
  void OnRefresh(GameEvent*) override { Note("Refresh"); }
  void OnPlayersReady(GameEvent*) override { Note("PlayersReady"); }
  void OnRoundStart(GameEvent*) override { Note("RoundStart"); }
  void OnRoundEnd(GameEvent*) override { Note("RoundEnd"); }
  void OnGamePaused(GameEvent*) override { Note("GamePaused"); }
  void OnGameResumed(GameEvent*) override { Note("GameResumed"); }
  void OnBonusRound(GameEvent*) override { Note("BonusRound"); }

  void OnTurnStart(PlayerEvent*) override { Note("TurnStart"); }
  void OnTurnEnd(PlayerEvent*) override { Note("TurnEnd"); }
  void OnRollAgain(PlayerEvent*) override { Note("RollAgain"); }
  void OnDieThrown(PlayerEvent*) override { Note("DieThrown"); }
  void OnChooseDestination(PlayerEvent*) override { Note("ChooseDestination"); }
  void OnArrival(PlayerEvent*) override { Note("Arrival"); }
  void OnQuestion(PlayerEvent*) override { Note("Question"); }
  void OnAnswerResult(PlayerEvent*) override { Note("AnswerResult"); }

  EventLog log;

 private:
  void Note(const char* operation) { log.push_back(operation); }
};

// Counts its own destruction in a variable of the test, since the event itself is gone by the time
// of the check. It is owned through a pointer to GameEvent, so the count also depends on the
// virtual destructor.
class CountedEvent : public GameEvent {
 public:
  CountedEvent(int32_t id, int* destroyed) : GameEvent(id), destroyed_(destroyed) {}
  ~CountedEvent() override { ++*destroyed_; }

 private:
  int* destroyed_;
};

class GameEventBusTest : public ::testing::Test {
 protected:
  void SetUp() override { bus = GameEventBus::Create(); }
  // Also runs after a test that has already released the bus, so releasing must work with none
  // there.
  void TearDown() override { GameEventBus::ReleaseInstance(); }
  void Post(int32_t id) { bus->PostGameEvent(std::make_unique<GameEvent>(id)); }

  EventLog log;
  GameEventBus* bus = nullptr;
};

}  // namespace

TEST_F(GameEventBusTest, EventsReachTheOperationOfTheirId) {
  Recorder listener("L", &log);
  bus->AddGameListener(&listener);
  bus->AddPlayerListener(&listener);
  // The ids 9, 19 and -1 lie just outside the range or far from it. A null name means that no
  // handler may be called.
  const std::pair<int32_t, const char*> gameEvents[] = {
      {9, nullptr},     {10, "GameBegin"},    {11, "GameOver"}, {12, "RoundStart"},
      {13, "RoundEnd"}, {14, "Pause"},        {15, "Resume"},   {16, "BonusRound"},
      {17, "Refresh"},  {18, "PlayersReady"}, {19, nullptr},    {-1, nullptr},
  };
  for (const auto& [id, operation] : gameEvents) {
    log.clear();
    Post(id);
    EXPECT_EQ(log, operation ? EventLog{std::string("L ") + operation} : EventLog{}) << id;
  }
  // The listener is in both lists, and 10 is a valid game event. Posted as a player event it must
  // still reach nobody, so the two kinds of ids are kept apart.
  const std::pair<int32_t, const char*> playerEvents[] = {
      {30, nullptr},     {31, "TurnStart"}, {32, "TurnEnd"},
      {33, "RollAgain"}, {34, "DieThrow"},  {35, "DestinationChoice"},
      {36, "Arrival"},   {37, "Question"},  {38, "AnswerResult"},
      {39, nullptr},     {10, nullptr},
  };
  for (const auto& [id, operation] : playerEvents) {
    log.clear();
    bus->PostPlayerEvent(std::make_unique<PlayerEventData>(id));
    EXPECT_EQ(log, operation ? EventLog{std::string("L ") + operation} : EventLog{}) << id;
  }
}

TEST_F(GameEventBusTest, TheScreensNamesOfTheHandlersHearTheSameEvents) {
  ScreenNames listener;
  bus->AddGameListener(&listener);
  bus->AddPlayerListener(&listener);
  // Goes through the ids in rising order, so the expected list below is also in the order of the
  // ids.
  for (int32_t id = 10; id <= 18; ++id) Post(id);
  for (int32_t id = 31; id <= 38; ++id) {
    bus->PostPlayerEvent(std::make_unique<PlayerEventData>(id));
  }
  EXPECT_EQ(
      listener.log,
      (EventLog{"GameBegins", "GameOver", "RoundStart", "RoundEnd", "GamePaused", "GameResumed",
                "BonusRound", "Refresh", "PlayersReady", "TurnStart", "TurnEnd", "RollAgain",
                "DieThrown", "ChooseDestination", "Arrival", "Question", "AnswerResult"}));
}

// The bus takes ownership with the post and must destroy the event on each path: with no listener,
// after a delivery, and for an id without a handler. That makes three.
TEST_F(GameEventBusTest, EveryPostedEventIsDestroyed) {
  int destroyed = 0;
  bus->PostGameEvent(std::make_unique<CountedEvent>(10, &destroyed));  // nobody listens
  Recorder listener("L", &log);
  bus->AddGameListener(&listener);
  bus->PostGameEvent(std::make_unique<CountedEvent>(10, &destroyed));
  bus->PostGameEvent(std::make_unique<CountedEvent>(42, &destroyed));  // no such event
  EXPECT_EQ(destroyed, 3);
}

TEST_F(GameEventBusTest, ListenerAddedTwiceHearsTwiceUntilRemovedOnce) {
  Recorder listener("L", &log);
  bus->AddGameListener(&listener);
  // The list keeps duplicates, and each removal takes out one entry. Code that registers twice
  // must therefore also remove twice.
  bus->AddGameListener(&listener);
  Post(10);
  EXPECT_EQ(log, (EventLog{"L GameBegin", "L GameBegin"}));
  log.clear();
  bus->RemoveGameListener(&listener);
  Post(10);
  EXPECT_EQ(log, (EventLog{"L GameBegin"}));
  EXPECT_EQ(bus->GameListenerCount(), 1);
  bus->RemoveGameListener(&listener);
  bus->RemoveGameListener(&listener);  // absent: nothing happens
  EXPECT_EQ(bus->GameListenerCount(), 0);
}

// B must still hear the first event. If the removal of A simply moved the list up during the walk,
// B would slide into A's place and be skipped.
TEST_F(GameEventBusTest, ListenerRemovingItselfHearsTheCurrentEventOnly) {
  Recorder a("A", &log);
  Recorder b("B", &log);
  bus->AddGameListener(&a);
  bus->AddGameListener(&b);
  a.hook = [&] { bus->RemoveGameListener(&a); };
  Post(10);
  Post(11);
  EXPECT_EQ(log, (EventLog{"A GameBegin", "B GameBegin", "B GameOver"}));
}

// The bus keeps plain pointers, so calling B or C after their destruction would use freed memory.
// The order is A, B, C, D, which puts two dead entries in a row between the current listener and
// the next live one.
TEST_F(GameEventBusTest, ListenerDestroyedDuringADeliveryIsNotCalled) {
  Recorder a("A", &log);
  bus->AddGameListener(&a);
  // Created after A was added and before D, so that both stand between them.
  auto b = std::make_unique<SelfRemoving>("B", &log, bus);
  auto c = std::make_unique<SelfRemoving>("C", &log, bus);
  Recorder d("D", &log);
  bus->AddGameListener(&d);
  // The first listener destroys the next two, which remove themselves as they go.
  a.hook = [&] {
    b.reset();
    c.reset();
  };
  Post(10);
  EXPECT_EQ(log, (EventLog{"A GameBegin", "D GameBegin"}));
  // A and D are left; the entries of B and C are really gone and not just skipped.
  EXPECT_EQ(bus->GameListenerCount(), 2);
}

TEST_F(GameEventBusTest, ListenerAddedDuringADeliveryHearsFromTheNextEvent) {
  Recorder a("A", &log);
  Recorder late("Late", &log);
  bus->AddGameListener(&a);
  bool added = false;
  a.hook = [&] {
    // The flag keeps the second event from adding the listener again. Late misses GameBegin,
    // because a delivery goes only to those who were registered when it began.
    if (!added) bus->AddGameListener(&late);
    added = true;
  };
  Post(10);
  Post(11);
  EXPECT_EQ(log, (EventLog{"A GameBegin", "A GameOver", "Late GameOver"}));
}

TEST_F(GameEventBusTest, NestedEventIsDeliveredCompletelyFirst) {
  Recorder a("A", &log);
  Recorder b("B", &log);
  bus->AddGameListener(&a);
  bus->AddGameListener(&b);
  bool nested = false;
  a.hook = [&] {
    // The hook also runs when A hears the nested pause. Without this guard it would post for ever.
    if (nested) return;
    nested = true;
    Post(14);
  };
  Post(10);
  // B hears the pause before the event that led to it. A listener can therefore not count on
  // hearing events in the order in which they were posted.
  EXPECT_EQ(log, (EventLog{"A GameBegin", "A Pause", "B Pause", "B GameBegin"}));
}

// The removal happens two levels deep. B hears the pause and removes itself; back in the outer
// delivery, GameBegin is still due for B and must be dropped.
TEST_F(GameEventBusTest, ListenerRemovedInsideANestedDeliveryMissesTheOuterOneToo) {
  Recorder a("A", &log);
  Recorder b("B", &log);
  bus->AddGameListener(&a);
  bus->AddGameListener(&b);
  bool nested = false;
  a.hook = [&] {
    if (nested) return;
    nested = true;
    // Set only now, so that B removes itself on the pause.
    b.hook = [&] { bus->RemoveGameListener(&b); };
    Post(14);
  };
  Post(10);
  EXPECT_EQ(log, (EventLog{"A GameBegin", "A Pause", "B Pause"}));
}

// The handler gives up the instance while the bus is still walking its list. The post must keep
// the bus alive to the end, so B is served too.
TEST_F(GameEventBusTest, BusReleasedByAHandlerLivesToTheEndOfThePost) {
  Recorder a("A", &log);
  Recorder b("B", &log);
  bus->AddGameListener(&a);
  bus->AddGameListener(&b);
  a.hook = [] { GameEventBus::ReleaseInstance(); };
  Post(10);
  EXPECT_EQ(log, (EventLog{"A GameBegin", "B GameBegin"}));
  // The member pointer may be dangling by now, so the test asks only for the instance.
  EXPECT_EQ(GameEventBus::Instance(), nullptr);
}

TEST_F(GameEventBusTest, CreatingAgainReplacesTheBus) {
  GameEventBus* second = GameEventBus::Create();
  EXPECT_EQ(GameEventBus::Instance(), second);
  // One reference means that just the instance holder keeps the new bus; TearDown then releases
  // this second one.
  EXPECT_EQ(second->RefCount(), 1);
}

TEST(PlayerEventData, PayloadsKeepFullPointersAndZeroUnusedWords) {
  // These addresses have bits set above the lower 32 and are only compared, never followed. A
  // 32-bit word would cut the first one down to 0x5678A0B0.
  auto* previous = reinterpret_cast<PositionData*>(static_cast<uintptr_t>(0x7FFF12345678A0B0ull));
  auto* current = reinterpret_cast<PositionData*>(static_cast<uintptr_t>(0x7FFE87654321C0D0ull));
  auto* question = reinterpret_cast<Question*>(static_cast<uintptr_t>(0x7FFD00000000F0E0ull));
  // A payload word has to be wide enough to carry a pointer.
  static_assert(sizeof(intptr_t) >= sizeof(void*));

  std::unique_ptr<PlayerEventData> arrival = PlayerEventData::Arrival(previous, current);
  EXPECT_EQ(arrival->id, 36);
  EXPECT_EQ(arrival->PreviousSpace(), previous);
  EXPECT_EQ(arrival->CurrentSpace(), current);
  // An arrival fills two words with its spaces. The others must read as 0 and not hold leftovers.
  EXPECT_EQ(arrival->word3, 0);
  EXPECT_EQ(arrival->word4, 0);
  EXPECT_FALSE(arrival->flag);

  // The arguments after the question are the time passed, the score, the kind of result and
  // whether a wedge was won. The different values 4200, 0 and 1 would reveal words that had been
  // swapped.
  std::unique_ptr<PlayerEventData> wrong =
      PlayerEventData::AnswerResult(question, 4200, 0, 1, false);
  EXPECT_EQ(wrong->id, 38);
  EXPECT_EQ(wrong->AnsweredQuestion(), question);
  EXPECT_EQ(wrong->TimePassed(), 4200);
  EXPECT_EQ(wrong->Score(), 0);
  EXPECT_EQ(wrong->ResultKind(), 1);
  EXPECT_FALSE(wrong->WedgeWon());

  // The player index goes into the first word, and the second stays 0.
  std::unique_ptr<PlayerEventData> turn = PlayerEventData::TurnStart(2);
  EXPECT_EQ(turn->id, 31);
  EXPECT_EQ(turn->PlayerIndex(), 2);
  EXPECT_EQ(turn->word2, 0);
  EXPECT_EQ(PlayerEventData::TurnEnd(3)->id, 32);
}

TEST(PlayerEventData, ReachesTheListenerIntact) {
  GameEventBus* bus = GameEventBus::Create();
  EventLog log;
  Recorder listener("L", &log);
  bus->AddPlayerListener(&listener);
  auto* question = reinterpret_cast<Question*>(static_cast<uintptr_t>(0x7FFD00000000F0E0ull));
  Question* heard = nullptr;
  // The starting values differ from what is posted, so a handler that was not called cannot pass
  // the checks.
  int32_t score = -1;
  bool wedge = false;
  // Copies the values out during the call, because the event is destroyed when the post ends.
  listener.onAnswer = [&](PlayerEventData* event) {
    heard = event->AnsweredQuestion();
    score = event->Score();
    wedge = event->WedgeWon();
  };
  bus->PostPlayerEvent(PlayerEventData::AnswerResult(question, 900, 350, 0, true));
  EXPECT_EQ(heard, question);
  EXPECT_EQ(score, 350);
  EXPECT_TRUE(wedge);
  GameEventBus::ReleaseInstance();
}
