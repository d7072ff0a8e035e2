/*
 * Delivers an event by turning its id into a member function of the listener interface and calling
 * that on a snapshot of the registrations. Handlers may add or remove listeners and may post
 * again: each delivery walks its own snapshot, and a removal reaches every snapshot in use. The
 * bus keeps plain pointers and owns no listener, so a listener has to be removed before it is
 * destroyed.
 */
#include "rules/GameEventBus.h"

#include <algorithm>

#include "core/object/KeepAlive.h"
#include "core/object/ProcessWide.h"
#include "core/object/Ref.h"

ORBQUIZ_DEFINE_CLASS_RECORD(GameEventBus, GameNode)

GameEventBus* GameEventBus::instance_ = nullptr;

GameEventBus* GameEventBus::Create() { return CreateProcessWide(instance_); }

void GameEventBus::ReleaseInstance() { ReleaseProcessWide(instance_); }

GameEventBus::~GameEventBus() {
  // A newer bus may already be in the global and must stay there.
  if (instance_ == this) instance_ = nullptr;
}

template <class Listener>
void GameEventBus::ListenerList<Listener>::Add(Listener* listener) {
  // Null is kept out because in a snapshot it marks a registration that was removed.
  if (listener != nullptr) live_.push_back(listener);
}

template <class Listener>
void GameEventBus::ListenerList<Listener>::Remove(Listener* listener) {
  auto found = std::find(live_.begin(), live_.end(), listener);
  if (found == live_.end()) return;
  live_.erase(found);
  // The first entry still set in each copy stands for the registration just removed.
  for (std::vector<Listener*>* copy : inFlight_) {
    auto entry = std::find(copy->begin(), copy->end(), listener);
    if (entry != copy->end()) *entry = nullptr;
  }
}

template <class Listener>
template <class Call>
void GameEventBus::ListenerList<Listener>::Deliver(Call call) {
  // Walking live_ itself would break when a handler adds or removes a listener. One added during
  // this delivery hears only later posts.
  std::vector<Listener*> copy = live_;
  inFlight_.push_back(&copy);
  struct Done {
    std::vector<std::vector<Listener*>*>& inFlight;
    // Runs on every way out, an exception included. Taking the last entry is right because a post
    // made inside a handler finishes before the outer one.
    ~Done() { inFlight.pop_back(); }
  } done{inFlight_};
  for (size_t index = 0; index < copy.size(); ++index) {
    // The entry is read at its turn, since an earlier handler may have cleared it.
    if (Listener* listener = copy[index]) call(listener);
  }
}

void GameEventBus::AddGameListener(GameListener* listener) { gameListeners_.Add(listener); }

void GameEventBus::AddPlayerListener(PlayerListener* listener) { playerListeners_.Add(listener); }

void GameEventBus::RemoveGameListener(GameListener* listener) { gameListeners_.Remove(listener); }

void GameEventBus::RemovePlayerListener(PlayerListener* listener) {
  playerListeners_.Remove(listener);
}

namespace {

// The listener operations by event id; the slot order is not the id order.
using GameHandler = void (GameListener::*)(GameEvent*);
// A pointer to a virtual member still calls the override of the listener's own class.
GameHandler GameHandlerFor(int32_t id) {
  switch (id) {
    case 10:
      return &GameListener::OnGameBegin;
    case 11:
      return &GameListener::OnGameOver;
    case 12:
      return &GameListener::OnRoundStart;
    case 13:
      return &GameListener::OnRoundEnd;
    case 14:
      return &GameListener::OnPause;
    case 15:
      return &GameListener::OnResume;
    case 16:
      return &GameListener::OnBonusRound;
    case 17:
      return &GameListener::OnRefresh;
    case 18:
      return &GameListener::OnPlayersReady;
    default:
      return nullptr;
  }
}

using PlayerHandler = void (PlayerListener::*)(PlayerEvent*);
PlayerHandler PlayerHandlerFor(int32_t id) {
  switch (id) {
    case 31:
      return &PlayerListener::OnTurnStart;
    case 32:
      return &PlayerListener::OnTurnEnd;
    case 33:
      return &PlayerListener::OnRollAgain;
    case 34:
      return &PlayerListener::OnDieThrow;
    case 35:
      return &PlayerListener::OnDestinationChoice;
    case 36:
      return &PlayerListener::OnArrival;
    case 37:
      return &PlayerListener::OnQuestion;
    case 38:
      return &PlayerListener::OnAnswerResult;
    default:
      return nullptr;
  }
}

}  // namespace

void GameEventBus::PostGameEvent(std::unique_ptr<GameEvent> event) {
  if (!event) return;
  GameHandler handler = GameHandlerFor(event->id);
  if (handler == nullptr) return;
  // A handler may release the bus (the game screen closing); it lives to the end.
  const KeepAlive keep(this);
  // Handlers borrow the event; their pointer is no longer valid once the post returns.
  gameListeners_.Deliver([&](GameListener* listener) { (listener->*handler)(event.get()); });
}

void GameEventBus::PostPlayerEvent(std::unique_ptr<PlayerEvent> event) {
  if (!event) return;
  PlayerHandler handler = PlayerHandlerFor(event->id);
  if (handler == nullptr) return;
  const KeepAlive keep(this);
  playerListeners_.Deliver([&](PlayerListener* listener) { (listener->*handler)(event.get()); });
}
