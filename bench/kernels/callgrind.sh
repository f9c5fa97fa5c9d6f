#!/usr/bin/env bash
# Instructions per element of the loop kernels under callgrind: each kernel
# runs at N and 2N; the difference in instructions, divided by N and by the
# million elements one pass of these kernels covers, is the cost of one
# element without start-up and compile time. Instruction counts, unlike wall
# times, are steady on a loaded machine.
#
#   callgrind.sh [--vexa-run PATH] [--cilasm PATH] [--n N] [-- VEXA-RUN-OPTIONS...] [KERNEL...]
#
# Kernels default to the loop kernels: span-sum string-chars sieve dot128
# sum128 dot-scalar sum-scalar. Options after "--" go to vexa-run (for
# instance --optimize=ssa,abcrem). Each kernel's C peer (c/KERNEL.c, g++ -O2,
# as run.sh builds it) is measured in the same run, and the table gives the
# ratio of the two.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
vexa_run="$root/build/release/tools/vexa-run/vexa-run"
cilasm="$root/build/release/tools/cilasm/cilasm"
n=2
options=()
kernels=()
while [ $# -gt 0 ]; do
  case "$1" in
    --vexa-run) vexa_run=$2; shift 2 ;;
    --cilasm) cilasm=$2; shift 2 ;;
    --n) n=$2; shift 2 ;;
    --) shift; while [ $# -gt 0 ] && [ "${1#-}" != "$1" ]; do options+=("$1"); shift; done ;;
    *) kernels+=("$1"); shift ;;
  esac
done
[ ${#kernels[@]} -gt 0 ] || kernels=(span-sum string-chars sieve dot128 sum128 dot-scalar sum-scalar)
command -v valgrind >/dev/null || { echo "callgrind.sh: valgrind not found" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# instructions COMMAND...: the whole run's instruction count.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$@" >/dev/null 2>"$work/err" ||
    { cat "$work/err" >&2; exit 1; }
  sed -n 's/^summary: *//p' "$work/out"
}

# per_element COMMAND...: instructions of one element (runs at N and 2N).
per_element() {
  local one two
  one=$(instructions "$@" "$n")
  two=$(instructions "$@" $((2 * n)))
  awk -v a="$one" -v b="$two" -v n="$n" 'BEGIN { printf "%.2f", (b - a) / n / 1e6 }'
}

printf '%-14s %10s %10s %8s\n' kernel vexa c ratio
for k in "${kernels[@]}"; do
  "$cilasm" --exe -o "$work/$k.exe" "$here/il/$k.il" "$here/il/kernel-io.il" "$root/tests/e2e/host.il"
  g++ -O2 -x c++ -o "$work/$k" "$here/c/$k.c"
  vexa=$(per_element "$vexa_run" "${options[@]}" "$work/$k.exe")
  c=$(per_element "$work/$k")
  awk -v k="$k" -v v="$vexa" -v c="$c" 'BEGIN { printf "%-14s %10.2f %10.2f %8s\n", k, v, c, (c > 0 ? sprintf("%.2f", v / c) : "-") }'
done
