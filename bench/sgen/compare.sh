#!/usr/bin/env bash
# Runs the collector benchmarks and their peers in one go and prints one
# table with ratios: GC handles (ours, and the Boehm collector's disappearing
# links when libgc was found), the internal allocator (beside the lock-free
# allocator it wraps, glibc malloc and, in its own process, jemalloc when
# found), object allocation (sgen_alloc_obj and the lock-free try beside
# glibc and jemalloc malloc+free and the Boehm collector's GC_MALLOC) and the
# write barrier beside a plain store. Builds a Release tree in build/release
# first.
#   bench/sgen/compare.sh [--benchmark_min_time=0.5]
set -euo pipefail
cd "$(dirname "$0")/../.."
build=build/release
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=(bench-sgen-gchandles bench-sgen-internal-alloc bench-sgen-malloc bench-sgen-alloc)
if grep -q '^bench-sgen-malloc-jemalloc:' <(ninja -C "$build" -t targets all 2>/dev/null); then
  targets+=(bench-sgen-malloc-jemalloc)
fi
cmake --build "$build" -j4 --target "${targets[@]}" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for t in "${targets[@]}"; do
  "$build/bench/sgen/$t" --benchmark_format=json --benchmark_out="$out/$t.json" "$@" >/dev/null
done

python3 - "$out" <<'PY'
import json, os, re, sys
out = sys.argv[1]
ns = {}  # (program, benchmark base, arg, threads) -> ns per operation (wall time / all operations)
for f in sorted(os.listdir(out)):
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

print("GC handles: ns per operation (all threads together; wall time / operations)")
print(f"{'operation':<24}{'threads':>8}{'sgen':>10}{'Boehm':>10}{'sgen/Boehm':>12}")
for op, base in (("create+free", "BM_SgenHandleCreateFree"), ("get", "BM_SgenHandleGet")):
    for kind, arg in (("normal", "0"), ("weak", "1")):
        for threads in (1, 8):
            ours = ns.get(("gchandles", base, arg, threads))
            peer = ns.get(("gchandles", "BM_BoehmDisappearingLink", None, threads)) if op == "create+free" and kind == "weak" else None
            print(f"{op + ' ' + kind:<24}{threads:>8}{cell(ours):>10}{cell(peer):>10}{ratio(ours, peer):>12}")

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
        print(f"{size + ' B':<8}{threads:>8}{cell(a):>10}{cell(lf):>10}{cell(g):>10}{cell(j):>10}"
              f"{ratio(a, lf):>9}{ratio(a, g):>10}{ratio(a, j):>9}")

print()
print("Object allocation: ns per object (all threads together; the nursery is rebuilt after each 2.4 MB batch,")
print("inside the timed loop); peers: malloc+free per object, the Boehm collector's GC_MALLOC")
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
        print(f"{kind:<8}{threads:>8}{cell(a):>10}{cell(t):>10}{cell(g):>10}{cell(j):>10}{cell(b):>10}"
              f"{ratio(a, g):>10}{ratio(a, j):>9}{ratio(a, b):>10}")

print()
print("Write barrier: ns per store (one thread)")
plain = ns.get(("alloc", "BM_PlainStore", None, 1))
for label, arg in (("filtered field store", "0"), ("card-marking store", "1")):
    v = ns.get(("alloc", "BM_BarrierStore", arg, 1))
    over = f"{v - plain:+9.2f}" if v is not None and plain is not None else "        -"
    print(f"{label:<24}{cell(v):>10}  plain {cell(plain)}  difference {over}")
PY
