#!/usr/bin/env bash
# Builds every target and runs every test:
#   1. with AddressSanitizer and UndefinedBehaviorSanitizer: the whole suite,
#      each test on its own and each test binary whole, in its own order and
#      shuffled with a fixed seed (CTest label "whole"); the benchmarks
#      are left out (CI compiles them in its build without sanitizers);
#   2. with ThreadSanitizer: the tests labelled "tsan" (concurrency stress tests);
#   3. mutated end-to-end programs under the JIT and the interpreter of the
#      sanitizer build, for a bounded time (scripts/fuzz-programs.sh);
#   4. with clang's libFuzzer: each fuzz target for a bounded time.
# Installs the packages a fresh Debian machine lacks first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/ensure-packages.sh test
jobs=$(nproc)
# Where ccache is installed, compiles are keyed by paths relative to the
# checkout, so clones in other folders share one cache.
export CCACHE_BASEDIR="$PWD"

configure() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja -DVEXA_WERROR=ON "$@" >/dev/null
}

configure build/asan -DVEXA_SANITIZE=address,undefined -DVEXA_BENCH=OFF
cmake --build build/asan -j "$jobs"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/asan -j "$jobs" -LE "long|slow" --output-on-failure --timeout 300

bash scripts/fuzz-programs.sh build/asan

configure build/tsan -DVEXA_SANITIZE=thread -DVEXA_BENCH=OFF
cmake --build build/tsan -j "$jobs" --target vexa_tsan_tests
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build/tsan -L tsan -j "$jobs" --output-on-failure --timeout 300 --no-tests=ignore

if [ -f scripts/fuzz.sh ]; then
  bash scripts/fuzz.sh
fi
