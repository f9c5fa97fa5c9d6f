#!/usr/bin/env bash
# Runs the collector benchmarks and their peers in one go and prints one
# table with ratios: GC handles (ours, and the Boehm collector's disappearing
# links when libgc was found), the internal allocator (beside the lock-free
# allocator it wraps, glibc malloc and, in its own process, jemalloc when
# found), object allocation (sgen_alloc_obj and the lock-free try beside
# glibc and jemalloc malloc+free and the Boehm collector's GC_MALLOC) and the
# write barrier beside a plain store; the runtime's allocation entry points
# (vexa_gc_alloc_obj, _vector, _string) with core-library vtables beside
# glibc malloc+free and GC_MALLOC of the same sizes; stopping the world through the runtime
# side beside the thread registry's own suspend and resume, and no-op
# finalisers per second beside the Boehm collector's; bridge processing by the
# Tarjan processor beside the new one; and collections (binary trees, minor
# pauses by survival, major pause and mark rate) beside the Boehm collector
# (GC_MARKERS=1) and, when a JDK is installed, OpenJDK's serial collector
# running bench/sgen/java/GcBench.java with -XX:+UseSerialGC -Xmn4m and the
# same heap limit (1 GB) (binary trees also with -XX:+UseParallelGC); binary
# trees again with and without "binary-protocol=" (five runs of each,
# alternated). The concurrent major collectors (major=marksweep-conc and
# major=marksweep-conc-par, each configuration in its own process: the
# collector reads VEXA_GC_PARAMS once) run their starting and final pauses
# over 64 and 256 MB of live trees beside the serial full pause of the same
# run, and binary trees beside the serial collector; the minor collector's
# copy rate with 1-8 parallel workers (minor=simple-par) beside the serial one. Installs the peers when missing and builds a
# Release tree in build/release first.
#   bench/sgen/compare.sh [--benchmark_min_time=0.5]
set -euo pipefail
cd "$(dirname "$0")/../.."
bash scripts/ensure-packages.sh bench
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(bench-sgen-gchandles bench-sgen-internal-alloc bench-sgen-malloc bench-sgen-alloc bench-sgen-alloc-runtime bench-sgen-world
         bench-sgen-bridge bench-sgen-collect)
if grep -q '^bench-sgen-malloc-jemalloc:' <(ninja -C "$build" -t targets all 2>/dev/null); then
  targets+=(bench-sgen-malloc-jemalloc)
fi
cmake --build "$build" -j4 --target "${targets[@]}" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for t in "${targets[@]}"; do
  [ "$t" = bench-sgen-collect ] || [ "$t" = bench-sgen-world ] && continue
  "$build/bench/sgen/$t" --benchmark_format=json --benchmark_out="$out/$t.json" "$@" >/dev/null
done
GC_MARKERS=1 "$build/bench/sgen/bench-sgen-world" --benchmark_format=json --benchmark_out="$out/bench-sgen-world.json" \
  "$@" >/dev/null
# Collections run with a fixed iteration count; the heap limit is the JVM's.
# (The concurrent and parallel-worker rows run in their own configurations.)
VEXA_GC_PARAMS=major=marksweep,max-heap-size=1g GC_MARKERS=1 GC_MAXIMUM_HEAP_SIZE=1G \
  "$build/bench/sgen/bench-sgen-collect" --benchmark_filter='-SgenConcurrentMajor|SgenMinorMarkRate' \
  --benchmark_format=json --benchmark_out="$out/collect.json" >/dev/null
# Binary trees again with the largest minimum allowance the options allow
# (default-allowance-ratio=10: 40 MB of growth between major collections).
VEXA_GC_PARAMS=major=marksweep,max-heap-size=1g,default-allowance-ratio=10 \
  "$build/bench/sgen/bench-sgen-collect" --benchmark_filter=SgenBinaryTrees --benchmark_format=json \
  --benchmark_out="$out/collect-ratio.json" >/dev/null

# Minor pauses, copy rates and binary trees with a 16 MB nursery, collected
# serially and on the nursery workers (minor=simple-par copies in parallel
# from 16 MB; the copy rate with 1, 2, 4 and 8 of them active).
for minor in simple simple-par; do
  rate='SgenMinorMarkRate/1/'
  [ "$minor" = simple ] || rate=SgenMinorMarkRate
  VEXA_GC_PARAMS=major=marksweep,minor=$minor,nursery-size=16m,max-heap-size=1g \
    "$build/bench/sgen/bench-sgen-collect" --benchmark_filter="SgenMinorPause|SgenBinaryTrees|$rate" \
    --benchmark_format=json --benchmark_out="$out/collect-$minor.json" >/dev/null
done
# The concurrent major collectors (one marking worker; the parallel one
# finishes on all its workers): their pauses over live trees, and binary trees.
for major in conc conc-par; do
  VEXA_GC_PARAMS=major=marksweep-$major,max-heap-size=1g \
    "$build/bench/sgen/bench-sgen-collect" --benchmark_filter='SgenConcurrentMajor|SgenBinaryTrees' \
    --benchmark_format=json --benchmark_out="$out/collect-$major.json" >/dev/null
done

# The binary protocol's cost: binary trees with the trace written to a file
# beside binary trees without it, alternated so that the machine's load
# falls on both alike.
for run in 1 2 3 4 5; do
  for protocol in off on; do
    debug=()
    [ $protocol = on ] && debug=(VEXA_GC_DEBUG="binary-protocol=$out/protocol-$run.bin")
    env VEXA_GC_PARAMS=major=marksweep,max-heap-size=1g "${debug[@]}" "$build/bench/sgen/bench-sgen-collect" \
      --benchmark_filter=SgenBinaryTrees --benchmark_format=json --benchmark_out="$out/protocol-$protocol-$run.json" >/dev/null
    # The trace's size: the number of entries, at a few dozen bytes each,
    # bounds the protocol's cost independently of the machine's load.
    [ $protocol = on ] && cat "$out/protocol-$run.bin"* | wc -c >"$out/protocol-bytes-$run.txt"
    rm -f "$out/protocol-$run.bin"*
  done
done

# OpenJDK: one JVM per workload; times from the program, pauses from -Xlog:gc.
: >"$out/java.txt"
if command -v javac >/dev/null && command -v java >/dev/null; then
  javac -d "$out/java" bench/sgen/java/GcBench.java
  collector=-XX:+UseSerialGC
  jvm() { java $collector -Xmn4m -Xmx1g -Xlog:gc:file="$out/gc.log" -cp "$out/java" GcBench "$@"; }
  for d in 18 19 20 21; do echo "trees $d $(jvm trees "$d" | awk '/time_ms/ {print $2}')" >>"$out/java.txt"; done
  collector=-XX:+UseParallelGC
  for d in 18 19 20; do echo "trees-par $d $(jvm trees "$d" | awk '/time_ms/ {print $2}')" >>"$out/java.txt"; done
  collector=-XX:+UseSerialGC
  for p in 0 1 5 25 100; do
    jvm minor "$p"
    # The timed part follows the warm-up's System.gc().
    echo "minor $p $(sed -n '/Pause Full/,$p' "$out/gc.log" | grep -o 'Pause Young.* \([0-9.]*\)ms' | grep -o '[0-9.]*ms$' |
      tr -d ms | tr '\n' ' ')" >>"$out/java.txt"
  done
  for mb in 16 64 256; do
    jvm major "$mb"
    echo "major $mb $(grep 'Pause Full' "$out/gc.log" | tail -5 | grep -o '[0-9.]*ms$' | tr -d ms | tr '\n' ' ')" >>"$out/java.txt"
  done
fi

python3 - "$out" <<'PY'
import json, os, re, sys
out = sys.argv[1]
ns = {}  # (program, benchmark base, arg, threads) -> ns per operation (wall time / all operations)
collect = {}  # benchmark name -> record
java = {}  # (kind, arg) -> list of floats
for b in json.load(open(os.path.join(out, "collect.json")))["benchmarks"]:
    collect[b["name"].split("/iterations")[0]] = b
collect_ratio = {b["name"].split("/iterations")[0]: b
                 for b in json.load(open(os.path.join(out, "collect-ratio.json")))["benchmarks"]}
for line in open(os.path.join(out, "java.txt")):
    parts = line.split()
    java[(parts[0], parts[1])] = [float(x) for x in parts[2:]]
for f in sorted(os.listdir(out)):
    if not f.startswith("bench-sgen-"):
        continue
    prog = f[len("bench-sgen-"):-len(".json")]
    for b in json.load(open(os.path.join(out, f)))["benchmarks"]:
        m = re.match(r"(BM_\w+)(?:/(\d+))?(?:/real_time/threads:(\d+))?$", b["name"])
        if not m or "items_per_second" not in b:
            continue
        ns[(prog, m.group(1), m.group(2), int(m.group(3) or 1))] = 1e9 / b["items_per_second"]

def cell(v):
    return f"{v:9.1f}" if v is not None else "        -"

def ratio(a, b):
    return f"{a / b:7.2f}x" if a is not None and b else "       -"

def row(head, cells, ratios):
    # head: the row's formatted label columns; cells: (value, width) pairs;
    # ratios: (ours, peer, width) triples, printed as ours / peer
    print(head + "".join(f"{cell(v):>{w}}" for v, w in cells) + "".join(f"{ratio(a, b):>{w}}" for a, b, w in ratios))

print("GC handles: ns per operation (all threads together; wall time / operations)")
print(f"{'operation':<24}{'threads':>8}{'sgen':>10}{'Boehm':>10}{'sgen/Boehm':>12}")
for op, base in (("create+free", "BM_SgenHandleCreateFree"), ("get", "BM_SgenHandleGet")):
    for kind, arg in (("normal", "0"), ("weak", "1")):
        for threads in (1, 8):
            ours = ns.get(("gchandles", base, arg, threads))
            peer = ns.get(("gchandles", "BM_BoehmDisappearingLink", None, threads)) if op == "create+free" and kind == "weak" else None
            row(f"{op + ' ' + kind:<24}{threads:>8}", [(ours, 10), (peer, 10)], [(ours, peer, 12)])

print()
print("Internal allocator: ns per alloc+free")
sizes = ["16", "64", "248", "1016"]
print(f"{'size':<8}{'threads':>8}{'internal':>10}{'lock-free':>10}{'glibc':>10}{'jemalloc':>10}"
      f"{'int/lf':>9}{'int/glibc':>10}{'int/jem':>9}")
for i, size in enumerate(sizes):
    for threads in (1, 8):
        a = ns.get(("internal-alloc", "BM_SgenInternalAlloc", str(i), threads))
        lf = ns.get(("internal-alloc", "BM_LockFreeAlloc", str(i), threads))
        g = ns.get(("malloc", "BM_Malloc", str(i), threads))
        j = ns.get(("malloc-jemalloc", "BM_Malloc", str(i), threads))
        row(f"{size + ' B':<8}{threads:>8}", [(a, 10), (lf, 10), (g, 10), (j, 10)], [(a, lf, 9), (a, g, 10), (a, j, 9)])

print()
print("Object allocation: ns per object (all threads together; the nursery is rebuilt after each 2.4 MB batch,")
print("untimed); peers: malloc+free per object, the Boehm collector's GC_MALLOC")
kinds = ["16 B", "32 B", "64 B", "128 B", "8 refs"]
print(f"{'object':<8}{'threads':>8}{'alloc_obj':>10}{'try':>10}{'glibc':>10}{'jemalloc':>10}{'Boehm':>10}"
      f"{'obj/glibc':>10}{'obj/jem':>9}{'obj/Boehm':>10}")
for i, kind in enumerate(kinds):
    for threads in (1, 2, 4, 8):
        a = ns.get(("alloc", "BM_SgenAllocObj", str(i), threads))
        t = ns.get(("alloc", "BM_SgenTryAlloc", str(i), threads))
        g = ns.get(("malloc", "BM_MallocObject", str(i), threads))
        j = ns.get(("malloc-jemalloc", "BM_MallocObject", str(i), threads))
        b = ns.get(("alloc", "BM_BoehmMalloc", str(i), threads))
        row(f"{kind:<8}{threads:>8}", [(a, 10), (t, 10), (g, 10), (j, 10), (b, 10)], [(a, g, 10), (a, j, 9), (a, b, 10)])

print()
print("Runtime allocation entry points with core-library vtables: ns per object (all threads together; the nursery")
print("is rebuilt after each 2.4 MB batch, untimed); peers: malloc+free per object, GC_MALLOC")
print(f"{'object':<16}{'threads':>8}{'vexa_gc':>10}{'glibc':>10}{'Boehm':>10}{'rt/glibc':>10}{'rt/Boehm':>10}")
for i, kind in enumerate(["object 16 B", "Int32[8] 64 B", "string(5) 32 B"]):
    for threads in (1, 2, 4, 8):
        a = ns.get(("alloc-runtime", "BM_RuntimeAlloc", str(i), threads))
        g = ns.get(("alloc-runtime", "BM_RuntimeMalloc", str(i), threads))
        b = ns.get(("alloc-runtime", "BM_RuntimeBoehm", str(i), threads))
        row(f"{kind:<16}{threads:>8}", [(a, 10), (g, 10), (b, 10)], [(a, g, 10), (a, b, 10)])

print()
print("Write barrier: ns per store (one thread)")
plain = ns.get(("alloc", "BM_PlainStore", None, 1))
for label, arg in (("filtered field store", "0"), ("card-marking store", "1")):
    v = ns.get(("alloc", "BM_BarrierStore", arg, 1))
    over = f"{v - plain:+9.2f}" if v is not None and plain is not None else "        -"
    print(f"{label:<24}{cell(v):>10}  plain {cell(plain)}  difference {over}")

print()
print("Stopping the world: microseconds per stop + restart, other threads spinning at safepoints")
print(f"{'threads':<8}{'runtime':>10}{'registry':>10}{'rt/reg':>9}")
for i in range(7):
    threads = str(1 << i)
    a = ns.get(("world", "BM_SgenStopRestartWorld", threads, 1))
    r = ns.get(("world", "BM_RegistrySuspendResume", threads, 1))
    row(f"{threads:<8}", [(a and a / 1000, 10), (r and r / 1000, 10)], [(a, r, 9)])

print()
print("Bridge processing: ms per pass (registration, world-stopped step, callback data) of 10^5 bridged objects")
print("in 10^3 components")
bridge = {b["name"]: b["real_time"] for b in json.load(open(os.path.join(out, "bench-sgen-bridge.json")))["benchmarks"]}
t, n = bridge.get("BM_BridgeProcess/tarjan"), bridge.get("BM_BridgeProcess/new")
print(f"{'tarjan':>10}{'new':>10}{'new/tarjan':>12}")
row("", [(t, 10), (n, 10)], [(n, t, 12)])

print()
print("No-op finalisers: per second (allocate, register, minor collection / GC_gcollect, run; batches of 20000)")
a = ns.get(("world", "BM_SgenNoOpFinalizers", None, 1))
b = ns.get(("world", "BM_BoehmNoOpFinalizers", None, 1))
print(f"{'sgen':>12}{'Boehm':>12}{'sgen/Boehm':>12}")
print(f"{(1e9 / a if a else 0):>12.0f}{(1e9 / b if b else 0):>12.0f}{(b / a if a and b else 0):>11.2f}x")

def ms(name):
    b = collect.get(name)
    return b["real_time"] if b else None

def pct(values, q):
    if not values:
        return None
    v = sorted(values)
    return v[min(len(v) - 1, int(q * len(v)))]

print()
print("Binary trees: total ms (32-byte nodes; the JVM's nodes are 24 bytes; its time includes a warm-up run);")
print("ratio 10: ours with default-allowance-ratio=10; the line below each depth: major collections (sgen, ratio 10)")
print(f"{'depth':<8}{'sgen':>10}{'ratio 10':>10}{'Boehm':>10}{'OpenJDK':>10}{'sgen/Boehm':>12}{'sgen/JDK':>10}"
      f"{'r10/JDK':>9}")
for d in ("18", "19", "20", "21"):
    a, b = ms(f"BM_SgenBinaryTrees/{d}"), ms(f"BM_BoehmBinaryTrees/{d}")
    t = (collect_ratio.get(f"BM_SgenBinaryTrees/{d}") or {}).get("real_time")
    j = (java.get(("trees", d)) or [None])[0]
    majors = [(c.get(f"BM_SgenBinaryTrees/{d}") or {}).get("major") for c in (collect, collect_ratio)]
    row(f"{d:<8}", [(a, 10), (t, 10), (b, 10), (j, 10)], [(a, b, 12), (a, j, 10), (t, j, 9)])
    print(f"{'':<8}" + "".join(f"{'' if m is None else int(m):>8}" for m in majors))

print()
print("Binary trees with \"binary-protocol=\" (on) and without (off): total ms, median and best of five alternated runs")
print("(wall time, then the benchmark thread's CPU time, which the machine's load disturbs less)")
def trees_runs(protocol, d, key="real_time"):
    return sorted(b[key] for run in range(1, 6)
                  for b in json.load(open(os.path.join(out, f"protocol-{protocol}-{run}.json")))["benchmarks"]
                  if b["name"].startswith(f"BM_SgenBinaryTrees/{d}/"))
print(f"{'depth':<8}{'off med':>10}{'on med':>10}{'off best':>10}{'on best':>10}{'on/off med':>12}{'on/off best':>13}")
for key, label in (("real_time", "wall"), ("cpu_time", "cpu")):
    for d in ("18", "19", "20"):
        a, b = trees_runs("off", d, key), trees_runs("on", d, key)
        am, bm = (a[len(a) // 2] if a else None), (b[len(b) // 2] if b else None)
        ab, bb = (a[0] if a else None), (b[0] if b else None)
        row(f"{d + ' ' + label:<8}", [(am, 10), (bm, 10), (ab, 10), (bb, 10)], [(bm, am, 12), (bb, ab, 13)])
trace = [int(open(os.path.join(out, f"protocol-bytes-{run}.txt")).read()) for run in range(1, 6)]
print(f"trace bytes per run (depths 18-20 together): {min(trace)}-{max(trace)}")

print()
print("Minor pauses of the 4 MB nursery, microseconds: p50 / p99 / max (OpenJDK: Pause Young)")
print(f"{'survival':<10}{'sgen p50':>10}{'p99':>9}{'max':>9}{'JDK p50':>10}{'p99':>9}{'max':>9}")
for p in ("0", "1", "5", "25", "100"):
    c = collect.get(f"BM_SgenMinorPause/{p}", {})
    jv = [x * 1000 for x in java.get(("minor", p), [])]
    print(f"{p + ' %':<10}{cell(c.get('p50_us')):>10}{cell(c.get('p99_us')):>9}{cell(c.get('max_us')):>9}"
          f"{cell(pct(jv, 0.5)):>10}{cell(pct(jv, 0.99)):>9}{cell(max(jv) if jv else None):>9}")

print()
print("16 MB nursery, serial (minor=simple) and parallel (minor=simple-par, one worker per processor):")
print("minor pauses in microseconds (p50 / p99) by survival, then binary trees in total ms")
par = {}
for minor in ("simple", "simple-par"):
    par[minor] = {b["name"].split("/iterations")[0]: b
                  for b in json.load(open(os.path.join(out, f"collect-{minor}.json")))["benchmarks"]}
print(f"{'survival':<10}{'serial p50':>11}{'p99':>9}{'par p50':>10}{'p99':>9}{'par/serial p50':>16}")
for p in ("0", "1", "5", "25", "100"):
    s = par["simple"].get(f"BM_SgenMinorPause/{p}", {})
    q = par["simple-par"].get(f"BM_SgenMinorPause/{p}", {})
    print(f"{p + ' %':<10}{cell(s.get('p50_us')):>11}{cell(s.get('p99_us')):>9}{cell(q.get('p50_us')):>10}"
          f"{cell(q.get('p99_us')):>9}{ratio(q.get('p50_us'), s.get('p50_us')):>16}")
for d in ("18", "19", "20"):
    s = (par["simple"].get(f"BM_SgenBinaryTrees/{d}") or {}).get("real_time")
    q = (par["simple-par"].get(f"BM_SgenBinaryTrees/{d}") or {}).get("real_time")
    print(f"{'trees ' + d:<10}{cell(s):>11}{'':>9}{cell(q):>10}{'':>9}{ratio(q, s):>16}")

print()
print("Allocation with real minor collections at 0 % survival: ns per 32-byte object (one thread; pauses included)")
a = collect.get("BM_SgenMinorPause/0", {}).get("items_per_second")
a = 1e9 / a if a else None
g = ns.get(("malloc", "BM_MallocObject", "1", 1))
b = ns.get(("alloc", "BM_BoehmMalloc", "1", 1))
print(f"{'sgen':>10}{'glibc':>10}{'Boehm':>10}{'sgen/glibc':>12}{'sgen/Boehm':>12}")
row("", [(a, 10), (g, 10), (b, 10)], [(a, g, 12), (a, b, 12)])

print()
print("Major collection: pause ms (median) and mark rate MB/s over live trees (OpenJDK: Pause Full of System.gc())")
print(f"{'live':<8}{'sgen':>9}{'MB/s':>9}{'Boehm':>9}{'MB/s':>9}{'JDK':>9}{'MB/s':>9}")
for mb in ("16", "64", "256"):
    c = collect.get(f"BM_SgenMajorPause/{mb}", {})
    b = collect.get(f"BM_BoehmFullCollection/{mb}", {})
    jv = java.get(("major", mb), [])
    jp = pct(jv, 0.5)
    jr = float(mb) / (jp / 1000) if jp else None
    print(f"{mb + ' MB':<8}{cell(c.get('pause_ms')):>9}{cell(c.get('mark_MB_per_s')):>9}"
          f"{cell(b.get('pause_ms')):>9}{cell(b.get('mark_MB_per_s')):>9}{cell(jp):>9}{cell(jr):>9}")

def load_runs(name):
    return {b["name"].split("/iterations")[0]: b
            for b in json.load(open(os.path.join(out, name)))["benchmarks"]}
conc = load_runs("collect-conc.json")
conc_par = load_runs("collect-conc-par.json")

print()
print("Concurrent major collection (major=marksweep-conc, and marksweep-conc-par whose final pause runs on all its")
print("workers), ms (median of 5; final max: the longest of the 5): the starting pause (with its nursery collection),")
print("the final pause, the marking in between, and the longest minor pause the mutator's allocations caused")
print("meanwhile; the mutator waits (idle) or replaces 32 KB subtrees of the live trees as fast as it can (MB replaced")
print("per collection); serial: the full pause of major=marksweep above. Goal: final pause <= 10 ms at 256 MB live.")
print(f"{'live':<8}{'major':>9}{'mutator':>9}{'start':>9}{'final':>9}{'max':>9}{'marking':>9}{'minor':>9}"
      f"{'replaced':>9}{'serial':>9}{'final/ser':>10}")
for mb in ("64", "256"):
    serial = collect.get(f"BM_SgenMajorPause/{mb}", {}).get("pause_ms")
    for major, runs in (("conc", conc), ("conc-par", conc_par)):
        for mutate, label in (("0", "idle"), ("1", "mutating")):
            c = runs.get(f"BM_SgenConcurrentMajor/live_MB:{mb}/mutate:{mutate}", {})
            print(f"{mb + ' MB':<8}{major:>9}{label:>9}{cell(c.get('start_ms')):>9}{cell(c.get('final_ms')):>9}"
                  f"{cell(c.get('final_max_ms')):>9}{cell(c.get('marking_ms')):>9}{cell(c.get('minor_max_ms')):>9}"
                  f"{cell(c.get('replaced_MB')):>9}{cell(serial):>9}{ratio(c.get('final_ms'), serial):>10}")

print()
print("Minor copy rate, MB/s: a 16 MB nursery three quarters full of live 1 MB trees (median pause of 20);")
print("serial: minor=simple; the others minor=simple-par with that many active workers.")
print("Goal: 4 workers >= 3x the serial rate.")
rates = [(par["simple"].get("BM_SgenMinorMarkRate/1") or {}).get("copy_MB_per_s")]
rates += [(par["simple-par"].get(f"BM_SgenMinorMarkRate/{w}") or {}).get("copy_MB_per_s") for w in (1, 2, 4, 8)]
print(f"{'serial':>9}{'1':>9}{'2':>9}{'4':>9}{'8':>9}{'4/serial':>10}")
print("".join(f"{cell(r):>9}" for r in rates) + f"{ratio(rates[3], rates[0]):>10}")

print()
print("Binary trees, total ms: the serial major collector beside the concurrent ones, Boehm and OpenJDK's serial and")
print("parallel collectors; the longest pause restarting the old generation (sgen major max, ms) below each depth.")
print("Goal: concurrent <= 1.25x OpenJDK serial.")
print(f"{'depth':<8}{'serial':>9}{'conc':>9}{'conc-par':>9}{'Boehm':>9}{'JDK ser':>9}{'JDK par':>9}{'conc/ser':>10}"
      f"{'conc/Boehm':>11}{'conc/JDKs':>10}{'conc/JDKp':>10}")
for d in ("18", "19", "20"):
    s_b, c_b = collect.get(f"BM_SgenBinaryTrees/{d}", {}), conc.get(f"BM_SgenBinaryTrees/{d}", {})
    p_b = conc_par.get(f"BM_SgenBinaryTrees/{d}", {})
    s, c, p = s_b.get("real_time"), c_b.get("real_time"), p_b.get("real_time")
    b = ms(f"BM_BoehmBinaryTrees/{d}")
    js = (java.get(("trees", d)) or [None])[0]
    jp = (java.get(("trees-par", d)) or [None])[0]
    row(f"{d:<8}", [(s, 9), (c, 9), (p, 9), (b, 9), (js, 9), (jp, 9)],
        [(c, s, 10), (c, b, 11), (c, js, 10), (c, jp, 10)])
    print(f"{'':<8}{cell(s_b.get('major_max_ms')):>9}{cell(c_b.get('major_max_ms')):>9}"
          f"{cell(p_b.get('major_max_ms')):>9}")
PY
