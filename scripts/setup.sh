#!/usr/bin/env bash
# Installs the Debian packages Movra needs (only those missing; more can be named
# in MOVRA_EXTRA_PACKAGES), then configures and builds into build/. Sourced by
# run.sh, test.sh and bench.sh; extra CMake options can be given in
# MOVRA_CMAKE_OPTIONS (for example -DMOVRA_SANITIZE=ON).
set -euo pipefail

MOVRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
MOVRA_BUILD="${MOVRA_BUILD:-$MOVRA_ROOT/build}"

movra_packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev qt6-translations-l10n qt6-multimedia-dev
    zlib1g-dev libdeflate-dev
    libavcodec-dev libavformat-dev libavutil-dev libswscale-dev libavfilter-dev libswresample-dev
    libgtest-dev libbenchmark-dev clang-format
    librlottie-dev
    fonts-dejavu-core
    xvfb xauth xdotool
    librsvg2-bin
    desktop-file-utils libxml2-utils appstream shared-mime-info groff-base
)

movra_install_packages() {
    local missing=()
    for package in "${movra_packages[@]}" ${MOVRA_EXTRA_PACKAGES:-}; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

movra_build() {
    # shellcheck disable=SC2086
    cmake -S "$MOVRA_ROOT" -B "$MOVRA_BUILD" -G Ninja ${MOVRA_CMAKE_OPTIONS:-}
    cmake --build "$MOVRA_BUILD" "$@"
}

movra_install_packages
