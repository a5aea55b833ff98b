#!/usr/bin/env bash
# The web tests (ctest label "web"): builds the browser target (build/web), writes its site
# into WORK/site and drives it in Debian's headless Chromium with puppeteer-core (installed
# into tests/web/node_modules by tools/deps.sh), comparing each scene with the headless
# backend's (STENWALD --script).
#
#   run_web_tests.sh STENWALD WORK
#   STENWALD_WEB_SERVER=nginx run_web_tests.sh ...   the same against tools/publish --serve
set -euo pipefail
stenwald="$1" work="$2"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for tool in emcmake node npm chromium; do
  command -v "$tool" >/dev/null || { echo "run_web_tests.sh: $tool is missing (tools/deps.sh installs it)" >&2; exit 1; }
done
export NODE_PATH=/usr/share/nodejs
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
if [ ! -f build/web/build.ninja ]; then
  emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/web --target stenwald_web_app >/dev/null
rm -rf "$work/site" "$work/shots"
/usr/bin/python3 tools/website/make_site.py --build build/web --out "$work/site"
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "run_web_tests.sh: puppeteer-core is missing in tests/web/node_modules (tools/deps.sh installs it)" >&2
  exit 1
fi
cd tests/web
exec node web_test.js --site "$work/site" --stenwald "$stenwald" --shots "$work/shots"
