#!/usr/bin/env bash
# The web build's budgets (web_bench.js): builds the browser target (build/web) and measures
# its site in headless Chromium, on an emulated phone and on the loopback.
#   bench/web/run_web_bench.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/deps.sh
export NODE_PATH=/usr/share/nodejs
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/web --target stenwald_web_app >/dev/null
exec node bench/web/web_bench.js --build build/web --work build/web/bench "$@"
