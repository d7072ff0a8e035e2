// The game library itself with two differences for the host's tests: once the game has
// started, its shared generator is seeded from the host parameter "seed" (default 1), so
// that a script sees the same throws and the same answer order each run; and the host
// parameter "rolls" may plan the die's value of each turn in order ("0,0,3": 0 leaves
// the turn's throw to the generator). A planned turn's generator is seeded at every
// frame while the player is to throw, so that the throw is the planned one even where
// draws that follow the real clock (a won wedge's sparkles in a real window) have moved
// the generator on.
//
// Once the die has settled the host hears "thrown <k> <space> <roll>" of turn k (counted
// from 1), the space the player throws from.

#include <cstdint>
#include <string>
#include <vector>

#include "core/crypto/Random.h"
#include "game/OrbquizGame.h"
#include "platform/HostGameExports.h"
#include "rules/GameController.h"
#include "rules/GamePlayer.h"
#include "rules/TurnState.h"
#include "tests/game/plugin/GameTestLibrary.h"

namespace {

class SeededGame final : public OrbquizGame {
 public:
  bool Init(HostInterface* host, HWND hostWindow, const std::string& name, int32_t width,
            int32_t height) override {
    if (!OrbquizGame::Init(host, hostWindow, name, width, height)) return false;
    const std::string seed = GetStringParameter("seed", "1");
    uint32_t value = 0;
    for (char digit : seed) {
      if (digit < '0' || digit > '9') break;
      value = value * 10 + static_cast<uint32_t>(digit - '0');
    }
    if (Random* random = Random::Global()) random->SetSeed(value, 0);
    rolls_ = ParseList(GetStringParameter("rolls", ""));
    return true;
  }

  void Frame() override {
    FollowTurn();
    OrbquizGame::Frame();
  }

 private:
  void FollowTurn() {
    GameController* controller = GameController::Instance();
    GamePlayer* player = controller != nullptr ? controller->GetCurrentPlayer() : nullptr;
    const int32_t state = player != nullptr && player->GetStateMachine() != nullptr
                              ? player->GetStateMachine()->GetState()
                              : -1;
    if (state == PlayerRoll && lastState_ != PlayerRoll) ++turn_;
    if (state == PlayerRolling && lastState_ != PlayerRolling &&
        controller->GetTurnState() != nullptr)
      NotifyHost("input", "thrown " + std::to_string(turn_) + " " +
                              std::to_string(player->GetSpace()) + " " +
                              std::to_string(controller->GetTurnState()->roll));
    lastState_ = state;
    if (state == PlayerRoll && turn_ >= 1 && turn_ <= static_cast<int32_t>(rolls_.size()))
      SeedForRoll(rolls_[static_cast<size_t>(turn_ - 1)]);
  }

  std::vector<int32_t> rolls_;
  int32_t lastState_ = -1;
  int32_t turn_ = 0;
};

HostGame* MakeSeededGame() { return new SeededGame(); }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeSeededGame)
