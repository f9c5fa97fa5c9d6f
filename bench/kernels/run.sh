#!/usr/bin/env bash
# The kernels (fib, sieve, nbody, binary-trees, delegates, virtual calls, a property
# getter, division by constants, a branchy max/min scan, a span sum, atomic increments,
# a string's characters, a Vector128<float> dot product and a Vector128<int> sum beside
# the same loops one element at a time), each in ILAsm under vexa-run,
# in C built with g++ -O2 (the vector kernels with SSE intrinsics) and in Java
# (when a JDK is installed; once as the JVM runs it, "java", once with C1 alone,
# "java-c1": -XX:TieredStopAtLevel=1, once interpreted only, "java-int": -Xint; the
# ILAsm versions also under vexa-run's interpreter, "vexa-interp"), timed at N and
# 2N through the fork/exec runner (wall time and peak RSS of each process).
# The difference between the two runs, divided by N, is the cost of one
# iteration without start-up and compile time. The three versions' checksums
# must agree: the script fails when two that ran differ. Start-up is an empty
# Main under vexa-run and under java.
#
#   run.sh [--small] [--build DIR] [--vexa-run PATH] [--cilasm PATH] [--work DIR]
#
# --small runs each kernel at a small N (CI: the checksums only) and writes no
# CSV; otherwise the table is also written to bench/results/kernels-TIME.csv.
# Without --vexa-run/--cilasm the tools are taken from the build directory
# (build/release by default).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
source "$root/bench/tool-options.sh"
read_tool_options small -- "$@"

kernels=(fib sieve nbody binary-trees delegates virtual getter divide minmax span-sum interlocked string-chars
         dot128 dot-scalar sum128 sum-scalar)
declare -A java_class=([fib]=Fib [sieve]=Sieve [nbody]=NBody [binary-trees]=BinaryTrees [delegates]=Delegates
                       [virtual]=Virtual [getter]=Getter [divide]=Divide [minmax]=MinMax [span-sum]=SpanSum
                       [interlocked]=Interlocked [string-chars]=StringChars
                       [dot128]=Dot128 [dot-scalar]=DotScalar [sum128]=Sum128 [sum-scalar]=SumScalar)
if [ "$small" = 1 ]; then
  declare -A base_n=([fib]=2 [sieve]=2 [nbody]=5 [binary-trees]=1 [delegates]=1 [virtual]=1 [getter]=1 [divide]=2
                     [minmax]=2 [span-sum]=2 [interlocked]=1 [string-chars]=2
                     [dot128]=1 [dot-scalar]=1 [sum128]=1 [sum-scalar]=1)
else
  declare -A base_n=([fib]=200 [sieve]=50 [nbody]=2000 [binary-trees]=20 [delegates]=20 [virtual]=100 [getter]=100
                     [divide]=100 [minmax]=200 [span-sum]=200 [interlocked]=20 [string-chars]=200
                     [dot128]=500 [dot-scalar]=200 [sum128]=500 [sum-scalar]=200)
fi

# The runner and the C versions.
cc -O2 -o "$work/runner" "$here/runner.c"
for k in "${kernels[@]}"; do
  g++ -O2 -x c++ -o "$work/$k" "$here/c/$k.c"
done

# The Java versions, when a JDK is installed.
have_java=0
if command -v javac >/dev/null && command -v java >/dev/null; then
  mkdir -p "$work/java"
  javac -d "$work/java" "$here"/java/*.java
  have_java=1
else
  echo "kernels: no JDK (javac and java) found; the Java column is skipped"
fi

# The ILAsm versions, assembled beside the program's core library.
have_vexa=0
vexa_note=""
if [ -x "$cilasm" ] && [ -x "$vexa_run" ]; then
  mkdir -p "$work/il"
  for k in "${kernels[@]}"; do
    "$cilasm" --exe -o "$work/il/$k.exe" "$here/il/$k.il" "$here/il/kernel-io.il" "$root/tests/e2e/host.il"
  done
  "$cilasm" --exe -o "$work/il/empty.exe" "$here/il/empty.il"
  have_vexa=1
else
  vexa_note="vexa-run or cilasm not built (looked for $vexa_run and $cilasm)"
fi

# run NAME COMMAND...: runs through the runner; sets out (stdout), wall, rss, status.
run() {
  local name=$1; shift
  set +e
  "$work/runner" -o "$work/$name.measure" "$@" >"$work/$name.out" 2>"$work/$name.err"
  set -e
  read -r wall rss status <"$work/$name.measure"
  out="$(cat "$work/$name.out")"
}

# Prints comma-separated lines as aligned columns.
table() {
  awk -F, '{ for (i = 1; i <= NF; i++) { cell[NR, i] = $i; if (length($i) > w[i]) w[i] = length($i) }
             if (NF > cols) cols = NF; rows = NR }
           END { for (r = 1; r <= rows; r++) { line = ""
                   for (i = 1; i <= cols; i++) line = line sprintf("%-" (w[i] + 2) "s", cell[r, i])
                   sub(/ +$/, "", line); print line } }'
}

# The first line the host wrote when a run did not give a checksum.
host_report() { awk '!/^vexa-run: exit code/ { print; exit }' "$1"; }

failed=0
rows=()
for k in "${kernels[@]}"; do
  n=${base_n[$k]}
  n2=$((n * 2))
  declare -A sum=() t1=() t2=() peak=()
  impls=(c)
  [ "$have_java" = 1 ] && impls+=(java java-c1 java-int)
  [ "$have_vexa" = 1 ] && impls+=(vexa vexa-interp)
  for impl in "${impls[@]}"; do
    for count in "$n" "$n2"; do
      case "$impl" in
        c) run "$k-c-$count" "$work/$k" "$count" ;;
        java) run "$k-java-$count" java -cp "$work/java" "${java_class[$k]}" "$count" ;;
        java-c1) run "$k-java-c1-$count" java -XX:TieredStopAtLevel=1 -cp "$work/java" "${java_class[$k]}" "$count" ;;
        java-int) run "$k-java-int-$count" java -Xint -cp "$work/java" "${java_class[$k]}" "$count" ;;
        vexa) run "$k-vexa-$count" "$vexa_run" -q "$work/il/$k.exe" "$count" ;;
        vexa-interp) run "$k-vexa-interp-$count" "$vexa_run" -q --interpreter "$work/il/$k.exe" "$count" ;;
      esac
      if [ "$status" != 0 ] || [ -z "$out" ]; then
        [[ "$impl" = vexa* ]] && vexa_note="$(host_report "$work/$k-$impl-$count.err")"
        [[ "$impl" != vexa* ]] && { echo "kernels: $k ($impl, N=$count) failed with status $status" >&2; failed=1; }
        continue 2
      fi
      sum[$impl-$count]=$out
      if [ "$count" = "$n" ]; then t1[$impl]=$wall; else t2[$impl]=$wall; fi
      peak[$impl]=$rss
    done
  done
  for count in "$n" "$n2"; do
    ref=${sum[c-$count]:-}
    for impl in java java-c1 java-int vexa vexa-interp; do
      got=${sum[$impl-$count]:-}
      if [ -n "$got" ] && [ "$got" != "$ref" ]; then
        echo "kernels: $k checksums differ at N=$count: C $ref, $impl $got" >&2
        failed=1
      fi
    done
  done
  per_c=$(awk -v a="${t1[c]}" -v b="${t2[c]}" -v n="$n" 'BEGIN { printf "%.4f", (b - a) / n }')
  for impl in c java java-c1 java-int vexa vexa-interp; do
    if [ -z "${t1[$impl]:-}" ] || [ -z "${t2[$impl]:-}" ]; then
      [[ "$impl" = java* ]] && [ "$have_java" = 0 ] && continue
      rows+=("$k,$impl,$n,-,-,-,-,-,not run")
      continue
    fi
    per=$(awk -v a="${t1[$impl]}" -v b="${t2[$impl]}" -v n="$n" 'BEGIN { printf "%.4f", (b - a) / n }')
    ratio=$(awk -v p="$per" -v c="$per_c" 'BEGIN { if (c > 0) printf "%.2f", p / c; else print "-" }')
    rows+=("$k,$impl,$n,${t1[$impl]},${t2[$impl]},$per,$ratio,${peak[$impl]},${sum[$impl-$n]}")
  done
  unset sum t1 t2 peak
done

# Start-up: an empty Main.
startup=()
if [ "$have_vexa" = 1 ]; then
  run empty-vexa "$vexa_run" -q "$work/il/empty.exe"
  if [ "$status" = 0 ]; then startup+=("vexa-run,$wall,$rss"); else
    vexa_note="$(host_report "$work/empty-vexa.err")"; startup+=("vexa-run,-,-"); fi
fi
if [ "$have_java" = 1 ]; then
  run empty-java java -cp "$work/java" Empty
  startup+=("java,$wall,$rss")
fi

header="kernel,impl,N,wall_ms_N,wall_ms_2N,ms_per_iteration,ratio_to_c,peak_rss_kib,checksum_N"
{
  echo "$header"
  printf '%s\n' "${rows[@]}"
} | table
echo
{
  echo "startup,wall_ms,peak_rss_kib"
  printf '%s\n' "${startup[@]}"
} | table
if [ -n "$vexa_note" ]; then
  echo
  echo "vexa-run did not finish the ILAsm kernels; it reports: $vexa_note"
fi
echo "(figures from a shared machine are indicative)"

if [ "$small" = 0 ]; then
  mkdir -p "$root/bench/results"
  csv="$root/bench/results/kernels-$(date -u +%Y%m%dT%H%M%SZ).csv"
  { echo "$header"; printf '%s\n' "${rows[@]}"; echo; echo "startup,wall_ms,peak_rss_kib"; printf '%s\n' "${startup[@]}"; } >"$csv"
  echo "written: $csv"
fi
exit "$failed"
