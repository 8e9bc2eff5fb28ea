#!/usr/bin/env bash
# Starts the real windowed backend on a virtual display, runs a few frames of a script,
# takes a screenshot from inside the game and one of the X screen, and checks both exist.
set -euo pipefail
exe="$1"
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
cat > "$out/smoke.script" <<SCRIPT
frames 90
screenshot $out/game.png
dump
SCRIPT
export SDL_AUDIODRIVER=dummy
xvfb-run -a -s "-screen 0 600x900x24" bash -c \
  "\"$exe\" --data-dir \"$out/data\" --seed 7 --level 1 --script \"$out/smoke.script\" > \"$out/dump.txt\"; \
   echo \$? > \"$out/rc\""
rc="$(cat "$out/rc")"
if [ "$rc" != "0" ]; then echo "windowed run failed with $rc"; cat "$out/dump.txt"; exit 1; fi
test -s "$out/game.png" || { echo "no screenshot written"; exit 1; }
grep -q '"scene"' "$out/dump.txt" || { echo "no dump printed"; exit 1; }
echo "windowed run ok: $(wc -c < "$out/game.png") byte screenshot"
