#!/usr/bin/env bash
# Installs what the browser build needs on a Debian 12 machine, when missing:
# the emscripten toolchain, Debian's chromium for the browser tests, and the
# source-package tooling (with deb-src lines for the suites already in use)
# that the dependency build fetches SDL2 and friends with. Idempotent.
set -euo pipefail

PACKAGES=(emscripten chromium dpkg-dev xz-utils nlohmann-json3-dev optipng zopfli webp python3-fonttools rsync nodejs npm)

SRC_LIST=/etc/apt/sources.list.d/tidy-web-src.sources
need_update=0
if [ ! -f "$SRC_LIST" ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The browser build needs Debian's source packages. Run as root: $0" >&2
    exit 1
  fi
  # The same archives and suites as the binary packages, as source.
  {
    for f in /etc/apt/sources.list.d/debian.sources; do
      [ -f "$f" ] && sed -n 's/^Types: deb$/Types: deb-src/p; /^URIs:/p; /^Suites:/p; /^Components:/p; /^Signed-By:/p; /^$/p' "$f"
    done
    if [ -f /etc/apt/sources.list ]; then
      grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' > /etc/apt/sources.list.d/tidy-web-src.list || true
      [ -s /etc/apt/sources.list.d/tidy-web-src.list ] || rm -f /etc/apt/sources.list.d/tidy-web-src.list
    fi
  } > "$SRC_LIST"
  need_update=1
fi

# A source list without its index (a machine whose lists were cleaned).
[ "$need_update" -eq 0 ] && [ -z "$(apt-cache showsrc libsdl2 2>/dev/null | head -1)" ] && need_update=1

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# node/npm may come from elsewhere (a newer Node.js); only the commands matter.
if command -v node >/dev/null && command -v npm >/dev/null; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
  read -r -a missing <<<"${missing[*]}"
fi
if [ ${#missing[@]} -eq 0 ] && [ "$need_update" -eq 0 ]; then exit 0; fi

if [ "$(id -u)" -ne 0 ]; then
  [ ${#missing[@]} -eq 0 ] && { echo "Run as root once: $0 (refreshes the source package lists)"; exit 1; }
  echo "Missing packages. Run:"
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get -o DPkg::Lock::Timeout=600 update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi
