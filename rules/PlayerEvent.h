#pragma once
// Events about a player's turn, posted by the current game player through the bus.
// Not counted objects: the bus owns each event for the length of one post.

#include <cstdint>
#include <memory>
#include <vector>

class PositionData;
class Question;

class PlayerEvent {
 public:
  // 31 turn starts, 32 turn ends, 33 roll again, 34 die thrown, 35 choose a destination,
  // 36 arrived, 37 question, 38 answer result.
  explicit PlayerEvent(int32_t id) : id(id) {}
  virtual ~PlayerEvent();

  int32_t id;
};

// Up to four payload words and a flag, meaning what the id says. The words are pointer
// sized, since two events carry pointers, and words an event does not use are 0.
class PlayerEventData : public PlayerEvent {
 public:
  explicit PlayerEventData(int32_t id, intptr_t word1 = 0, intptr_t word2 = 0, intptr_t word3 = 0,
                           intptr_t word4 = 0, bool flag = false)
      : PlayerEvent(id), word1(word1), word2(word2), word3(word3), word4(word4), flag(flag) {}
  ~PlayerEventData() override;

  // 31 and 32: the current player's index in the player list.
  static std::unique_ptr<PlayerEventData> TurnStart(int32_t playerIndex);
  static std::unique_ptr<PlayerEventData> TurnEnd(int32_t playerIndex);
  // 36: the space left and the space reached.
  static std::unique_ptr<PlayerEventData> Arrival(PositionData* previous, PositionData* current);
  // 38: kind is 0 right, 1 wrong, 2 time-out; the score is 0 unless right.
  static std::unique_ptr<PlayerEventData> AnswerResult(Question* question, int32_t timePassed,
                                                       int32_t score, int32_t kind, bool wedgeWon);

  int32_t PlayerIndex() const { return static_cast<int32_t>(word1); }
  PositionData* PreviousSpace() const { return reinterpret_cast<PositionData*>(word1); }
  PositionData* CurrentSpace() const { return reinterpret_cast<PositionData*>(word2); }
  Question* AnsweredQuestion() const { return reinterpret_cast<Question*>(word1); }
  int32_t TimePassed() const { return static_cast<int32_t>(word2); }
  int32_t Score() const { return static_cast<int32_t>(word3); }
  int32_t ResultKind() const { return static_cast<int32_t>(word4); }
  bool WedgeWon() const { return flag; }

  intptr_t word1;
  intptr_t word2;
  intptr_t word3;
  intptr_t word4;
  bool flag;
};

// Choosing a destination (35): the roll, the player's space and the spaces it reaches.
class PlayerEventTargets : public PlayerEvent {
 public:
  PlayerEventTargets(int32_t id, int32_t roll, PositionData* currentSpace,
                     std::vector<int32_t> targets)
      : PlayerEvent(id), roll(roll), currentSpace(currentSpace), targets(std::move(targets)) {}
  ~PlayerEventTargets() override;

  int32_t roll;
  PositionData* currentSpace;
  std::vector<int32_t> targets;
};
