/*
 * Ties class names to the creator functions the object factory calls, then gives the game
 * controller callbacks that reach the question dealer and game recorder.
 */
#include "rules/RulesClasses.h"

#include "core/properties/ObjectFactory.h"
#include "rules/GameController.h"
#include "rules/GameRecorder.h"
#include "rules/OrbquizVintarPlayer.h"
#include "rules/OrbquizVintarScoreSolitaire.h"
#include "rules/OrbquizVintarScoreTimeAttack.h"
#include "rules/QuestionDealer.h"
#include "rules/QuestionList.h"

void RegisterRulesClasses() {
  RegisterFactoryClass("OrbquizVintarPlayer", &OrbquizVintarPlayer::Create);
  RegisterFactoryClass("OrbquizVintarScoreTimeAttack", &OrbquizVintarScoreTimeAttack::Create);
  RegisterFactoryClass("OrbquizVintarScoreSolitaire", &OrbquizVintarScoreSolitaire::Create);
  RegisterFactoryClass("QuestionList", &QuestionList::Create);
  InstallGameControllerHooks();
}

void InstallGameControllerHooks() {
  GameControllerHooks hooks;
  // Looks the dealer up at every deal instead of capturing it here, so the hook follows a dealer
  // created, replaced or released later.
  hooks.dealQuestions = [] {
    if (QuestionDealer* dealer = QuestionDealer::Instance()) dealer->DealAll();
  };
  hooks.createRecorder = [] { GameRecorder::Create(); };
  hooks.releaseRecorder = &GameRecorder::ReleaseInstance;
  GameController::SetHooks(hooks);
}
