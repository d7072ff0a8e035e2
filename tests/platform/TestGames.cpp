#include "tests/platform/TestGames.h"

TestGameOptions TestGame::options;
std::atomic<int> TestGame::alive{0};
