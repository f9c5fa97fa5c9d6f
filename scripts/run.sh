#!/usr/bin/env bash
# Builds the runtime and its test host (optimised) and runs the sample program
# managed/samples/greeting.il through the test host tools/vexa-run, printing
# what the program and the host write. The launcher that runs an application
# bundle is not built yet; the host runs the same start-up sequence over the
# real runtime. While the runtime cannot run the sample to its end yet (see
# "What it does not do yet" in README.md), this prints what the host reports
# and how it ended, and still exits 0. Installs the build packages a fresh
# Debian machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh build
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j "$(nproc)" --target vexa-run sample_greeting

sample=build/release/managed/samples/Greeting.exe
echo "Running the sample: build/release/tools/vexa-run/vexa-run $sample"
set +e
build/release/tools/vexa-run/vexa-run "$sample"
status=$?
set -e
if [ "$status" -gt 128 ]; then
  echo "vexa-run was stopped by signal $((status - 128)) ($(kill -l "$((status - 128))" 2>/dev/null || echo unknown)): the sample did not run to its end."
else
  echo "vexa-run exited with status $status."
fi
