#!/usr/bin/env bash
# The game in a browser. Installs what is missing, builds the web version (emscripten) and
# serves it on http://localhost:8080 (PORT=... for another port); phones on the same network
# open http://<this machine's address>:8080.
#   scripts/web.sh          build and serve
#   scripts/web.sh build    only build; the last line printed is the folder that holds index.html
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
mode="${1:-serve}"
if [ "$mode" != "serve" ] && [ "$mode" != "build" ]; then
  echo "usage: scripts/web.sh [build]" >&2
  exit 2
fi
bash "$root/scripts/install-deps.sh" >&2
# Debian's emscripten finds its JavaScript tools (acorn) through Node's shared module folder.
[ -d /usr/share/nodejs ] && export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# The page's icons are drawn by the game's own art code, with a small native tool.
if [ ! -f "$root/build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORMALIN_WERROR=ON >&2
fi
cmake --build "$root/build" --target webicons -j "$jobs" >&2
mkdir -p "$root/build-web/icons"
"$root/build/webicons" "$root/build-web/icons"

emcmake cmake -S "$root/web" -B "$root/build-web" -DCMAKE_BUILD_TYPE=Release \
  -DICON_DIR="$root/build-web/icons" >&2
cmake --build "$root/build-web" -j "$jobs" >&2
site="$root/build-web/site"
# The service worker's copy is named after this build's files.
stamp="$(cat "$site/tormalin.js" "$site/tormalin.wasm" "$site/tormalin.data" "$site/page.js" \
  "$site/index.html" | sha256sum | cut -c1-16)"
sed -i "s/@BUILD@/$stamp/" "$site/sw.js"

if [ "$mode" = "build" ]; then
  echo "$site"
  exit 0
fi
port="${PORT:-8080}"
echo "Tormalin is served on http://localhost:$port (Ctrl+C stops it)."
for address in $(hostname -I 2>/dev/null); do
  case "$address" in *:*) ;; *) echo "  from a phone on the same network: http://$address:$port" ;; esac
done
echo "  (a phone needs the page over https, or localhost, for offline play; playing works either way)"
cd "$site"
exec python3 -m http.server "$port" --bind 0.0.0.0
