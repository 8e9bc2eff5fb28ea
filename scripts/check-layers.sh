#!/usr/bin/env bash
# Fails when a file under src/ includes a header of a layer above its own, when a content
# maker includes another, or when anything outside src/platform/ includes SDL or SQLite.
# The layers, lowest first (folders on one line are side by side and may not use each other):
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
layers=(
  "platform"
  "art synth level_design"
  "sound"
  "services"
  "progress"
  "board"
  "match"
  "rules"
  "presentation"
  "shell"
)
# Includes that still reach up, each "file header"; every one is a debt to pay off, and the
# check fails when one is paid off but still listed, so the list only shrinks.
exceptions="$root/scripts/layer-exceptions.txt"

declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done

cd "$root"
found="$(mktemp)"
trap 'rm -f "$found"' EXIT
status=0
while IFS= read -r file; do
  own="${file#src/}"
  own="${own%%/*}"
  [[ -n "${rank[$own]:-}" ]] || continue
  while IFS= read -r header; do
    used="${header%%/*}"
    [[ -n "${rank[$used]:-}" && "$used" != "$own" ]] || continue
    if ((rank[$used] >= rank[$own])); then echo "$file $header" >>"$found"; fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
done < <(find src -name '*.cpp' -o -name '*.h' | sort)

while read -r file header; do
  if ! grep -qxF "$file $header" "$exceptions"; then
    echo "layer check: $file includes $header, a layer above (or beside) its own"
    status=1
  fi
done <"$found"
while read -r line; do
  [[ -z "$line" || "$line" == \#* ]] && continue
  if ! grep -qxF "$line" "$found"; then
    echo "layer check: '$line' no longer reaches up; remove it from scripts/layer-exceptions.txt"
    status=1
  fi
done <"$exceptions"

if outside="$(grep -rlE '#include <(SDL|sqlite3)' src tools bench --include='*.cpp' --include='*.h' | grep -v '^src/platform/')"; then
  echo "layer check: SDL or SQLite outside src/platform/:"
  echo "$outside"
  status=1
fi
if ((status == 0)); then echo "layer check: every include points down"; fi
exit $status
