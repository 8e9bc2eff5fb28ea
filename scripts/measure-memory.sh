#!/usr/bin/env bash
# Resident memory through a played session, in a window under Xvfb: the home screen, the
# level map, then levels 1 to N (10 unless MEMORY_LEVELS says otherwise) opened from the map,
# each played with twelve swaps, paused and left for the map again (the pause panel's Home).
# Each report follows 5 s of the window's own loop, so the sound worker and the letting go of
# the last scene's pictures have settled. After each step the game
# prints its memory report (`memory-report LABEL`): the bytes each cache holds and the
# resident memory. The store is made fresh with the first N levels open.
#   scripts/measure-memory.sh build/tormalin [game options, e.g. --window 1080x2340]
# MEMORY_LEVELS=N plays N levels; MEMORY_KEEP=FILE keeps the game's log there.
set -euo pipefail
exe="$1"; shift
levels="${MEMORY_LEVELS:-10}"
out="$(mktemp -d)"
trap '[ -n "${MEMORY_KEEP:-}" ] && cp "$out/log" "$MEMORY_KEEP"; rm -rf "$out"; kill "${xvfb:-0}" 2>/dev/null || true' EXIT
display=":$((RANDOM % 400 + 500))"
Xvfb "$display" -screen 0 1200x2400x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
# The progress text: the first N levels open, the rest locked, every level on its usual
# background (the ranges the game itself uses when it starts without a store).
mkdir -p "$out/data"
data=$(awk -v open="$levels" 'BEGIN {
  split("24 46 48 85 101 121 140 181 223 241 279 720", last, " ");
  split("0 3 1 2 0 1 2 3 2 1 0 2", bg, " ");
  r = 1;
  for (l = 1; l <= 720; ++l) {
    while (l > last[r]) ++r;
    printf "%s,0,0,%d,", (l <= open ? "False" : "True"), bg[r];
  }
}')
python3 - "$out/data/settings.sqlite" "$data" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID")
db.executemany("INSERT OR REPLACE INTO kv VALUES (?, ?)", [("DATA", sys.argv[2]), ("one", 1), ("FirstTime", "No")])
db.commit()
PY
{
  echo "frames 300"
  echo "live 5"
  echo "memory-report home"
  echo "button Arcade"
  echo "frames 200"
  echo "live 5"
  echo "memory-report map"
  for level in $(seq 1 "$levels"); do
    echo "tap-level $level"
    echo "button ArcadeScene"
    echo "frames 300"
    # Twelve swaps over the board, each given time to fall and cascade; a swap that makes
    # no line swaps back, which costs the same drawing.
    for s in 0 1 2 3 4 5 6 7 8 9 10 11; do
      x=$((s % 6)); y=$((s % 8))
      echo "swap $x $y $((x + 1)) $y"
      echo "frames 90"
    done
    echo "key back"
    echo "frames 60"
    echo "button Home"
    echo "frames 200"
    echo "live 5"
    echo "memory-report after-level-$level"
  done
} > "$out/run.script"
DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$exe" --data-dir "$out/data" --seed 1 --script "$out/run.script" "$@" 2>"$out/log" || {
  echo "the game failed; its log:" >&2
  tail -20 "$out/log" >&2
  exit 1
}
grep -a -E "^(home|map|after-level-[0-9]+) memory: (resident|sound|sprite|screen|art|caches)" "$out/log" |
  sed 's/^/  /'
grep -a -E "^(home|map|after-level-[0-9]+) memory: resident" "$out/log" |
  awk '{printf "%s %s ", $1, $4} END {print ""}'
