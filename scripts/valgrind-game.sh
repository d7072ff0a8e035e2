#!/usr/bin/env bash
# Plays a whole game (scripts/games/whole-game.txt: the title, a time-attack game with its
# hints, the pause screen and the menu, five lost lives to the level end, the
# advertisement, the title again and the release) through the headless host under
# Valgrind's leak check, and fails on any memory error, on any definite or indirect leak,
# and when the game did not reach the level end and the title again:
# bash scripts/valgrind-game.sh [shots folder]
# It runs the optimised build without sanitizers, with the game library that seeds the
# game's generator from the host parameter "seed", so that the script's clicks meet the
# same throws and answers each run. The loading runs in real time while game time stands
# still, during the script's settle: ORBQUIZ_SETTLE_MS stretches it (20,000 by default,
# several times what Valgrind's loading takes on a busy machine).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind-game: Valgrind is not installed (Debian package valgrind)" >&2
  exit 2
fi
cmake --preset default >/dev/null
cmake --build --preset default --parallel "${ORBQUIZ_JOBS:-$(nproc)}" \
  --target orbquiz-host orbquiz_seeded_game_plugin

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="${1:-$work/shots}"
mkdir -p "$shots"
sed "s/^settle 4000$/settle ${ORBQUIZ_SETTLE_MS:-20000}/" scripts/games/whole-game.txt >"$work/script.txt"

# A first start: a data and a settings folder of the run's own, and no sound card. No
# suppressions: the game, the host and the system libraries they use here report nothing.
SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  valgrind --quiet --leak-check=full --show-leak-kinds=definite,indirect \
  --errors-for-leak-kinds=definite,indirect --error-exitcode=99 --num-callers=30 \
  build/release/host/orbquiz-host --headless --script "$work/script.txt" --shots "$shots" \
  --param seed=7 build/release/liborbquiz_seeded_game_plugin.so

# A script that lost its way (a click before its button was there) still saves its shots:
# the level end's golden continue button and the title's picture above its band, the same
# as at the start, show that the game went all the way. The distribution's Python has
# Pillow (scripts/install-deps.sh); another python3 earlier on the PATH may not.
/usr/bin/python3 - "$shots" <<'EOF'
import sys
from PIL import Image, ImageChops

shots = sys.argv[1]
def shot(name):
    return Image.open(f"{shots}/{name}.png").convert("RGB")

red, _, blue = shot("levelend").getpixel((250, 331))
if red <= 0xE0 or blue >= 0x80:
    sys.exit("valgrind-game: levelend.png shows no level end")
band = (0, 0, 640, 265)
if ImageChops.difference(shot("title").crop(band), shot("title-again").crop(band)).getbbox():
    sys.exit("valgrind-game: title-again.png shows no title screen")
EOF
echo "valgrind-game: no error and no definite or indirect leak; the screenshots are in $shots"
