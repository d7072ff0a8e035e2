/*
 * Turns events from the bus into property records, kept in one list in the order the events
 * arrive. The start of a game and each answer also reach the statistics of the profile whose name
 * equals the player's, looked up afresh in the player store each time. Rules, round and current
 * player are read from the controller during delivery, so an answer is credited to whoever is the
 * current player at that moment.
 */
#include "rules/GameRecorder.h"

#include "core/object/ProcessWide.h"
#include "core/profiles/PlayerStore.h"
#include "core/properties/PropertyNode.h"
#include "core/properties/PropertyValue.h"
#include "rules/GameController.h"
#include "rules/GameEventBus.h"
#include "rules/GamePlayer.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/PlayerStatistics.h"
#include "rules/Question.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameRecorder, GameNode)

GameRecorder* GameRecorder::instance_ = nullptr;

namespace {

void AddInteger(PropertyNode* record, const char* name, int32_t value) {
  record->Add(new PropertyValue(name, value));
}

void AddFlag(PropertyNode* record, const char* name, bool value) {
  record->Add(new PropertyValue(name, std::string_view(value ? "true" : "false"), Typing::Typed));
}

// Also rejects the -1 of rules whose mode was never set.
bool IsGameMode(int32_t mode) { return mode >= 0 && mode < PlayerStatistics::kGameModeCount; }

}  // namespace

GameRecorder* GameRecorder::Create() { return CreateProcessWide(instance_); }

void GameRecorder::ReleaseInstance() { ReleaseProcessWide(instance_); }

GameRecorder::GameRecorder() : records_(new PropertyVector("")) {
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->AddPlayerListener(this);
    bus->AddGameListener(this);
  }
}

GameRecorder::~GameRecorder() {
  // The global may already be cleared or name another recorder, so it is reset only when it still
  // points here.
  if (instance_ == this) instance_ = nullptr;
  if (GameEventBus* bus = GameEventBus::Instance()) {
    bus->RemovePlayerListener(this);
    bus->RemoveGameListener(this);
  }
}

OrbquizVintarPlayer* GameRecorder::FindProfile(const std::string& name) {
  PlayerStore* store = PlayerStore::Get();
  return store != nullptr ? ObjectCast<OrbquizVintarPlayer>(store->FindPlayer(name)) : nullptr;
}

void GameRecorder::OnGameBegin(GameEvent*) {
  GameController* controller = GameController::Instance();
  GameRules* rules = controller != nullptr ? controller->GetRules() : nullptr;
  if (rules == nullptr) return;
  Ref<PropertyNode> record(new PropertyNode("", "GameBegin"));
  AddInteger(record.get(), "np", controller->GetPlayerCount());
  AddInteger(record.get(), "gm", rules->mode);
  AddInteger(record.get(), "df", rules->difficulty);
  AddInteger(record.get(), "nwn", rules->wedgesNeeded);
  AddFlag(record.get(), "woa", rules->wedgeOnAnyQuestion);
  AddFlag(record.get(), "ehr", rules->exactHubRollRequired);
  // Added before the mode check, so a game of an unknown mode is still listed although no profile
  // counts it.
  records_->Add(record.get());
  // Statistics count games only of the three modes there are.
  if (!IsGameMode(rules->mode)) return;
  for (const Ref<GamePlayer>& player : controller->GetPlayers()->Players()) {
    // A player without a profile of its name has no statistics to count in.
    if (OrbquizVintarPlayer* profile = FindProfile(player->GetName())) {
      profile->GetStatistics()->CountGameStarted(rules->mode);
    }
  }
}

void GameRecorder::OnGameOver(GameEvent*) { records_->Add(new PropertyNode("", "GameEnd")); }

void GameRecorder::OnAnswerResult(PlayerEvent* event) {
  auto* answer = dynamic_cast<PlayerEventData*>(event);
  GameController* controller = GameController::Instance();
  GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
  // An event of another type, or one that arrives without a current player, leaves neither a
  // record nor a statistic.
  if (answer == nullptr || player == nullptr) return;
  const Question* question = answer->AnsweredQuestion();
  Ref<PropertyNode> record(new PropertyNode("", "Question"));
  AddInteger(record.get(), "rnd", controller->GetTurnState()->round);
  // "pid" holds the number of the space the player stands on, not an identifier of the player.
  AddInteger(record.get(), "pid", player->GetSpace());
  // Question number and category are both -1 when the event carries no question.
  AddInteger(record.get(), "qid", question != nullptr ? question->GetNumber() : -1);
  AddInteger(record.get(), "cid", question != nullptr ? question->GetCategory() : -1);
  AddInteger(record.get(), "qrs", answer->ResultKind());
  AddInteger(record.get(), "qt", answer->TimePassed());
  AddFlag(record.get(), "wwd", answer->WedgeWon());
  records_->Add(record.get());
  if (OrbquizVintarPlayer* profile = FindProfile(player->GetName())) {
    // The statistics receive the same record object that was handed to the list, so its values
    // must all be set before this point.
    profile->GetStatistics()->RecordQuestion(record.get());
  }
}
