#!/usr/bin/env bash
# Installs what is missing, builds the application optimised (its own build
# folder, build-release, apart from the tests' debug and sanitizer builds) and
# starts it. Extra arguments go to the program as they are given (for example
# --emulate-devices=all or --emulate-devices all).
# Run again with nothing changed, it only checks: the folder is configured once,
# and the build itself re-runs CMake when a CMake file changes.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
dir=build-release
[ -f "$dir/build.ninja" ] || cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$dir" --target LumenStation
exec "$dir/LumenStation_artefacts/Release/Lumenstation" "$@"
