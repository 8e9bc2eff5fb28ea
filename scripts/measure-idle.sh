#!/usr/bin/env bash
# Measures what a still window costs. Starts the game under Xvfb, brings it into a state with
# a short script (e.g. "frames 200" then "key back" for a paused board), hands over to the
# window's own paced loop, and reads utime + stime from /proc/PID/stat over 10 seconds after
# 4 seconds of settling. Prints the CPU share of one core, the resident memory and the time
# from start to the first frame shown in the window (the game logs the wall-clock moment it
# first presents one; the time is taken from just before the game is started).
#   scripts/measure-idle.sh build/tormalin "frames 200;key back" [game options...]
set -euo pipefail
exe="$1"; shift
prelude="$1"; shift
out="$(mktemp -d)"
trap 'rm -rf "$out"; kill "${xvfb:-0}" 2>/dev/null || true' EXIT
display=":$((RANDOM % 400 + 100))"
Xvfb "$display" -screen 0 600x900x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
{ echo "$prelude" | tr ';' '\n'; echo "live 16"; } > "$out/run.script"
start=$(date +%s.%N)
DISPLAY="$display" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" \
  "$exe" --verbose --data-dir "$out/data" --seed 1 --script "$out/run.script" "$@" 2>"$out/log" &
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
sleep 4
ticks=$(getconf CLK_TCK)
read -r u1 s1 < <(awk '{print $14, $15}' /proc/$pid/stat)
sleep 10
read -r u2 s2 < <(awk '{print $14, $15}' /proc/$pid/stat)
rss=$(awk '/VmRSS/ {print $2}' /proc/$pid/status)
kill "$pid" 2>/dev/null || true
cpu=$(echo "scale=3; 100 * (($u2 + $s2) - ($u1 + $s1)) / $ticks / 10" | bc)
echo "state: $prelude | options: $*"
echo "cpu: ${cpu}% of one core over 10 s; rss: $((rss / 1024)) MiB; start to first frame: ${first}s"
