#!/usr/bin/env bash
# Runs clang-tidy (the checks in .clang-tidy) on every source file of the game under src/ (and
# the headers they include), several files at once, with the compile commands of a configured build.
#   scripts/tidy.sh [BUILD_DIR]     (default: build; configure it first as scripts/test.sh does)
# Prints the findings and how many there are of each check; fails when there is any.
# scripts/test.sh runs it after the release build. JOBS sets how many files at once (default:
# the cores, at most 8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy: no $build/compile_commands.json; configure the build first" >&2
  exit 2
fi
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
out="$(mktemp)"
trap 'rm -f "$out" "$out.found"' EXIT
# The web backend is compiled by emscripten only, so it has no compile commands here.
status=0
run-clang-tidy -quiet -p "$build" -j "$jobs" "$root/src/" >"$out" 2>&1 || status=$?
# A finding in a header is reported once for every file that includes it: each is shown once.
sed 's/\x1b\[[0-9;]*m//g' "$out" | grep -E '(warning|error): ' | sort -u >"$out.found" || true
cat "$out.found"
echo "== clang-tidy: $(wc -l <"$out.found") findings, by check"
grep -oE '\[[a-z]+-[a-z0-9.-]+(,-warnings-as-errors)?\]$' "$out.found" | sed 's/,-warnings-as-errors//' | sort | uniq -c | sort -rn || true
exit "$status"
