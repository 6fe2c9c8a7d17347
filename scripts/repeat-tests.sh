#!/usr/bin/env bash
# Runs a build's whole ctest N times, as the suite runs in CI, to find the tests that fail only
# now and then. Each run's failures are listed as they come; at the end, a tally per test.
#
#   scripts/repeat-tests.sh BUILD-FOLDER N [ctest options]
#
# The runs go on after a failure. The exit status is 1 if any run failed.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD-FOLDER N [ctest options]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
runs="$2"
shift 2
export QT_QPA_PLATFORM=offscreen

failed_runs=0
declare -A tally=()
declare -A skipped=()
for ((run = 1; run <= runs; run++)); do
  start=$SECONDS
  log="$(mktemp)"
  (cd "$build" && ctest --output-on-failure --no-tests=error -j"$(nproc)" "$@") >"$log" 2>&1
  status=$?
  summary="$(grep -E '^[0-9]+% tests passed' "$log" || echo 'no summary')"
  echo "run $run/$runs: $summary, $((SECONDS - start)) s"
  while read -r name; do
    [ -n "$name" ] || continue
    tally[$name]=$((${tally[$name]:-0} + 1))
    echo "  failed: $name"
  done < <(sed -n '/^The following tests FAILED:/,$ s/^[[:space:]]*[0-9]* - \([^ ]*\) (.*/\1/p' "$log" | sort -u)
  while read -r name; do
    [ -n "$name" ] || continue
    skipped[$name]=$((${skipped[$name]:-0} + 1))
  done < <(sed -n 's/^[[:space:]]*[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*\*\*\*Skipped.*/\1/p' "$log")
  if [ "$status" -ne 0 ]; then
    failed_runs=$((failed_runs + 1))
    cp "$log" "$build/repeat-run-$run.log"
    echo "  its output: $build/repeat-run-$run.log"
  fi
  rm -f "$log"
done

echo "== $((runs - failed_runs)) of $runs runs passed"
for name in "${!tally[@]}"; do echo "failed ${tally[$name]}x: $name"; done
for name in "${!skipped[@]}"; do echo "skipped ${skipped[$name]}x: $name"; done
[ "$failed_runs" -eq 0 ]
