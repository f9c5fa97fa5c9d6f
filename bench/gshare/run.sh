#!/usr/bin/env bash
# Generic sharing of value-type instantiations, measured under vexa-run:
#  - bodies: one generic class used with 50 distinct enum types; the methods
#    compiled and the JIT time with value types unshared (the default), with
#    partial sharing (VEXA_DEBUG=partial-sharing) and with sharing off
#    (--optimize=-gshared);
#  - kernel: a generic element-copy loop over int32[] run unshared, shared
#    (partial sharing) and as gsharedvt code (--optimize=gsharedvt);
#    the time per pass is the difference between N and 2N passes, divided by N,
#    so start-up and compilation drop out. Shared code is expected within 1.5x
#    of unshared code.
#
#  - with --callgrind, the kernel's instructions per element instead (unshared
#    and gsharedvt, counted by valgrind's callgrind, the difference between N
#    and 2N passes), a figure that a loaded machine does not disturb.
#
#   run.sh [--callgrind] [--build DIR] [--vexa-run PATH] [--cilasm PATH] [--work DIR]
#
# Without --vexa-run/--cilasm the tools are taken from the build directory
# (build/release by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/bench/tool-options.sh"
read_tool_options callgrind -- "$@"

"$here/make-bodies-il.sh" 50 >"$work/bodies.il"
io=("$root/bench/kernels/il/kernel-io.il" "$root/tests/e2e/host.il")
"$cilasm" --exe -o "$work/bodies.exe" "$work/bodies.il" "${io[@]}"
"$cilasm" --exe -o "$work/copy.exe" "$here/copy-kernel.il" "${io[@]}"

# field NAME: a number from the --timing line in $work/timing.
field() { sed -n "s/.*\"$1\": \([0-9.]*\).*/\1/p" "$work/timing"; }

# timed LABEL ENV COMMAND...: one run; its --timing line goes to $work/timing.
timed() {
  local env_value=$1; shift
  if ! env VEXA_DEBUG="$env_value" "$vexa_run" --timing -q "$@" >"$work/out" 2>"$work/timing"; then
    echo "gshare: '$*' failed:" >&2
    cat "$work/timing" >&2
    exit 1
  fi
}

# instructions PASSES OPTION...: the instructions the whole run of the kernel executes.
instructions() {
  local passes=$1; shift
  valgrind --tool=callgrind --callgrind-out-file="$work/callgrind.out" \
    "$vexa_run" -q "$@" "$work/copy.exe" "$passes" >"$work/out" 2>"$work/valgrind.log" || {
    echo "gshare: callgrind run failed:" >&2
    cat "$work/valgrind.log" >&2
    exit 1
  }
  sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/callgrind.out"
}

if [ "$callgrind" = 1 ]; then
  echo "kernel: generic copy of int32 elements, instructions per element (callgrind)"
  n=20
  declare -A per_element=()
  for mode in unshared gsharedvt; do
    options=()
    [ "$mode" = gsharedvt ] && options=(--optimize=gsharedvt)
    i1=$(instructions "$n" "${options[@]}")
    i2=$(instructions "$((n * 2))" "${options[@]}")
    # Each pass copies the 4096 elements twice.
    per_element[$mode]=$(awk -v a="$i1" -v b="$i2" -v n="$n" 'BEGIN { printf "%.2f", (b - a) / (n * 2 * 4096) }')
    printf '%-22s %10s instructions per element\n' "$mode" "${per_element[$mode]}"
  done
  awk -v g="${per_element[gsharedvt]}" -v u="${per_element[unshared]}" \
    'BEGIN { if (u > 0) printf "gsharedvt/unshared: %.2f (goal <= 1.5)\n", g / u }'
  exit 0
fi

echo "bodies: Cell<T> with 50 enum types"
printf '%-22s %10s %10s %10s\n' mode methods jit_ms checksum
for mode in unshared partial off; do
  case $mode in
    unshared) timed "" "$work/bodies.exe" ;;
    partial) timed partial-sharing "$work/bodies.exe" ;;
    off) timed "" --optimize=-gshared "$work/bodies.exe" ;;
  esac
  printf '%-22s %10s %10s %10s\n' "$mode" "$(field compiled_methods)" "$(field jit_ms)" "$(cat "$work/out")"
done

echo
echo "kernel: generic copy of 4096 int32 elements, ns per pass"
n=2000
declare -A per_pass=()
for mode in unshared partial gsharedvt; do
  env_value=""
  options=()
  [ "$mode" = partial ] && env_value=partial-sharing
  [ "$mode" = gsharedvt ] && options=(--optimize=gsharedvt)
  timed "$env_value" "${options[@]}" "$work/copy.exe" "$n"; t1=$(field exec_ms); s1=$(cat "$work/out")
  timed "$env_value" "${options[@]}" "$work/copy.exe" "$((n * 2))"; t2=$(field exec_ms); s2=$(cat "$work/out")
  per_pass[$mode]=$(awk -v a="$t1" -v b="$t2" -v n="$n" 'BEGIN { printf "%.1f", (b - a) * 1e6 / n }')
  printf '%-22s %10s ns   checksums %s %s\n' "$mode" "${per_pass[$mode]}" "$s1" "$s2"
done
awk -v s="${per_pass[partial]}" -v g="${per_pass[gsharedvt]}" -v u="${per_pass[unshared]}" \
  'BEGIN { if (u > 0) printf "shared/unshared: %.2f, gsharedvt/unshared: %.2f (goal <= 1.5)\n", s / u, g / u }'
