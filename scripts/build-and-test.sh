#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, first in a
# plain debug build, then in a build with AddressSanitizer and UBSan (the
# screenshot scripts only in the first). In every build here, the benchmarks'
# among them, a compiler warning in the project's own code fails the build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# The builds run one job per core unless CMAKE_BUILD_PARALLEL_LEVEL gives their number: cmake
# --build takes it when no -j is given, here and in the benchmarks' script. The tests run one per
# core either way.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
jobs=$(nproc)
export no_proxy=127.0.0.1,localhost

cmake -S . -B build -G Ninja -DLUMEN_WARNINGS_AS_ERRORS=ON
cmake --build build
(cd build && env -u DISPLAY ctest --output-on-failure -j"$jobs" --timeout 300)

cmake -S . -B build-asan -G Ninja -DLUMEN_SANITIZE=ON -DLUMEN_WARNINGS_AS_ERRORS=ON
cmake --build build-asan
# The screenshot scripts (label gui) drive the whole program under Xvfb, each on
# a display of its own; they ran above, and every code path they reach is also run
# by the test programs here, so the sanitizer pass leaves them out.
(cd build-asan && env -u DISPLAY ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
   ctest --output-on-failure -j"$jobs" --timeout 600 -LE gui)

# Benchmarks: a Release build, each run once briefly (they print figures, assert no times).
bash bench/run-all.sh build-bench -DLUMEN_WARNINGS_AS_ERRORS=ON
