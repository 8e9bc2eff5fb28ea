#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything warning-free and runs
# every test: the unit and scene tests, the same tests under AddressSanitizer + UBSan, the
# fuzzers for a bounded time, a soak sample (the bot on levels under the sanitizers and in
# windows of two sizes), short windowed runs under Xvfb (a screenshot, and a still window
# keeping time), and the web build played by touch in headless Chromium.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${JOBS:-$(nproc)}"
bash "$root/scripts/install-deps.sh"

echo "== formatting (clang-format)"
(cd "$root" && find src tests bench tools fuzz web/src \( -name '*.cpp' -o -name '*.h' \) -not -path '*/node_modules/*' -print0 |
  xargs -0 clang-format --dry-run -Werror)

echo "== layers (each file includes only headers of its own layer or below)"
bash "$root/scripts/check-layers.sh"

echo "== build and test (release, -Werror)"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORMALIN_WERROR=ON >/dev/null
cmake --build "$root/build" -j "$jobs"
ctest --test-dir "$root/build" --output-on-failure -j "$jobs" --timeout 600

echo "== clang-tidy (the checks in .clang-tidy, every file under src/)"
JOBS="$jobs" bash "$root/scripts/tidy.sh" "$root/build"

echo "== build and test (AddressSanitizer + UndefinedBehaviourSanitizer)"
cmake -S "$root" -B "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DTORMALIN_WERROR=ON \
  -DTORMALIN_SANITIZE=ON -DTORMALIN_BENCH=OFF >/dev/null
cmake --build "$root/build-asan" -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$root/build-asan" --output-on-failure -j "$jobs" --timeout 1200

bash "$root/scripts/fuzz.sh"

# The bot on every 24th level and Classic under the sanitizers, and a few levels in windows.
bash "$root/scripts/soak.sh"

echo "== windowed smoke run under Xvfb"
bash "$root/scripts/window-smoke.sh" "$root/build/tormalin"
echo "== web build and browser test (emscripten, headless Chromium as a phone)"
site="$(bash "$root/scripts/web.sh" build | tail -n 1)"
(cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
node "$root/tests/web/browser_test.mjs" "$site"
echo "All tests passed."
