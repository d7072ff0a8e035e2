#pragma once
// The one channel through which the rules engine tells the rest of the game what
// happened. Delivery is synchronous: when a post returns, every listener has handled the
// event and the event is gone.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/scene/GameNode.h"
#include "rules/GameListener.h"
#include "rules/PlayerListener.h"

class GameEventBus : public GameNode {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Creates the process-wide bus with one reference held by the global; a bus created
  // before is released.
  static GameEventBus* Create();
  static GameEventBus* Instance() { return instance_; }
  // Releases the global's reference and clears it.
  static void ReleaseInstance();

  GameEventBus() = default;
  ~GameEventBus() override;

  // Appended without a duplicate check: a listener added twice hears every event twice.
  void AddGameListener(GameListener* listener);
  void AddPlayerListener(PlayerListener* listener);
  // Removes the first registration; from then on, the current delivery included, that
  // registration hears nothing more.
  void RemoveGameListener(GameListener* listener);
  void RemovePlayerListener(PlayerListener* listener);

  // Delivers to the listeners registered when the post began, in registration order,
  // then destroys the event. Ids outside 10-18 (31-38) reach no listener.
  void PostGameEvent(std::unique_ptr<GameEvent> event);
  void PostPlayerEvent(std::unique_ptr<PlayerEvent> event);

  int GameListenerCount() const { return gameListeners_.Count(); }
  int PlayerListenerCount() const { return playerListeners_.Count(); }

 private:
  // Registrations, and the copies that deliveries in progress walk. A removal clears the
  // matching entry in those copies, so a listener destroyed during a delivery is never
  // called afterwards.
  template <class Listener>
  class ListenerList {
   public:
    void Add(Listener* listener);
    void Remove(Listener* listener);
    template <class Call>
    void Deliver(Call call);
    int Count() const { return static_cast<int>(live_.size()); }

   private:
    std::vector<Listener*> live_;
    std::vector<std::vector<Listener*>*> inFlight_;
  };

  static GameEventBus* instance_;

  ListenerList<GameListener> gameListeners_;
  ListenerList<PlayerListener> playerListeners_;
};
