#!/usr/bin/env bash
# Fails when a source file differs from what the tree's .clang-format makes of it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' |
    xargs clang-format --dry-run --Werror
echo "Formatting: every file as .clang-format says"
