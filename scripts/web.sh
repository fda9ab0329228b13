#!/usr/bin/env bash
# The browser build.
#   scripts/web.sh          installs Debian's emscripten when missing, builds build/web/site
#   scripts/web.sh serve    builds, then serves the page on http://127.0.0.1:${PORT:-8000}/
#   scripts/web.sh test     builds, then plays the page in headless Chromium (tests/web)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
what=${1:-build}
out="$root/build/web"
jobs=${MARVINDO_JOBS:-$(nproc)}

need=()
command -v emcc >/dev/null || need+=(emscripten)
[ "$what" = test ] && { command -v chromium >/dev/null || need+=(chromium); command -v chromedriver >/dev/null || need+=(chromium-driver); }
# The web app's fonts and icons are made with fonttools (WOFF2 needs brotli) and librsvg.
command -v pyftsubset >/dev/null || need+=(fonttools python3-brotli)
command -v rsvg-convert >/dev/null || need+=(librsvg2-bin)
[ "$what" = test ] && { dpkg-query -W -f='${Status}' libcpp-httplib-dev 2>/dev/null | grep -q 'install ok installed' || need+=(libcpp-httplib-dev); }
bash "$root/scripts/deps.sh" play
if [ ${#need[@]} -gt 0 ]; then
  echo "Installing: ${need[*]}"
  sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# The Debian package's cache is read-only for other users: they get a copy of their own.
if [ "$(id -u)" -ne 0 ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="$root/build/em-cache"
  [ -d "$EM_CACHE" ] || cp -r /usr/share/emscripten/cache "$EM_CACHE"
fi
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

# Speech and effects are the desktop's voice pack (made by a native build, from the cache
# every build folder shares), beside the page; the browser test also reads and writes
# learner files with the desktop program.
native="$root/build/web-tools"
if [ ! -f "$native/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=Release -DMARVINDO_TESTS=OFF -DMARVINDO_BENCH=OFF >/dev/null
fi
native_targets=(voice_pack_files)
[ "$what" = test ] && native_targets+=(marvindo)
# The web app's test also talks to the school test server through the browser.
[ "$what" = test ] && native_targets+=(school_server)
cmake --build "$native" --target "${native_targets[@]}" -j "$jobs" >/dev/null

if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$out" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$out" -j "$jobs"
rm -rf "$out/site/sounds"
cp -r "$native/voice" "$out/site/sounds"

# The installable, offline web app, made last: its service worker lists and hashes every
# file the site holds by then (sounds included).
finish_web_app() {
  python3 "$root/tools/web_app/finish_site.py" "$root" "$out/site"
}
finish_web_app
echo "web build: $out/site"

case "$what" in
  build) ;;
  serve)
    port=${PORT:-8000}
    echo "serving on http://127.0.0.1:$port/ (Ctrl-C stops)"
    cd "$out/site" && exec python3 -m http.server "$port" --bind 127.0.0.1 ;;
  test)
    python3 "$root/tests/web/browser_test.py" "$out/site" "$root/build/web-test" "$native/src/app/marvindo" ;;
  *) echo "web.sh: unknown command '$what' (build, serve or test)" >&2; exit 2 ;;
esac
