#!/usr/bin/env bash
# Installs what the benchmarks need, builds, and runs one benchmark program with
# the arguments given: scripts/bench.sh bench_export --benchmark_filter=Mpeg4
set -euo pipefail
MOVRA_EXTRA_PACKAGES="ffmpeg"
# shellcheck source=setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
movra_build
program="$1"
shift
"$MOVRA_BUILD/bench/$program" "$@"
