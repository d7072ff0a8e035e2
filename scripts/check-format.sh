#!/usr/bin/env bash
# Fails when a C++ source differs from what clang-format makes of it under the
# repository's .clang-format, and names each difference. Checks every tracked .h and
# .cpp file (every one outside the build folders when this is no git checkout), or only
# the files given as arguments (paths from the repository root).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -gt 0 ]; then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.h' '*.cpp')
else
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print | sort)
fi

if clang-format --style=file --dry-run --Werror "${files[@]}"; then
  echo "${#files[@]} files follow .clang-format"
else
  echo "some files differ from .clang-format (clang-format -i <file> fixes one)" >&2
  exit 1
fi
