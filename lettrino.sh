#!/usr/bin/env bash
# Builds the game and starts it in the current directory, where it keeps "Lettrino.dat".
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh" --run
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF -DLETTRINO_BENCH=OFF >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target Lettrino
exec "$root/build/app/Lettrino"
