#!/usr/bin/env bash
# Kills the game (SIGKILL) at random moments while it saves its profiles and settings,
# the given number of times (2000 by default), and fails unless every kill left 0 lost,
# 0 torn and 0 files behind: bash scripts/kill-during-save.sh [kills]
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "${ORBQUIZ_JOBS:-$(nproc)}" --target core_tests
ORBQUIZ_KILL_ROUNDS="${1:-2000}" build/asan/tests/core_tests \
  --gtest_filter=KillDuringSaveTest.NothingIsLostTornOrLeftBehind
