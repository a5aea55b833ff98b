#!/usr/bin/env bash
# The web build's budgets (web_bench.js): builds the site (tools/web --out) and measures it in
# headless Chromium on the loopback.
#   bench/web/run_web_bench.sh [--runs N]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web --out build/web/bench-site >/dev/null
exec node bench/web/web_bench.js --site build/web/bench-site "$@"
