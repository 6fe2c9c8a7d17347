#!/usr/bin/env bash
# Builds and runs every test: the game as the README's Install section builds it (Release), the
# sanitizer build, a short fuzzing session of each fuzz target (the save-file reader, and
# records on the shown window), one pass of the benchmarks, and last the plain build's tests,
# whose summary ends it.
#
#   --skip=sanitize,fuzz,bench   leaves out the passes named
#   --plain                      the Release game, the plain build and its tests alone
#                                (--skip=sanitize,fuzz,bench)
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
jobs="$(nproc)"

skip=","
for arg in "$@"; do
  case "$arg" in
    --plain) skip+="sanitize,fuzz,bench," ;;
    --skip=*) skip+="${arg#--skip=}," ;;
    *) echo "usage: $0 [--plain] [--skip=sanitize,fuzz,bench]" >&2; exit 2 ;;
  esac
done
runs() { [[ "$skip" != *",$1,"* ]]; }

"$root/scripts/install-deps.sh"

export QT_QPA_PLATFORM=offscreen
# Every compiler the releases bring must find nothing to warn of.
werror=-DLETTRINO_WERROR=ON
# Each build folder is this script's own (the game's is build-game/) and is configured with
# every option its pass relies on, whatever an earlier configure left in its cache; a build
# that ctest finds no test in fails.

echo "== build"
bench=ON
runs bench || bench=OFF
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$werror" -DBUILD_TESTING=ON \
  -DLETTRINO_BENCH="$bench" -DLETTRINO_FUZZ=OFF -DLETTRINO_SANITIZE=OFF >/dev/null
cmake --build "$root/build" -j"$jobs"

# The Install section's configuration, the game alone: an optimiser that goes further finds what
# the plain build's does not, so that no build type the README names goes unseen by -Werror.
echo "== the game built for installing (Release)"
cmake -S "$root" -B "$root/build-release-check" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DLETTRINO_BENCH=OFF "$werror" -DLETTRINO_FUZZ=OFF -DLETTRINO_SANITIZE=OFF >/dev/null
cmake --build "$root/build-release-check" -j"$jobs" --target Lettrino

if runs sanitize; then
  echo "== tests with address and undefined-behaviour sanitizers"
  cmake -S "$root" -B "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug "$werror" -DBUILD_TESTING=ON \
    -DLETTRINO_SANITIZE=ON -DLETTRINO_BENCH=OFF -DLETTRINO_FUZZ=OFF >/dev/null
  cmake --build "$root/build-sanitize" -j"$jobs"
  (cd "$root/build-sanitize" && \
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
    LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0" \
    UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    ctest --output-on-failure --no-tests=error -j"$jobs")
fi

if runs fuzz && [ -f "$root/fuzz/run.sh" ]; then
  echo "== fuzzing the save-file reader and records on the window"
  LETTRINO_WERROR=ON bash "$root/fuzz/run.sh" "$root/build-fuzz"
fi

if runs bench; then
  echo "== benchmarks (one short pass)"
  # The short pass leaves out the 100,000-tile sizes of the shown window, with and without a
  # screen reader, which take minutes each; each benchmark is bounded in time, so that one that
  # stops answering cannot hold the run.
  for bench in "$root"/build/bench/*Bench; do
    [ -x "$bench" ] || continue
    filter=()
    case "$(basename "$bench")" in
      ShownWindowBench | AccessibilityBench) filter=(--benchmark_filter=-/100000) ;;
    esac
    timeout 600 "$bench" --benchmark_min_time=0.05 "${filter[@]}"
  done
  # The shown window once more as on a desktop at 200 %: each command should stand to its floor
  # as it does at 1.
  shown="$root/build/bench/ShownWindowBench"
  [ ! -x "$shown" ] || timeout 600 "$shown" --scale=2 --benchmark_min_time=0.05 --benchmark_filter=-/100000
fi

echo "== tests"
(cd "$root/build" && ctest --output-on-failure --no-tests=error -j"$jobs")
