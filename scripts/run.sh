#!/usr/bin/env bash
# Installs the dependencies, makes the optimised build and runs the game: in a window
# when there is a display, otherwise headless, playing the demo game of
# scripts/demo-game.txt and keeping a screenshot of each of its screens.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

host=build/release/host/orbquiz-host
game=build/release/liborbquiz.so
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "Running the game in a window; close it to end."
  exec "$host" "$game"
fi

# The demo plays as a new player, with a profile and settings of its own that each run
# starts afresh, so that it never touches the player's own and its hints come up as the
# script expects.
demo=build/release/demo
shots="$demo/screenshots"
rm -rf "$demo"
mkdir -p "$shots"
echo "No display: playing the demo game headless."
SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" XDG_DATA_HOME="$PWD/$demo/data" \
  XDG_CONFIG_HOME="$PWD/$demo/config" \
  "$host" --headless --script scripts/demo-game.txt --shots "$shots" "$game"
echo "Screenshots of the demo game, one a screen, in order:"
for shot in "$shots"/*.png; do echo "  $(cd "$(dirname "$shot")" && pwd)/$(basename "$shot")"; done
