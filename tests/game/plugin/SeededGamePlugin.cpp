// The game library itself with one difference for the headless host's tests: once the
// game has started, its shared generator is seeded from the host parameter "seed"
// (default 1), so that a script sees the same throws and the same answer order each run.

#include <cstdint>
#include <string>

#include "core/crypto/Random.h"
#include "game/OrbquizGame.h"
#include "platform/HostGameExports.h"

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
    return true;
  }
};

HostGame* MakeSeededGame() { return new SeededGame(); }

}  // namespace

ORBQUIZ_DEFINE_HOST_EXPORTS(&MakeSeededGame)
