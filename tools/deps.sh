#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Stenwald need.
# As root it installs what is missing with apt-get; otherwise it prints the one
# apt-get line to run and stops with status 1. With --fuzz: also what tools/fuzz needs.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  qt6-positioning-dev libqt6positioning6-plugins qt6-connectivity-dev
  nlohmann-json3-dev fonts-roboto-unhinted
  libgtest-dev libgmock-dev libcpp-httplib-dev libbenchmark-dev
  xvfb xauth libxtst6 x11-utils
  python3-pil python3-numpy
  locales
  emscripten node-acorn chromium
  python3-fonttools python3-brotli
  nginx wrk openssl ca-certificates
)
# The libFuzzer build (tools/fuzz) also needs clang and its runtime libraries.
if [ "${1:-}" = "--fuzz" ]; then
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Missing Debian packages. Run this once, then run the command again:"
    echo "  sudo apt-get install ${missing[*]}"
    exit 1
  fi
fi

# The tests also run number parsing and formatting under a Polish locale (a decimal comma):
# pl_PL.UTF-8 must be generated.
if ! locale -a 2>/dev/null | grep -qix 'pl_PL\.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Generating the locale pl_PL.UTF-8"
    localedef -i pl_PL -c -f UTF-8 -A /usr/share/locale/locale.alias pl_PL.UTF-8
  else
    echo "The locale pl_PL.UTF-8 is missing. Run this once, then run the command again:"
    echo "  sudo localedef -i pl_PL -c -f UTF-8 pl_PL.UTF-8"
    exit 1
  fi
fi

# The web tests drive Chromium with puppeteer-core from the npm registry (the version pinned
# in tests/web/package-lock.json; no browser download), installed once into tests/web.
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  if command -v npm >/dev/null; then
    echo "Installing puppeteer-core for the web tests (tests/web/node_modules)"
    npm ci --prefix tests/web --no-audit --no-fund >/dev/null
  else
    echo "npm is missing: the web tests need Node.js 18 or later with npm"
    exit 1
  fi
fi
