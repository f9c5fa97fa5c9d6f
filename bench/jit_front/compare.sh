#!/usr/bin/env bash
# The front end beside OpenJDK's C1 compiler: builds bench-jit-front and
# bench-object-kernels in a Release tree (build/release) and runs them, then,
# when a JDK is installed, compiles bench/jit_front/java/FrontBench.java and
# runs it with C1 alone (-XX:TieredStopAtLevel=1 -Xcomp -XX:+CITime), printing
# both translation rates in IL (bytecode) bytes per second, and runs
# bench/jit_front/java/ObjectKernels.java (the object kernels) under C1.
# Figures from a loaded machine are indicative only.
#   bench/jit_front/compare.sh [--benchmark_min_time=0.5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXA_BENCH=ON >/dev/null
cmake --build "$build" -j4 --target bench-jit-front bench-object-kernels >/dev/null
"$build/bench/jit_front/bench-jit-front" "$@"
"$build/bench/jit_front/bench-object-kernels" "$@"
if command -v javac >/dev/null && command -v java >/dev/null; then
  out=$(mktemp -d)
  trap 'rm -rf "$out"' EXIT
  javac -d "$out" bench/jit_front/java/FrontBench.java bench/jit_front/java/ObjectKernels.java
  echo "OpenJDK C1 (-XX:TieredStopAtLevel=1 -Xcomp -XX:+CITime), all methods compiled at start-up:"
  java -XX:TieredStopAtLevel=1 -Xcomp -XX:+CITime -cp "$out" FrontBench | grep -E "C1 \{speed|nmethod code size|Tier1"
  echo "OpenJDK C1 (-XX:TieredStopAtLevel=1), the object kernels:"
  java -XX:TieredStopAtLevel=1 -cp "$out" ObjectKernels
fi
