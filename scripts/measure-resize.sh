#!/usr/bin/env bash
# Measures how soon a still window stops using the processor after it is resized. Starts the
# game under Xvfb at one size, lets it settle in the window's own paced loop for 3 s, resizes
# it once (as a window manager would at the end of a drag) and leaves it still for 6 s more.
# The CPU time of all the process's threads (game, repaint worker, sound) is read every 50 ms
# from /proc (schedstat, in nanoseconds); the resize shows as the first 100 ms with more than
# a fifth of a core after the settling. Prints the CPU share of each 100 ms from then on, the
# rest level (the median of the last 2 s) and the settling time: from the resize to the end of
# the last 100 ms that used more than the rest level plus 5 % of a core (a loaded machine makes the rest level wander by a few).
#   scripts/measure-resize.sh build/tormalin 480x800 1080x2340 [game options...]
# e.g. with --level 4 for a level at rest. RESIZE_AFTER changes the 3 s of settling.
set -euo pipefail
exe="$1"
from="$2"
to="$3"
shift 3
after="${RESIZE_AFTER:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"; kill "${xvfb:-0}" 2>/dev/null || true' EXIT
display=":$((RANDOM % 400 + 500))"
Xvfb "$display" -screen 0 3900x2400x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
printf 'live %s\nresize %s\nlive 6\n' "$after" "${to/x/ }" >"$out/run.script"
DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$exe" --verbose --data-dir "$out/data" --seed 1 --window "$from" --script "$out/run.script" "$@" \
  2>"$out/log" &
pid=$!
for _ in $(seq 1 1000); do
  grep -aq "first frame presented" "$out/log" 2>/dev/null && break
  sleep 0.01
done
cpu() { cat /proc/$pid/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%d\n", s}'; }
# Samples: seconds since the first frame, the process's CPU nanoseconds.
start=$(date +%s.%N)
end=$(echo "$start + $after + 6" | bc)
while kill -0 "$pid" 2>/dev/null; do
  now=$(date +%s.%N)
  [ "$(echo "$now > $end" | bc)" = 1 ] && break
  echo "$(echo "$now - $start" | bc) $(cpu)" >>"$out/samples"
  sleep 0.05
done
kill "$pid" 2>/dev/null || true
# CPU share of a core in each 100 ms from the settling on: start, end, share.
awk -v after="$after" '
  { t[NR] = $1; c[NR] = $2 }
  END {
    for (i = 1; i < NR; ++i) {
      for (j = i + 1; j <= NR && t[j] - t[i] < 0.1; ++j) {}
      if (j > NR) break
      if (t[i] >= after - 0.5) printf "%.3f %.3f %.2f\n", t[i], t[j], 100 * (c[j] - c[i]) / 1e9 / (t[j] - t[i])
      i = j - 1
    }
  }' "$out/samples" >"$out/buckets"
first=$(awk '$3 > 20 {print NR; exit}' "$out/buckets")
if [ -z "$first" ]; then
  echo "no resize seen (no 100 ms above a fifth of a core)" >&2
  exit 1
fi
lastAt=$(tail -n 1 "$out/buckets" | awk '{print $1}')
rest=$(awk -v from="$lastAt" '$1 >= from - 2 {print $3}' "$out/buckets" | sort -n |
  awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
awk -v first="$first" -v rest="$rest" '
  NR == first { at0 = $1 }
  NR >= first {
    printf "  %5.2f s  %6.1f %%\n", $1 - at0, $3
    if ($3 > rest + 5) settled = $2 - at0
  }
  END { printf "rest level: %.2f %% of a core; settled %.2f s after the resize\n", rest, settled }' "$out/buckets"
