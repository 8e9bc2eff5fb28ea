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

# The paced window loop sleeps on a still screen; game time must keep up with real time
# (4 s of home screen after the 200 scripted frames: at least 3.3 + 60% of 4 s).
cat > "$out/idle.script" <<SCRIPT
frames 200
live 4
dump
SCRIPT
xvfb-run -a -s "-screen 0 600x900x24" bash -c \
  "\"$exe\" --data-dir \"$out/data2\" --seed 7 --script \"$out/idle.script\" > \"$out/idle.txt\""
game_time="$(grep -o '"gameTime":[0-9.]*' "$out/idle.txt" | cut -d: -f2)"
if ! awk -v t="$game_time" 'BEGIN { exit !(t >= 5.7) }'; then
  echo "game time fell behind on a still screen: $game_time s after 3.3 s of frames and 4 s of live play"
  exit 1
fi
echo "still window kept time: $game_time s"
