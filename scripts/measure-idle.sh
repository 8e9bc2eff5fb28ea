#!/usr/bin/env bash
# Measures what a still window costs. Starts the game under Xvfb, brings it into a state with
# a short script (e.g. "frames 200" then "key back" for a paused board), hands over to the
# window's own paced loop, and reads each thread's CPU time from /proc (schedstat, in
# nanoseconds) over 10 seconds after 4 seconds of settling. Prints the CPU share of one core
# (all threads, then each: the game's own thread, the sound device's), the resident memory and the time
# from start to the first frame shown in the window (the game logs the wall-clock moment it
# first presents one; the time is taken from just before the game is started).
#   scripts/measure-idle.sh build/tormalin "frames 200;key back" [game options...]
# IDLE_SETTLE and IDLE_SPAN change the 4 s of settling and the 10 s measured; the first
# seconds of a level: IDLE_SETTLE=0 IDLE_SPAN=3 scripts/measure-idle.sh build/tormalin "" --level 4
# Each run starts with a fresh data directory, so with nothing in the cache of pictures and
# sounds; IDLE_DATA=DIR uses (and keeps) DIR instead, so a second run measures a warm start.
set -euo pipefail
exe="$1"; shift
prelude="$1"; shift
settle="${IDLE_SETTLE:-4}"
span="${IDLE_SPAN:-10}"
out="$(mktemp -d)"
trap 'rm -rf "$out"; kill "${xvfb:-0}" 2>/dev/null || true' EXIT
display=":$((RANDOM % 400 + 100))"
Xvfb "$display" -screen 0 600x900x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
{ [ -z "$prelude" ] || echo "$prelude" | tr ';' '\n'; echo "live $(echo "$settle + $span + 2" | bc)"; } > "$out/run.script"
start=$(date +%s.%N)
DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$exe" --verbose --data-dir "${IDLE_DATA:-$out/data}" --seed 1 --script "$out/run.script" "$@" 2>"$out/log" &
pid=$!
shown=""
for _ in $(seq 1 1000); do
  shown=$(grep -a -o "first frame presented at [0-9.]*" "$out/log" 2>/dev/null | awk '{print $5}' || true)
  [ -n "$shown" ] && break
  sleep 0.01
done
if [ -z "$shown" ]; then
  echo "no frame was presented within 10 s" >&2
  first="none"
else
  first=$(printf '%.3f' "$(echo "$shown - $start" | bc)")
fi
sleep "$settle"
# CPU time of every thread in nanoseconds (the first field of schedstat), by thread name;
# finer than utime + stime, which count in ticks of 10 ms (0.1 % of 10 s).
threads() {
  for t in /proc/$pid/task/*; do
    printf '%s\t%s\n' "$(cat "$t/comm" 2>/dev/null)" "$(awk '{print $1}' "$t/schedstat" 2>/dev/null)"
  done | awk -F'\t' '$2 != "" {a[$1] += $2} END {for (k in a) print k "\t" a[k]}' | sort
}
t1="$(threads)"
sleep "$span"
t2="$(threads)"
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
kill "$pid" 2>/dev/null || true
# A thread that ended within the span (a worker) is left out of the sum; one started in them
# counts from zero.
shares=$(join -t $'\t' -a 2 -e 0 -o 0,1.2,2.2 <(echo "$t1") <(echo "$t2") |
  awk -F'\t' -v span="$span" '{printf "%s\t%.3f\n", $1, 100 * ($3 - $2) / 1e9 / span}')
cpu=$(echo "$shares" | awk -F'\t' '{s += $2} END {printf "%.3f", s}')
main=$(echo "$shares" | awk -F'\t' -v n="$(basename "$exe" | cut -c1-15)" '$1 == n {printf "%.3f", $2}')
echo "state: $prelude | options: $*"
echo "cpu: ${cpu}% of one core over ${span} s (game thread ${main:-?}%); rss: $((rss / 1024)) MiB; start to first frame: ${first}s"
echo "$shares" | awk -F'\t' '$2 > 0 {printf "  thread %s: %s%%\n", $1, $2}'
