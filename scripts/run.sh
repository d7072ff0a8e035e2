#!/usr/bin/env bash
# Installs the dependencies, makes the optimised build and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

echo "Built the engine libraries in build/release."
echo "The game itself is not built yet: there is nothing to run so far."
