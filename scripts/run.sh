#!/usr/bin/env bash
# Builds the system (optimised) and runs its main job: the application
# bundle build/release/Yarrowfin.app, whose executable Contents/MacOS/Yarrowfin
# is the launcher. It starts the runtime from the bundle's assembly directory
# Contents/VexaBundle (the entry assembly Yarrowfin.dll, the core library and
# runtimeconfig.bin) and runs the entry assembly's Main on the main thread;
# Main's result is the process's exit code. The bundle's entry assembly is for
# now the console variant of the application (managed/samples/Yarrowfin.Console.il),
# whose Main returns 42. Prints how the launcher ended and exits 0 when it
# ended with the sample's 42. Installs the build packages a fresh Debian
# machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target yarrowfin_bundle

app=build/release/Yarrowfin.app
echo "Running the application: $app/Contents/MacOS/Yarrowfin"
set +e
"$app/Contents/MacOS/Yarrowfin"
status=$?
set -e
if [ "$status" -gt 128 ]; then
  echo "Yarrowfin was stopped by signal $((status - 128)) ($(kill -l "$((status - 128))" 2>/dev/null || echo unknown))."
  exit 1
fi
echo "Yarrowfin exited with status $status (the sample's Main returns 42)."
[ "$status" -eq 42 ]
