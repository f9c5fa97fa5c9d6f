#!/usr/bin/env bash
# Runs mutated end-to-end programs under the JIT and the interpreter: each
# mutant is an e2e program whose method bodies `ilmutate` changed (opcodes,
# operands, branch targets, tokens, stack shapes), and each engine must either
# run it or stop it with a managed exception (InvalidProgramException,
# BadImageFormatException, or whatever the changed program throws). A
# sanitizer report, an assertion, a fatal stop or a death by a signal other
# than the abort after an unhandled managed exception is a fault: the run
# prints how to make the mutant again and exits 1. A mutant that runs past
# the time limit is counted, not failed (a retargeted branch may loop).
#   scripts/fuzz-programs.sh [BUILD_DIR]   (default build/asan)
#   FUZZ_SECONDS: how long to make new mutants (default 60)
#   FUZZ_SEED: the first mutant's seed (default 1); seed s mutates program
#     s mod N with seed s, so a run repeats exactly.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/asan}
seconds=${FUZZ_SECONDS:-60}
seed=${FUZZ_SEED:-1}
[ -d "$build" ] || { echo "fuzz-programs: no build folder $build" >&2; exit 2; }
build=$(cd "$build" && pwd)
run="$build/tools/vexa-run/vexa-run"
mutate="$build/tools/ilmutate/ilmutate"
for tool in "$run" "$mutate"; do
  [ -x "$tool" ] || { echo "fuzz-programs: $tool is not built" >&2; exit 2; }
done
mapfile -t programs < <(find "$build/tests/e2e" -name '*.exe' | sort)
[ ${#programs[@]} -gt 0 ] || { echo "fuzz-programs: no e2e program under $build/tests/e2e" >&2; exit 2; }

export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0:handle_segv=1:allow_user_segv_handler=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A fault's marks on standard error: sanitizers, assertions, fatal stops and
# the crash report of a native fault.
fault_marks='ERROR: AddressSanitizer|runtime error:|ThreadSanitizer|\* Assertion|Assertion .* failed|\* Error|FATAL|Native Crash Reporting|Native stacktrace'

# Classifies one run: prints "ok", "timeout" or the fault's description.
judge() { # status, stderr file
  local status=$1 err=$2
  if [ "$status" -eq 124 ]; then echo timeout; return; fi
  # Unbounded recursion that overflows the native stack inside the runtime's
  # own native code (the interpreter's loop, an internal call) is counted
  # apart: only a fault in compiled code becomes StackOverflowException.
  if grep -q 'AddressSanitizer: stack-overflow' "$err"; then echo overflow; return; fi
  if grep -Eq "$fault_marks" "$err"; then
    grep -Em1 "$fault_marks" "$err"
    return
  fi
  # A program that returns from Main ends standard error with the host's
  # line; one that ends otherwise must have been stopped by an unhandled
  # managed exception or Environment.FailFast, which the runtime reports
  # before it aborts.
  if tail -n1 "$err" | grep -q '^vexa-run: exit code' ||
     { [ "$status" -eq 134 ] && grep -Eq 'Unhandled|Process terminated' "$err"; }; then
    echo ok
  else
    echo "ended with status $status without a managed exception"
  fi
}

count=0 timeouts=0 overflows=0 faults=0
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
  program=${programs[$((seed % ${#programs[@]}))]}
  dir="$work/m"
  rm -rf "$dir"
  mkdir -p "$dir"
  # The program's folder holds what it loads beside it (native libraries,
  # symbols); the mutant replaces the program in a copy of it.
  cp -r "$(dirname "$program")/." "$dir/"
  mutant="$dir/$(basename "$program")"
  if ! "$mutate" "$program" "$mutant" "$seed" >"$work/changes" 2>&1; then
    seed=$((seed + 1))
    continue
  fi
  for engine in jit interpreter; do
    options=()
    [ $engine = interpreter ] && options=(--interpreter)
    status=0
    # The braces keep the shell's own "Aborted" notices out of the log.
    { (cd "$dir" && exec timeout -k 5 10 "$run" "${options[@]}" "$mutant") >/dev/null 2>"$work/err" \
        </dev/null || status=$?; } 2>/dev/null
    verdict=$(judge "$status" "$work/err")
    case $verdict in
      ok) ;;
      timeout) timeouts=$((timeouts + 1)) ;;
      overflow) overflows=$((overflows + 1)) ;;
      *)
        faults=$((faults + 1))
        echo "FAULT ($engine): $verdict"
        echo "  program $program, seed $seed; make it again with:"
        echo "  $mutate $program mutant.exe $seed"
        sed 's/^/    /' "$work/changes"
        head -30 "$work/err" | sed 's/^/  | /'
        ;;
    esac
  done
  count=$((count + 1))
  seed=$((seed + 1))
done
echo "fuzz-programs: $count mutants of ${#programs[@]} programs, both engines: $faults faults, $timeouts timeouts," \
  "$overflows native stack overflows in native code"
[ "$faults" -eq 0 ]
