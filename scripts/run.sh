#!/usr/bin/env bash
# Installs the dependencies, makes the optimised build and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --parallel "$(nproc)"

echo "Built the engine libraries and the host program in build/release."
echo "The game library itself is not built yet; build/release/host/orbquiz-host --help"
echo "says how the host runs one."
