/*
 * Packs a turn's facts into the general-purpose words of a PlayerEventData, in the order the
 * accessors of that class read them back. Each builder hands the new event to its caller as sole
 * owner.
 */
#include "rules/PlayerEvent.h"

PlayerEvent::~PlayerEvent() = default;
PlayerEventData::~PlayerEventData() = default;
PlayerEventTargets::~PlayerEventTargets() = default;

std::unique_ptr<PlayerEventData> PlayerEventData::TurnStart(int32_t playerIndex) {
  return std::make_unique<PlayerEventData>(31, playerIndex);
}

std::unique_ptr<PlayerEventData> PlayerEventData::TurnEnd(int32_t playerIndex) {
  return std::make_unique<PlayerEventData>(32, playerIndex);
}

std::unique_ptr<PlayerEventData> PlayerEventData::Arrival(PositionData* previous,
                                                          PositionData* current) {
  // The words keep bare addresses, and the event takes no reference, so both spaces must outlive
  // it. Word 1 also serves as player index or question under other ids, so check the id first.
  return std::make_unique<PlayerEventData>(36, reinterpret_cast<intptr_t>(previous),
                                           reinterpret_cast<intptr_t>(current));
}

std::unique_ptr<PlayerEventData> PlayerEventData::AnswerResult(Question* question,
                                                               int32_t timePassed, int32_t score,
                                                               int32_t kind, bool wedgeWon) {
  return std::make_unique<PlayerEventData>(38, reinterpret_cast<intptr_t>(question), timePassed,
                                           score, kind, wedgeWon);
}
