#!/usr/bin/env bash
# Sets up, builds everything (programs, tests, benchmarks) and runs the whole test
# suite through ctest. Fails when any test fails or when no test ran.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
movra_build
cd "$MOVRA_BUILD"
ctest --output-on-failure --no-tests=error -j "$(nproc)" "$@"
