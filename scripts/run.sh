#!/usr/bin/env bash
# Sets up, builds and starts the Movra editor; arguments go to movra.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
movra_build --target movra
exec "$MOVRA_BUILD/src/app/movra/movra" "$@"
