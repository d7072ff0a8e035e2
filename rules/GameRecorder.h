#pragma once
// Keeps the players' statistics up to date while a game controller lives: a started
// game of the mode in every player's profile when a game begins, and a record of every
// answered question in the answering player's statistics. It also lists the records it
// made ("GameBegin", one "Question" per answer, "GameEnd"). Game thread only, inside
// event delivery.

#include <string>

#include "core/object/Ref.h"
#include "core/properties/PropertyVector.h"
#include "core/scene/GameNode.h"
#include "rules/GameListener.h"
#include "rules/PlayerListener.h"

class OrbquizVintarPlayer;

class GameRecorder : public GameNode, public GameListener, public PlayerListener {
  ORBQUIZ_CLASS_RECORD()
 public:
  // Builds the recorder (releasing one made before) and keeps it in the process-wide
  // global with one reference.
  static GameRecorder* Create();
  static GameRecorder* Instance() { return instance_; }
  // Releases the global's reference and clears it.
  static void ReleaseInstance();

  // Listens to the bus from now on, after the listeners registered before; without a
  // bus it hears nothing.
  GameRecorder();
  ~GameRecorder() override;

  void OnGameBegin(GameEvent* event) override;
  void OnGameOver(GameEvent* event) override;
  void OnAnswerResult(PlayerEvent* event) override;

  // The records in the order they were made.
  PropertyVector* GetRecords() const { return records_.get(); }

 private:
  // The profile of that name in the player store; null when there is no store, no such
  // profile or a profile of another kind.
  static OrbquizVintarPlayer* FindProfile(const std::string& name);

  static GameRecorder* instance_;

  Ref<PropertyVector> records_;
};
