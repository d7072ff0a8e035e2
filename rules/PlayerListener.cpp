#include "rules/PlayerListener.h"

PlayerListener::~PlayerListener() = default;

void PlayerListener::OnTurnStart(PlayerEvent*) {}
void PlayerListener::OnTurnEnd(PlayerEvent*) {}
void PlayerListener::OnRollAgain(PlayerEvent*) {}
void PlayerListener::OnDieThrow(PlayerEvent*) {}
void PlayerListener::OnDestinationChoice(PlayerEvent*) {}
void PlayerListener::OnArrival(PlayerEvent*) {}
void PlayerListener::OnQuestion(PlayerEvent*) {}
void PlayerListener::OnAnswerResult(PlayerEvent*) {}
