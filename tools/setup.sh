#!/usr/bin/env bash
# Installs the Debian packages the game needs to build and run, when missing.
# As root it installs them; otherwise it prints the one command to run.
#   tools/setup.sh            what ./play needs: the compiler, SDL2 and the fonts
#   tools/setup.sh --test     that and what ./test needs: the test and benchmark
#                             libraries, a virtual X server, fontconfig's tools
#   tools/setup.sh PKG...     those packages instead: what an extra stage needs
#                             beyond the game's own build
# A package manager busy elsewhere (another apt-get, an unattended upgrade) is
# waited for, up to TIDY_APT_WAIT_SEC (default 600), instead of failing.
set -euo pipefail

PACKAGES=(build-essential cmake pkg-config libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
          nlohmann-json3-dev gettext fonts-dejavu-core)
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libegl1 fontconfig)
if [ "${1:-}" = "--test" ]; then
  PACKAGES+=("${TEST_PACKAGES[@]}")
elif [ $# -gt 0 ]; then
  PACKAGES=("$@")
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  wait_lock=(-o "DPkg::Lock::Timeout=${TIDY_APT_WAIT_SEC:-600}")
  apt-get "${wait_lock[@]}" update -qq
  apt-get "${wait_lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
