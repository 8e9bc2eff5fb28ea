#!/usr/bin/env bash
# Retakes the screenshots in docs/ from headless runs of the built game (the same seed and
# script always give the same pictures). Run after scripts/play.sh or scripts/test.sh built it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
exe="${1:-$root/build/tormalin}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shot() {  # shot NAME OPTIONS... < script
    cat > "$work/$1.script"
    "$exe" --headless --seed 7 --data-dir "$work/data-$1" --script "$work/$1.script" "${@:2}" >/dev/null
    echo "docs/$1.png"
}

shot level1 --level 1 <<SCRIPT
frames 240
screenshot $root/docs/level1.png
SCRIPT

shot home <<SCRIPT
frames 200
screenshot $root/docs/home.png
SCRIPT

shot map <<SCRIPT
frames 200
button Arcade
frames 120
screenshot $root/docs/map.png
SCRIPT

# A boss level mid-sweep: a board without ready lines, the colour jewel in the middle,
# swapped with the jewel under it.
board=""
for row in 0 1 2 3 4 5 6 7 8; do
  for x in 0 1 2 3 4 5 6; do
    if [ "$row" = 4 ] && [ "$x" = 3 ]; then board+=" 8"; else board+=" $(((x + 2 * row) % 5))"; fi
  done
done
shot boss --level 3 <<SCRIPT
frames 150
jewels$board
frames 2
swap 3 4 3 3
frames 10
screenshot $root/docs/boss.png
SCRIPT

# The same screens at three window shapes: a phone, a landscape desktop window and a tall
# phone. The boss level shows the labelled numbers and the boss bar; the map its level pop-up.
for size in 480x800 1280x720 1080x2340; do
  shot "play-$size" --level 3 --window "$size" <<SCRIPT
frames 150
screenshot $root/docs/play-$size.png
SCRIPT
  shot "map-$size" --window "$size" <<SCRIPT
frames 200
button Arcade
frames 120
tap-level 1
frames 30
screenshot $root/docs/map-$size.png
SCRIPT
done
