#!/usr/bin/env bash
# Builds the tile record fuzzer with clang in the folder given as argument and runs it for
# about a minute from the known-good records. Fails on any crash, leak, hang, oversized
# allocation or sanitizer report; the input that caused it is left in <folder>/fuzz-artifacts.
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <build-folder>" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seconds="${FUZZ_SECONDS:-60}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DLETTRINO_FUZZ=ON -DLETTRINO_SANITIZE=ON -DLETTRINO_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_tile_record fuzz_tile_record_seeds

seeds="$build/fuzz-seeds"
corpus="$build/fuzz-corpus"
artifacts="$build/fuzz-artifacts"
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$corpus" "$artifacts"
ASAN_OPTIONS="detect_leaks=0" "$build/fuzz/fuzz_tile_record_seeds" "$seeds"

# No input may allocate more than a few megabytes: lengths are checked against the bytes
# that remain before anything is allocated, and inputs stay below 64 KiB.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
"$build/fuzz/fuzz_tile_record" "$corpus" "$seeds" \
  -dict="$root/fuzz/tile_record.dict" \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=1024 -malloc_limit_mb=16 \
  -artifact_prefix="$artifacts/" -print_final_stats=1
