#!/usr/bin/env bash
# Plays a whole session (scripts/games/whole-game.txt: the title, two games, the dialogs
# and the release) through the headless host under Valgrind's leak check, on the
# optimised build without sanitizers, and fails on any error or definite leak:
# bash scripts/valgrind-game.sh [shots folder]
# The loading runs about fifty times slower under Valgrind: the script's first settle
# is stretched to ORBQUIZ_SETTLE_MS (90,000 by default).
set -euo pipefail
cd "$(dirname "$0")/.."

if ! command -v valgrind >/dev/null 2>&1; then
  echo "valgrind-game: Valgrind is not installed (Debian package valgrind)" >&2
  exit 2
fi
cmake --preset default >/dev/null
cmake --build --preset default --parallel "${ORBQUIZ_JOBS:-2}" --target orbquiz-host orbquiz_game_library

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
shots="${1:-$work/shots}"
mkdir -p "$shots"
sed "s/^settle 4000$/settle ${ORBQUIZ_SETTLE_MS:-90000}/" scripts/games/whole-game.txt >"$work/script.txt"

# A first start: a data and a settings folder of the run's own, and no sound card.
SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/config" \
  valgrind --quiet --leak-check=full --show-leak-kinds=definite --errors-for-leak-kinds=definite \
  --error-exitcode=99 --num-callers=30 \
  build/release/host/orbquiz-host --headless --script "$work/script.txt" --shots "$shots" \
  build/release/liborbquiz.so
for shot in title turn pause title-again second-game; do
  if [ ! -s "$shots/$shot.png" ]; then
    echo "valgrind-game: the run made no $shot.png" >&2
    exit 1
  fi
done
echo "valgrind-game: no error and no definite leak; the screenshots are in $shots"
