#!/usr/bin/env bash
# Redraws docs/layers.svg, the picture of the game's libraries and what each links, from
# CMake's own graph of the targets (tests, tools and the test libraries left out; links that
# follow from others dropped). Needs graphviz (apt-get install graphviz).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/CMakeGraphVizOptions.cmake" <<'OPTIONS'
set(GRAPHVIZ_IGNORE_TARGETS "^test_" "tormalin_bench" "tormalin_core" "GTest" "gtest" "gmock" "benchmark"
    "^artsheet$" "^levelgen$" "^levelreport$" "^soundcheck$" "Threads" "pthread" "nlohmann")
set(GRAPHVIZ_GENERATE_PER_TARGET FALSE)
set(GRAPHVIZ_GENERATE_DEPENDERS FALSE)
OPTIONS
(cd "$work" && cmake -S "$root" -B . -DTORMALIN_BENCH=OFF --graphviz=targets.dot >/dev/null)
# Drop the legend and keep only the direct links: the game on top, the outside libraries at the foot.
sed '/subgraph clusterLegend/,/^}/d' "$work/targets.dot" | tred | dot -Tsvg -o "$root/docs/layers.svg"
echo "wrote docs/layers.svg"
