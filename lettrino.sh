#!/usr/bin/env bash
# Builds the game and starts it in the current directory, where it keeps "Lettrino.dat".
# The game has a build folder of its own, build-game/, configured with every option it relies
# on each time, so that the test command's build/ and this one never change each other.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/install-deps.sh" --run
cmake -S "$root" -B "$root/build-game" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DLETTRINO_BENCH=OFF -DLETTRINO_FUZZ=OFF -DLETTRINO_SANITIZE=OFF -DLETTRINO_WERROR=OFF >/dev/null
cmake --build "$root/build-game" -j"$(nproc)" --target Lettrino
exec "$root/build-game/app/Lettrino"
