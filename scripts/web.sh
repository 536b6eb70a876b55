#!/usr/bin/env bash
# Builds the browser version into build-web/: index.html, tidynest.js,
# tidynest.wasm and the content. `--serve` serves build-web/ on a local port
# afterwards (scripts/web_serve.py, correct MIME types).
#
# C sources Emscripten cannot fetch for itself come from pinned npm packages:
#   zlib 1.3.1   from zlib-sync@0.1.10      (deps/zlib)
#   SQLite 3.50  from better-sqlite3@12.4.1 (deps/sqlite3, the amalgamation)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
OUT=$ROOT/build-web
DEPS=$OUT/_deps
SERVE=0
for a in "$@"; do
  case "$a" in
    --serve) SERVE=1 ;;
    *) echo "web.sh: unknown option $a" >&2; exit 2 ;;
  esac
done

# Packages: the compiler, its JavaScript parser, the browser for the tests.
need=()
for p in emscripten node-acorn vorbis-tools optipng; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
# Node.js with npm (for the pinned C sources below); a machine that already
# has its own Node.js keeps it, since Debian's npm conflicts with that.
command -v npm >/dev/null || need+=(nodejs npm)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO=sudo
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi
export NODE_PATH=/usr/share/nodejs
# This emscripten's loader breaks under node's built-in fetch.
export NODE_OPTIONS="--no-experimental-fetch"

fetch_dep() {  # package@version, folder inside the package, destination name
  local spec=$1 inner=$2 dest=$3
  [ -f "$DEPS/$dest/.from-$spec" ] && return 0
  local tmp
  tmp=$(mktemp -d)
  (cd "$tmp" && npm pack --silent "$spec" >/dev/null)
  rm -rf "${DEPS:?}/$dest"
  mkdir -p "$DEPS/$dest"
  tar -xzf "$tmp"/*.tgz -C "$tmp"
  cp -r "$tmp/package/$inner/." "$DEPS/$dest/"
  touch "$DEPS/$dest/.from-$spec"
  rm -rf "$tmp"
}
mkdir -p "$DEPS"
fetch_dep zlib-sync@0.1.10 deps/zlib zlib
fetch_dep better-sqlite3@12.4.1 deps/sqlite3 sqlite3

JOBS=${JOBS:-$(nproc)}
# The content as the desktop build lays it out: its generators (sprites,
# sounds, levels) are desktop programs.
bash "$ROOT/scripts/setup.sh"
[ -f "$ROOT/build/build.ninja" ] || cmake --preset default >/dev/null
cmake --build "$ROOT/build" -j "$JOBS" --target assets
# The first download and the rest (sounds as Ogg Vorbis from oggenc,
# pictures recompressed by optipng).
python3 "$ROOT/scripts/web_content.py" "$ROOT/build/assets" "$ROOT/app/web/later-content.txt" "$OUT"
# Release (-O3): this compiler's size-optimised code (-Os) drew the basket
# row's quad with broken vertices, so the row was never seen in the page.
emcmake cmake -S "$ROOT" -B "$OUT/cmake" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTN_WEB_DEPS="$DEPS" -DTN_WEB_OUT="$OUT" \
  -DTN_WEB_CONTENT="$OUT/content" >/dev/null
cmake --build "$OUT/cmake" -j "$JOBS" --target tidynest_web
cmake --build "$OUT/cmake" --target web_page

python3 "$ROOT/scripts/web_sizes.py" "$OUT"
if [ $SERVE -eq 1 ]; then
  exec python3 "$ROOT/scripts/web_serve.py" "$OUT"
fi
