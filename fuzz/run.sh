#!/usr/bin/env bash
# Builds both fuzz targets with clang in the folder given as argument and runs each for a
# bounded time: the tile record reader (fuzz_tile_record) and records read onto the shown main
# window (fuzz_tile_window). Each starts from its corpus kept in fuzz/corpus/<target>, so that
# it begins with the coverage that earlier runs reached, and from the known-good records.
# Fails on any crash, leak, hang, oversized allocation or sanitizer report; the input that
# caused it is left in <folder>/fuzz-artifacts.
#
#   FUZZ_SECONDS   seconds for each target (default 30)
#   LETTRINO_WERROR=ON   fail the build on any compiler warning
#   FUZZ_MERGE=1   afterwards, merge what the run found into the kept corpora, minimised
set -euo pipefail
if [ $# -ne 1 ]; then
  echo "usage: $0 <build-folder>" >&2
  exit 2
fi
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$1"
seconds="${FUZZ_SECONDS:-30}"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DLETTRINO_FUZZ=ON -DLETTRINO_SANITIZE=ON -DLETTRINO_WERROR="${LETTRINO_WERROR:-OFF}" -DLETTRINO_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_tile_record fuzz_tile_window fuzz_tile_record_seeds

seeds="$build/fuzz-seeds"
artifacts="$build/fuzz-artifacts"
rm -rf "$seeds" "$artifacts"
mkdir -p "$seeds" "$artifacts"
ASAN_OPTIONS="detect_leaks=0" "$build/fuzz/fuzz_tile_record_seeds" "$seeds"

# A small quarantine: freed memory is reused after 16 MB rather than 256, so that an input
# does not touch fresh pages with every allocation; a use after free within one input is found
# all the same. No input may allocate more than a few megabytes: lengths are checked against
# the bytes that remain before anything is allocated.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0:quarantine_size_mb=16"
export LSAN_OPTIONS="suppressions=$root/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

# Target, the largest input, the allocation limit in MB.
run() {
  local target="$1" max_len="$2" malloc_limit="$3"
  local kept="$root/fuzz/corpus/$target" found="$build/fuzz-corpus/$target"
  mkdir -p "$kept" "$found"
  echo "== $target for ${seconds}s"
  "$build/fuzz/fuzz_$target" "$found" "$kept" "$seeds" \
    -dict="$root/fuzz/tile_record.dict" \
    -max_total_time="$seconds" -max_len="$max_len" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb="$malloc_limit" \
    -artifact_prefix="$artifacts/" -print_final_stats=1
  if [ "${FUZZ_MERGE:-0}" = 1 ]; then
    local merged="$build/fuzz-merged/$target"
    rm -rf "$merged" && mkdir -p "$merged"
    "$build/fuzz/fuzz_$target" -merge=1 "$merged" "$kept" "$found" "$seeds" -max_len="$max_len" >/dev/null 2>&1
    rm -rf "$kept" && mv "$merged" "$kept"
    echo "== $target: $(ls "$kept" | wc -l) inputs kept in fuzz/corpus/$target"
  fi
}

# Records are read from any number of bytes up to 64 KiB; a window holds a few hundred tiles.
run tile_record 65536 16
run tile_window 4096 64
