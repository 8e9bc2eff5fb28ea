#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) on every source file of the game, its tests, tools
# and benchmarks, several files at once, with the compile commands of a configured build.
#   scripts/tidy.sh [BUILD_DIR]     (default: build; configure it first as scripts/test.sh does)
# Prints the findings and how many there are of each check; fails when there is any.
# The code is not yet clean under these checks (a sample of nine files had five findings, most
# of them methods that can be const), so scripts/test.sh does not run this yet.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8
out="$(mktemp)"
trap 'rm -f "$out" "$out.found"' EXIT
# The web backend is compiled by emscripten only, so it has no compile commands here.
status=0
run-clang-tidy -quiet -p "$build" -j "$jobs" "$root/(src|tests|tools|bench)/" >"$out" 2>&1 || status=$?
# A finding in a header is reported once for every file that includes it: each is shown once.
sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '(warning|error): ' | sort -u >"$out.found" || true
cat "$out.found"
echo "== clang-tidy: $(wc -l <"$out.found") findings, by check"
grep -oE '\[[a-z]+-[a-z0-9.-]+(,-warnings-as-errors)?\]$' "$out.found" | sed 's/,-warnings-as-errors//' | sort | uniq -c | sort -rn || true
exit "$status"
