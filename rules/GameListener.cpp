/*
 * Supplies handlers that do nothing, except that OnGameBegin, OnPause and OnResume pass the event
 * on to their second name. An override of one of these three cuts off the second name unless it
 * forwards the event itself.
 */
#include "rules/GameListener.h"

GameListener::~GameListener() = default;

void GameListener::OnGameBegin(GameEvent* event) { OnGameBegins(event); }
void GameListener::OnGameOver(GameEvent*) {}
void GameListener::OnRefresh(GameEvent*) {}
void GameListener::OnPlayersReady(GameEvent*) {}
void GameListener::OnRoundStart(GameEvent*) {}
void GameListener::OnRoundEnd(GameEvent*) {}
void GameListener::OnPause(GameEvent* event) { OnGamePaused(event); }
void GameListener::OnResume(GameEvent* event) { OnGameResumed(event); }
void GameListener::OnBonusRound(GameEvent*) {}
void GameListener::OnGameBegins(GameEvent*) {}
void GameListener::OnGamePaused(GameEvent*) {}
void GameListener::OnGameResumed(GameEvent*) {}
