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
# instance --optimize=ssa,abcrem).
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

# instructions EXE N: the whole run's instruction count.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "$vexa_run" "${options[@]}" "$1" "$2" \
    >/dev/null 2>"$work/err" || { cat "$work/err" >&2; exit 1; }
  sed -n 's/^summary: *//p' "$work/out"
}

printf '%-14s %s\n' kernel "instructions/element"
for k in "${kernels[@]}"; do
  "$cilasm" --exe -o "$work/$k.exe" "$here/il/$k.il" "$here/il/kernel-io.il" "$root/tests/e2e/host.il"
  one=$(instructions "$work/$k.exe" "$n")
  two=$(instructions "$work/$k.exe" $((2 * n)))
  awk -v k="$k" -v a="$one" -v b="$two" -v n="$n" 'BEGIN { printf "%-14s %.2f\n", k, (b - a) / n / 1e6 }'
done
