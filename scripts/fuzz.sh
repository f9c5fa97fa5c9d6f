#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time
# from its seed corpus (generated at build time). Called by scripts/test.sh.
#   FUZZ_SECONDS: total time per target (default 60, 30 on a machine with
#     fewer than four processors, where the eleven targets run in six rounds
#     of two instead of three rounds of four).
#   FUZZ_SEED: the mutation seed (default 1). A fixed seed makes a run repeat
#     the same inputs in the same order, so a change that passed a longer run
#     here passes CI's; exploratory runs pick other seeds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
seconds=${FUZZ_SECONDS:-$((jobs >= 4 ? 60 : 30))}
seed=${FUZZ_SEED:-1}

export CC=clang CXX=clang++
# Warnings are not errors here: the gcc builds hold the code to -Werror, and
# clang-only diagnostics must not stop the fuzzing run.
cmake -S . -B build/fuzz -G Ninja -DVEXA_WERROR=OFF -DVEXA_FUZZ=ON -DVEXA_BENCH=OFF \
  -DVEXA_SANITIZE=address,undefined,fuzzer-no-link >/dev/null
cmake --build build/fuzz -j "$jobs" --target fuzz_image_open fuzz_image_open_corpus fuzz_ppdb fuzz_debug_directory \
  fuzz_pdb_corpus fuzz_method_to_ir fuzz_method_to_ir_ops fuzz_front_corpus fuzz_class_loading \
  fuzz_class_loading_corpus fuzz_custom_attr fuzz_custom_attr_corpus fuzz_signatures fuzz_assembly_name \
  fuzz_runtime_config fuzz_cilasm fuzz_small_corpus

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run() { # target, seed corpus, further libFuzzer options
  local target=$1 seeds=$2
  shift 2
  local work
  work=$(mktemp -d)
  trap 'rm -rf "$work"' RETURN
  echo "fuzzing $target for ${seconds}s from seed $seed"
  local status=0
  "build/fuzz/tests/fuzz/$target" -max_total_time="$seconds" -seed="$seed" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$work/" "$@" "$work" "$seeds" || status=$?
  if [ "$status" -ne 0 ]; then
    # The input that failed, so that it can be replayed from the log alone:
    # base64 -d | gunzip > input; then run the target with the input as argument.
    for artifact in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-*; do
      [ -f "$artifact" ] || continue
      echo "failing input $(basename "$artifact") (gzip, base64):"
      gzip -9c "$artifact" | base64 -w 120 | head -c 200000
      echo
    done
  fi
  return "$status"
}

# The targets run side by side, one per processor; each one's output is
# printed whole when all have ended.
logs=()
launch() { # target, seed corpus, further libFuzzer options
  local log
  log=$(mktemp)
  logs+=("$log")
  ( status=0; run "$@" >"$log" 2>&1 || status=$?; echo "$status" >"$log.status" ) &
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
}

launch fuzz_image_open build/fuzz/tests/fuzz/corpus/image-open
launch fuzz_ppdb build/fuzz/tests/fuzz/corpus/ppdb
launch fuzz_debug_directory build/fuzz/tests/fuzz/corpus/debug-directory
launch fuzz_method_to_ir build/fuzz/tests/fuzz/corpus/method-to-ir
launch fuzz_method_to_ir_ops build/fuzz/tests/fuzz/corpus/method-to-ir-ops
launch fuzz_custom_attr build/fuzz/tests/fuzz/corpus/custom-attr -max_len=4096
# Method signatures stay with the core library's image, as every image's do:
# no leak check, and a bounded run keeps the growth small.
launch fuzz_signatures build/fuzz/tests/fuzz/corpus/signatures -max_len=4096 -detect_leaks=0
launch fuzz_assembly_name build/fuzz/tests/fuzz/corpus/assembly-name -max_len=4096
launch fuzz_runtime_config build/fuzz/tests/fuzz/corpus/runtime-config -max_len=4096
launch fuzz_cilasm build/fuzz/tests/fuzz/corpus/cilasm
# Whole images (the core library among the seeds). Loaded images, their
# classes and static areas are kept for the life of the process (a load
# context is never unloaded), so there is no leak check and memory grows with
# every input, faster when the inputs declare large static areas. The inputs
# therefore run in a child process that is replaced from time to time (fork
# mode): its memory goes with it. A crash or a timeout still ends the run; a
# child that outgrows the memory limit is replaced.
launch fuzz_class_loading build/fuzz/tests/fuzz/corpus/class-loading -max_len=4194304 -timeout=30 -detect_leaks=0 \
  -rss_limit_mb=4096 -fork=1 -ignore_ooms=1 -ignore_timeouts=0 -ignore_crashes=0
wait

failed=0
for log in "${logs[@]}"; do
  cat "$log"
  [ "$(cat "$log.status" 2>/dev/null || echo 1)" = 0 ] || failed=1
  rm -f "$log" "$log.status"
done
exit "$failed"
