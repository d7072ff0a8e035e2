#include "rules/GameListener.h"

GameListener::~GameListener() = default;

void GameListener::OnGameBegin(GameEvent*) {}
void GameListener::OnGameOver(GameEvent*) {}
void GameListener::OnRefresh(GameEvent*) {}
void GameListener::OnPlayersReady(GameEvent*) {}
void GameListener::OnRoundStart(GameEvent*) {}
void GameListener::OnRoundEnd(GameEvent*) {}
void GameListener::OnPause(GameEvent*) {}
void GameListener::OnResume(GameEvent*) {}
void GameListener::OnBonusRound(GameEvent*) {}
