#!/usr/bin/env bash
# Installs the dependencies, builds everything under AddressSanitizer and
# UndefinedBehaviorSanitizer and runs all tests; then builds the os and core test
# programs under ThreadSanitizer and runs the threaded tests with it: the resource
# tests, the mutex tests and every test whose name contains "Threaded". Last, with
# clang, it runs every fuzz target for a short time (scripts/fuzz.sh runs them longer).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
python3 scripts/check-includes.py
cmake --preset asan
cmake --build --preset asan --parallel "$(nproc)"
ctest --preset asan --parallel "$(nproc)"

cmake --preset tsan
cmake --build --preset tsan --parallel "$(nproc)"
ctest --preset tsan --parallel "$(nproc)"

if command -v clang++ >/dev/null 2>&1; then
  bash scripts/fuzz.sh "${ORBQUIZ_FUZZ_SECONDS:-25}"
fi
