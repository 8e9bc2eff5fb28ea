#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang (fuzz/), replays every kept input of fuzz/corpus/
# (past findings stay fixed), then fuzzes each reader for a bounded time.
#   scripts/fuzz.sh                 50 s per harness (what CI runs)
#   scripts/fuzz.sh --seconds 3600  longer runs; new finds are written to build-fuzz/findings/
# A finding stops the script with the input's path; fix it, and keep the input in
# fuzz/corpus/<harness>/ so that it is replayed from then on.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds=50
build="$root/build-fuzz"
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    *) echo "usage: scripts/fuzz.sh [--seconds N] [--build DIR]" >&2; exit 2 ;;
  esac
done
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6

echo "== fuzzers: build (clang, libFuzzer + AddressSanitizer + UBSan)"
CXX=clang++ cmake -S "$root/fuzz" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/findings"
# Harness name, longest input, and seed folders besides its own kept corpus.
harnesses=(
  "level_file 4096 $root/content/Maps"
  "progress 16384"
  "settings_store 65536"
  "script 2048"
)
for entry in "${harnesses[@]}"; do
  read -r name maxlen extra <<<"$entry"
  exe="$build/fuzz_$name"
  kept="$root/fuzz/corpus/$name"
  work="$build/corpus/$name"
  mkdir -p "$work"
  common=(-max_len="$maxlen" -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$build/findings/$name-")
  echo "== fuzz_$name: replaying the kept inputs"
  "$exe" "${common[@]}" -runs=0 "$kept" 2>"$build/$name-replay.log" ||
    { tail -40 "$build/$name-replay.log"; exit 1; }
  echo "== fuzz_$name: fuzzing for $seconds s"
  # shellcheck disable=SC2086
  if ! "$exe" "${common[@]}" -max_total_time="$seconds" -print_final_stats=1 "$work" "$kept" $extra \
      2>"$build/$name.log"; then
    tail -60 "$build/$name.log"
    echo "fuzz_$name found a fault; the input is in $build/findings/" >&2
    exit 1
  fi
  grep -aE "^#[0-9]+ +DONE|stat::number_of_executed_units" "$build/$name.log" | tail -2 | sed 's/^/   /'
done
echo "Fuzzing found nothing."
