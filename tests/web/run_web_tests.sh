#!/usr/bin/env bash
# The web tests (ctest label "web"): builds the browser target (build/web; one build at a time,
# the tests of the label may start together) and runs one of the Chromium tests, which writes
# its site into WORK/site and drives it in Debian's headless Chromium with puppeteer-core
# (installed into tests/web/node_modules by tools/deps.sh):
#   walk:  web_test.js, every screen compared with the headless backend's (STENWALD --script);
#   phone: phone_test.js, a mid-range phone: the splash, the letterbox, a long paste, less
#          motion, the offline store and a new release.
#
#   run_web_tests.sh walk|phone STENWALD WORK
#   STENWALD_WEB_SERVER='tools/publish --serve {dir} ...' run_web_tests.sh walk ...
#       the same against another server (tests/web/site_server.js)
set -euo pipefail
which="$1" stenwald="$2" work="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$root"
for tool in emcmake node npm chromium flock; do
  command -v "$tool" >/dev/null || { echo "run_web_tests.sh: $tool is missing (tools/deps.sh installs it)" >&2; exit 1; }
done
export NODE_PATH=/usr/share/nodejs
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-4}"
mkdir -p build/web "$work"
(
  flock 9
  if [ ! -f build/web/build.ninja ]; then
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build build/web --target stenwald_web_app >/dev/null
) 9>build/web/.build-lock
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  echo "run_web_tests.sh: puppeteer-core is missing in tests/web/node_modules (tools/deps.sh installs it)" >&2
  exit 1
fi
case "$which" in
  walk) script=web_test.js ;;
  phone) script=phone_test.js ;;
  *) echo "run_web_tests.sh: walk or phone, not $which" >&2; exit 2 ;;
esac
cd tests/web
exec node "$script" --build "$root/build/web" --work "$work" --stenwald "$stenwald"
