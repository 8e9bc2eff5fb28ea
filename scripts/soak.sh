#!/usr/bin/env bash
# Soak: the autoplay bot plays levels and Classic headless on the sanitizer build (Debug, so
# the jewel grids are checked after every frame), then, under Xvfb, plays levels in real
# windows of several sizes so that the drawing path runs too. Reports levels, frames, faults.
#   scripts/soak.sh            the sample CI runs: every 24th level and Classic; windows of
#                              480x800 and 1080x2340
#   scripts/soak.sh --full     all 720 levels and Classic; every 24th level in windows of
#                              480x800, 1080x2340 and 3840x2160
# Options: --jobs N (parallel runs), --asan-build DIR, --build DIR (the windowed runs use the
# release build: the sanitizers make big windows too slow), --keep DIR (logs kept there),
# --no-build (use the builds as they are).
# A fault is a run that crashes, ends with a sanitizer report or broken jewel grids, or
# prints no result; each is listed with its command line so that it replays.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
full=0
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6
asan="$root/build-asan"
release="$root/build"
keep=""
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --full) full=1; shift ;;
    --jobs) jobs="$2"; shift 2 ;;
    --asan-build) asan="$2"; shift 2 ;;
    --build) release="$2"; shift 2 ;;
    --keep) keep="$2"; shift 2 ;;
    --no-build) build=0; shift ;;
    *) echo "usage: scripts/soak.sh [--full] [--jobs N] [--asan-build DIR] [--build DIR] [--keep DIR] [--no-build]" >&2; exit 2 ;;
  esac
done

if [ "$build" = 1 ]; then
  echo "== soak: builds"
  cmake -S "$root" -B "$asan" -DCMAKE_BUILD_TYPE=Debug -DTORMALIN_WERROR=ON -DTORMALIN_SANITIZE=ON \
    -DTORMALIN_BENCH=OFF >/dev/null
  cmake --build "$asan" -j "$jobs" --target tormalin
  cmake -S "$root" -B "$release" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORMALIN_WERROR=ON >/dev/null
  cmake --build "$release" -j "$jobs" --target tormalin
fi

work="${keep:-$(mktemp -d)}"
mkdir -p "$work"
[ -z "$keep" ] && trap 'rm -rf "$work"' EXIT

if [ "$full" = 1 ]; then
  levels="$(seq 1 720)"
  window_levels="$(seq 24 24 720)"
  sizes="480x800 1080x2340 3840x2160"
else
  levels="$(seq 24 24 720)"
  window_levels="24 360"
  sizes="480x800 1080x2340"
fi

# One run: NAME then the game's arguments. Writes NAME.out (the result line), NAME.err and
# NAME.rc into the work folder.
cat > "$work/run-one.sh" <<'RUN'
#!/usr/bin/env bash
work="$1"; name="$2"; shift 2
data="$work/data-$name"
rm -rf "$data"
timeout 900 "$@" --data-dir "$data" >"$work/$name.out" 2>"$work/$name.err"
echo $? >"$work/$name.rc"
rm -rf "$data"
RUN
chmod +x "$work/run-one.sh"

runs="$work/runs.txt"
: >"$runs"
# Seeds follow the level (3 × level + 1), so that every run replays from its line.
for n in $levels; do
  echo "level-$n $asan/tormalin --headless --autoplay --level $n --seed $((3 * n + 1))" >>"$runs"
done
echo "classic $asan/tormalin --headless --autoplay --classic --seed 1" >>"$runs"
count_bot=$(wc -l <"$runs")

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
echo "== soak: the bot plays $count_bot games on the sanitizer build ($jobs at a time)"
start=$(date +%s)
xargs -P "$jobs" -L 1 "$work/run-one.sh" "$work" <"$runs"
echo "   $(($(date +%s) - start)) s"

window_runs="$work/window-runs.txt"
: >"$window_runs"
for size in $sizes; do
  for n in $window_levels; do
    echo "window-$size-level-$n $release/tormalin --autoplay --level $n --seed $((3 * n + 1)) --window $size --frame-stats" \
      >>"$window_runs"
  done
done
count_window=$(wc -l <"$window_runs")
echo "== soak: $count_window levels in windows ($sizes) under Xvfb"
start=$(date +%s)
unset SDL_VIDEODRIVER
# One virtual screen large enough for the biggest window; the runs share it.
xvfb-run -a -s "-screen 0 3840x2400x24" bash -c \
  "xargs -P $jobs -L 1 \"$work/run-one.sh\" \"$work\" <\"$window_runs\""
echo "   $(($(date +%s) - start)) s"

# The report.
faults=0 played=0 wins=0 frames=0
report="$work/report.txt"
: >"$report"
while read -r name cmd; do
  played=$((played + 1))
  rc="$(cat "$work/$name.rc" 2>/dev/null || echo missing)"
  line="$(grep -a '^{"level"' "$work/$name.out" | tail -1 || true)"
  problem=""
  if [ "$rc" != "0" ]; then problem="exit code $rc"; fi
  if grep -aqE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/$name.err"; then
    problem="$problem; sanitizer: $(grep -aE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$work/$name.err" | head -1)"
  fi
  if grep -aq "Jewel grids broken" "$work/$name.err"; then
    problem="$problem; $(grep -a "Jewel grids broken" "$work/$name.err" | head -1)"
  fi
  if [ -z "$line" ]; then problem="$problem; no result line"; fi
  if [ -n "$problem" ]; then
    faults=$((faults + 1))
    echo "FAULT $name: ${problem#; }" >>"$report"
    echo "      replay: $cmd --data-dir \$(mktemp -d)" >>"$report"
  else
    f="$(sed -E 's/.*"frames":([0-9]+).*/\1/' <<<"$line")"
    frames=$((frames + f))
    grep -q '"result":"win"' <<<"$line" && wins=$((wins + 1))
  fi
done < <(cat "$runs" "$window_runs")

# Frame costs in the windows, per size (wall time on this machine, for a rough view only).
for size in $sizes; do
  worst="$(cat "$work"/window-"$size"-level-*.err 2>/dev/null | grep -a "frame-stats: drawing" |
    sed -E 's/.*median ([0-9.]+) ms.*max ([0-9.]+) ms/\1 \2/' | sort -k2 -n | tail -1)"
  [ -n "$worst" ] && echo "   drawing at $size: median ${worst% *} ms, worst frame ${worst#* } ms" >>"$report"
done

echo "== soak report: $played games ($count_bot by the bot on the sanitizer build, $count_window in windows);" \
  "$wins won; $frames frames played; $faults faults"
cat "$report"
[ "$faults" = 0 ]
