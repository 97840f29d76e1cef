#!/usr/bin/env bash
# Installs what is missing, builds the application and starts it.
# Extra arguments go to the program (for example --emulate-devices=all).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target LumenStation
exec build/LumenStation_artefacts/Debug/Lumenstation "$@"
