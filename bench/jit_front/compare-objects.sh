#!/usr/bin/env bash
# The object kernels beside OpenJDK's C1 compiler: builds bench-object-kernels
# in a Release tree (build/release) and runs it, then, when a JDK is
# installed, runs bench/jit_front/java/ObjectKernels.java with C1 alone
# (-XX:TieredStopAtLevel=1). Figures from a loaded machine are indicative only.
#   bench/jit_front/compare-objects.sh [--benchmark_min_time=0.5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target bench-object-kernels >/dev/null
"$build/bench/jit_front/bench-object-kernels" "$@"
if command -v javac >/dev/null && command -v java >/dev/null; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  javac -d "$out" bench/jit_front/java/ObjectKernels.java
  echo "OpenJDK C1 (-XX:TieredStopAtLevel=1):"
  java -XX:TieredStopAtLevel=1 -cp "$out" ObjectKernels
fi
