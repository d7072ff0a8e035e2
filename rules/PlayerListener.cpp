/*
 * Gives every handler an empty default, so a listener overrides just the events it needs.
 */
#include "rules/PlayerListener.h"

PlayerListener::~PlayerListener() = default;

void PlayerListener::OnTurnStart(PlayerEvent*) {}
void PlayerListener::OnTurnEnd(PlayerEvent*) {}
void PlayerListener::OnRollAgain(PlayerEvent*) {}
// Overriding this one stops the forwarding, so OnDieThrown then runs only if the override calls
// it.
void PlayerListener::OnDieThrow(PlayerEvent* event) { OnDieThrown(event); }
void PlayerListener::OnDestinationChoice(PlayerEvent* event) { OnChooseDestination(event); }
void PlayerListener::OnArrival(PlayerEvent*) {}
void PlayerListener::OnQuestion(PlayerEvent*) {}
void PlayerListener::OnAnswerResult(PlayerEvent*) {}
void PlayerListener::OnDieThrown(PlayerEvent*) {}
void PlayerListener::OnChooseDestination(PlayerEvent*) {}
