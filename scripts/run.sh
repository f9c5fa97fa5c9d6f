#!/usr/bin/env bash
# Builds the system (optimised). The launcher that runs the application's
# entry assembly does not exist yet, so this builds every library and tool and
# says so. Installs the build packages a fresh Debian machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)"
echo "Built every library and tool in build/release; the launcher is not built yet, so there is no application to run."
