#!/usr/bin/env bash
# Installs the dependencies, checks that no include runs up the library graph, builds
# everything under AddressSanitizer and UndefinedBehaviorSanitizer and runs all tests (the
# host program's window tests run it under Xvfb); then builds the os, core, rules,
# platform, portal, game and host test programs under ThreadSanitizer and runs the
# threaded tests with it: the resource tests, the mutex tests and every test whose name contains "Threaded".
# Beside them scripts/valgrind-game.sh makes the optimised build of the host and the game
# and plays a whole game under Valgrind's leak check (a few minutes on one core); its log
# follows the threaded tests' results.
# Then, with clang, it runs every fuzz target for a short time (scripts/fuzz.sh runs them
# longer). Last it checks the layout against .clang-format, so that a layout difference never
# hides a test result.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
python3 scripts/check-includes.py
cmake --preset asan
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

# The leak check runs in a process group of its own, so that a failure here ends it too.
leak_log="$(mktemp)"
setsid --wait bash scripts/valgrind-game.sh >"$leak_log" 2>&1 &
leak_check=$!
trap 'kill -- -"$leak_check" 2>/dev/null || true; rm -f "$leak_log"' EXIT

cmake --preset tsan
cmake --build --preset tsan --parallel "$(nproc)"
ctest --preset tsan --parallel "$(nproc)"

leak_status=0
wait "$leak_check" || leak_status=$?
cat "$leak_log"
if [ "$leak_status" -ne 0 ]; then
  echo "test.sh: the leak check under Valgrind failed (status $leak_status)" >&2
  exit "$leak_status"
fi

if command -v clang++ >/dev/null 2>&1; then
  bash scripts/fuzz.sh "${ORBQUIZ_FUZZ_SECONDS:-25}"
fi

bash scripts/check-format.sh
