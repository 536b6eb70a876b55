#!/usr/bin/env bash
# The browser test: builds the browser version when it is missing
# (scripts/web.sh), then plays level 1 of it in headless Chromium through
# touch events, checks the success screen, reloads and finds level 2 stored,
# and prints the page's median frame time of level 3 (tests/web/).
#
# Playwright's core library and a PNG reader come from the npm registry at
# the versions tests/web/package-lock.json pins; the browser is Debian's.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/tidynest.wasm ] || bash scripts/web.sh
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
(cd tests/web && npm ci --no-audit --no-fund --silent)
NODE_OPTIONS= node tests/web/browser_test.mjs build-web --shots build-web/shots
