#!/usr/bin/env bash
# The published site under load (load_bench.py): builds the site (tools/web --out) and runs wrk
# with 200 concurrent clients against tools/publish --serve on the loopback.
#   bench/web/run_load_bench.sh [--seconds N] [--clients N] [--threads N] [--workers N]
set -euo pipefail
cd "$(dirname "$0")/../.."
tools/web --out build/web/load-site >/dev/null
exec /usr/bin/python3 bench/web/load_bench.py --site build/web/load-site "$@"
