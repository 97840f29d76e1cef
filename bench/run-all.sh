#!/usr/bin/env bash
# Builds the benchmarks in Release (build-bench) and runs each once, briefly.
#   bench/run-all.sh [build directory [CMake options...]]
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$source_dir/build-bench}
shift $(( $# > 0 ? 1 : 0 ))
# One build job per core unless CMAKE_BUILD_PARALLEL_LEVEL gives their number (cmake --build takes it).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

cmake -S "$source_dir" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMEN_BENCH=ON "$@" > /dev/null
cmake --build "$build_dir" --target bench_midi_flood LumenStation

"$build_dir/bench/bench_midi_flood" 2
"$source_dir/bench/idle-wakeups.sh" "$build_dir/LumenStation_artefacts/Release/Lumenstation" all 3
cmake --build "$build_dir" --target bench_lightfx > /dev/null && "$build_dir/bench/bench_lightfx" 200 10   # brief: 10 bursts, 10 s on the real timer
cmake --build "$build_dir" --target bench_lightfx_editor > /dev/null && env -u DISPLAY "$build_dir/bench/bench_lightfx_editor" 5 1
# On an X server of its own: brief, 1 s idle and 2 stand-in choosers for each window count.
cmake --build "$build_dir" --target bench_process_window_tie > /dev/null && "$build_dir/bench/bench_process_window_tie" 100,300,1000 1 2
