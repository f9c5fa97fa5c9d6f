// Code the back end generates, executed: four kernels written as IR (an
// integer sum, division and remainder by constants, a double dot product and a
// `switch` dispatch), compiled through the execution fixture (lowering,
// peephole passes, local register allocation, emission), beside the same
// loops in C++ compiled by g++ at -O0 and at -O2 (peers/kernels.inc). The IR
// keeps loop variables in frame slots, as code without a global allocator
// does. A fifth kernel, a branchy max/min scan, keeps its loop state in
// variables and runs with the optimiser off (variables in frame slots), with
// linear scan only, and with linear scan, branch optimisation, if-conversion
// (its branches become conditional moves) and dead-code elimination, and
// with the SSA passes before those. Also:
// emission alone, in ns per allocated instruction, over random methods of the
// tests' generator.
#include <benchmark/benchmark.h>
#include <stdio.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/mini/peers/kernels.h"
#include "metadata/image/mempool.h"
#include "mini/amd64/emit-block.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/engine/decompose.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/branch-opts.h"
#include "mini/opt/if-conversion.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/ssa.h"
#include "tests/support/block-numbering.h"
#include "tests/support/jit-fixture.h"
#include "tests/support/random-cfg.h"

namespace {

// Elements per kernel call and length of each input array; run() also uses it to turn calls into
// items.
constexpr int64_t kN = 4096;

// Arguments: [H5-72], [H5-80], [H5-88]; i at [H5-8], the accumulator at [H5-16].
const char* const kLoopHead =
    "BB1: in(BB0 BBLATCH) out(BB2 BBRET)\n"
    "  R16 <- load_membase [H5-8]\n"
    "  R17 <- load_membase [H5-NARG]\n"
    "  lcompare R16 R17\n"
    "  long_bge BBRET BB2\n";

// The search resumes after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, as an empty string matches everywhere and the loop would not
// end.
std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

// The loop head is shared text with three placeholders. Here BBLATCH becomes BB2, BBRET becomes
// BB3 and NARG becomes 80, so the head reads `in(BB0 BB2) out(BB2 BB3)` and loads n from [H5-80].
// The block numbers must follow whenever a kernel gains or loses a block.
const std::string kSum = replace_all(replace_all(replace_all(std::string(
    "BB0: in() out(BB1)\n"
    "  [H5-8] <- storei8_membase_imm imm=0\n"
    "  [H5-16] <- storei8_membase_imm imm=0\n") + kLoopHead +
    "BB2: in(BB1) out(BB1)\n"
    "  R18 <- load_membase [H5-8]\n"
    "  R19 <- load_membase [H5-72]\n"
    "  R20 <- long_shl_imm R18 imm=3\n"
    "  R20 <- long_add R20 R19\n"
    "  R21 <- load_membase [R20+0]\n"
    "  R22 <- load_membase [H5-16]\n"
    "  R22 <- long_add R22 R21\n"
    "  [H5-16] <- storei8_membase_reg R22\n"
    "  R18 <- long_add_imm R18 imm=1\n"
    "  [H5-8] <- storei8_membase_reg R18\n"
    "  br BB1\n"
    "BB3: in(BB1) out(BB4)\n"
    "  R23 <- load_membase [H5-16]\n"
    "  H0 <- move R23\n"
    "BB4: in(BB3) out()\n", "BBLATCH", "BB2"), "BBRET", "BB3"), "NARG", "80");

// Edits the text of kSum, so it must be defined after it. The search string has to match those two
// lines exactly; if they change, nothing is replaced and this stays a plain sum. For an element of
// 25 it adds 25 / 7 = 3 and 25 % 10 = 5.
const std::string kDivide = replace_all(kSum, "  R22 <- load_membase [H5-16]\n  R22 <- long_add R22 R21\n",
                                        "  R24 <- div_imm R21 imm=7\n  R25 <- rem_imm R21 imm=10\n"
                                        "  R22 <- load_membase [H5-16]\n  R22 <- long_add R22 R24\n"
                                        "  R22 <- long_add R22 R25\n");

// Two arrays come before the count, hence NARG is 88. The accumulator is cleared with an integer
// store, which works because a double with all bits zero is 0.0.
const std::string kDot = replace_all(replace_all(replace_all(std::string(
    "BB0: in() out(BB1)\n"
    "  [H5-8] <- storei8_membase_imm imm=0\n"
    "  [H5-16] <- storei8_membase_imm imm=0\n") + kLoopHead +
    "BB2: in(BB1) out(BB1)\n"
    "  R18 <- load_membase [H5-8]\n"
    "  R20 <- long_shl_imm R18 imm=3\n"
    "  R19 <- load_membase [H5-72]\n"
    "  R19 <- long_add R19 R20\n"
    "  R22 <- loadr8_membase [R19+0]\n"
    "  R23 <- load_membase [H5-80]\n"
    "  R23 <- long_add R23 R20\n"
    "  R25 <- loadr8_membase [R23+0]\n"
    "  R22 <- float_mul R22 R25\n"
    "  R26 <- loadr8_membase [H5-16]\n"
    "  R26 <- float_add R26 R22\n"
    "  [H5-16] <- storer8_membase_reg R26\n"
    "  R18 <- long_add_imm R18 imm=1\n"
    "  [H5-8] <- storei8_membase_reg R18\n"
    "  br BB1\n"
    "BB3: in(BB1) out(BB4)\n"
    "  R27 <- loadr8_membase [H5-16]\n"
    "  H0 <- fmove R27\n"
    "BB4: in(BB3) out()\n", "BBLATCH", "BB2"), "BBRET", "BB3"), "NARG", "88");

// The low two bits of each byte pick one of four cases. A byte of 6 gives 6 & 3 = 2, then 2 << 3 =
// 16, the third 8-byte table entry, BB5, which subtracts 3. The cases meet in BB7, the latch that
// advances i; BB6 has no branch because BB7 follows it directly.
const std::string kDispatch = replace_all(replace_all(replace_all(std::string(
    "BB0: in() out(BB1)\n"
    "  [H5-8] <- storei8_membase_imm imm=0\n"
    "  [H5-16] <- storei8_membase_imm imm=0\n") + kLoopHead +
    "BB2: in(BB1) out(BB3 BB4 BB5 BB6)\n"
    "  R18 <- load_membase [H5-8]\n"
    "  R19 <- load_membase [H5-72]\n"
    "  R20 <- long_add R19 R18\n"
    "  R21 <- loadu1_membase [R20+0]\n"
    "  R21 <- long_and_imm R21 imm=3\n"
    "  R22 <- jump_table [BB3 BB4 BB5 BB6]\n"
    "  R23 <- long_shl_imm R21 imm=3\n"
    "  R22 <- long_add R22 R23\n"
    "  R24 <- load_membase [R22+0]\n"
    "  br_reg R24\n"
    "BB3: in(BB2) out(BB7)\n"
    "  R25 <- load_membase [H5-16]\n  R26 <- load_membase [H5-8]\n  R25 <- long_add R25 R26\n"
    "  [H5-16] <- storei8_membase_reg R25\n  br BB7\n"
    "BB4: in(BB2) out(BB7)\n"
    "  R27 <- load_membase [H5-16]\n  R28 <- load_membase [H5-8]\n  R27 <- long_xor R27 R28\n"
    "  [H5-16] <- storei8_membase_reg R27\n  br BB7\n"
    "BB5: in(BB2) out(BB7)\n"
    "  R29 <- load_membase [H5-16]\n  R29 <- long_sub_imm R29 imm=3\n  [H5-16] <- storei8_membase_reg R29\n"
    "  br BB7\n"
    "BB6: in(BB2) out(BB7)\n"
    "  R30 <- load_membase [H5-16]\n  R30 <- long_mul_imm R30 imm=3\n  [H5-16] <- storei8_membase_reg R30\n"
    "BB7: in(BB3 BB4 BB5 BB6) out(BB1)\n"
    "  R31 <- load_membase [H5-8]\n  R31 <- long_add_imm R31 imm=1\n  [H5-8] <- storei8_membase_reg R31\n"
    "  br BB1\n"
    "BB8: in(BB1) out(BB9)\n"
    "  R32 <- load_membase [H5-16]\n  H0 <- move R32\n"
    "BB9: in(BB8) out()\n", "BBLATCH", "BB7"), "BBRET", "BB8"), "NARG", "80");

// i, max, min and the element in variables; the two updates are one-armed
// branches around a copy.
const std::string kMinMax =
    "var V0 R16 i8 local\nvar V1 R17 i8 local\nvar V2 R18 i8 local\nvar V3 R19 i8 local\n"
    "BB0: in() out(BB1)\n"
    "  R16 <- i8const 0\n"
    "  R17 <- i8const -9223372036854775807\n"
    "  R18 <- i8const 9223372036854775807\n"
    "BB1: in(BB0 BB6) out(BB7 BB2)\n"
    "  R20 <- load_membase [H5-80]\n"
    "  lcompare R16 R20\n"
    "  long_bge BB7 BB2\n"
    "BB2: in(BB1) out(BB4 BB3)\n"
    "  R21 <- load_membase [H5-72]\n"
    "  R22 <- long_shl_imm R16 imm=3\n"
    "  R22 <- long_add R21 R22\n"
    "  R19 <- load_membase [R22+0]\n"
    "  lcompare R19 R17\n"
    "  long_ble BB4 BB3\n"
    "BB3: in(BB2) out(BB4)\n"
    "  R17 <- move R19\n"
    "BB4: in(BB2 BB3) out(BB6 BB5)\n"
    "  lcompare R19 R18\n"
    "  long_bge BB6 BB5\n"
    "BB5: in(BB4) out(BB6)\n"
    "  R18 <- move R19\n"
    "BB6: in(BB4 BB5) out(BB1)\n"
    "  R16 <- long_add_imm R16 imm=1\n"
    "  br BB1\n"
    "BB7: in(BB1) out(BB8)\n"
    "  R23 <- long_sub R17 R18\n"
    "  H0 <- move R23\n"
    "BB8: in(BB7) out()\n";

// How a kernel is prepared: `off` keeps variables in frame slots, `linear_scan` only gives them
// registers, `passes` also runs optimise() first, and `ssa` runs optimise_in_ssa(), which ends in
// optimise().
enum class Opt { off, linear_scan, passes, ssa };

// The optimiser's passes in the compile driver's order, before allocation.
void optimise(VexaCompile* cfg) {
  // The flags are added with OR, so those set by optimise_in_ssa() stay on.
  cfg->opt |= VEXA_OPT_BRANCH | VEXA_OPT_CMOV | VEXA_OPT_DEADCE;
  vexa_optimize_branches(cfg);
  vexa_local_deadce(cfg);
  vexa_if_conversion(cfg);
}

// The SSA passes (construction, propagation, dead code, removal) first.
void optimise_in_ssa(VexaCompile* cfg) {
  cfg->opt |= VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP | VEXA_OPT_DEADCE;
  // Blocks get their numbers before SSA construction, which comes next.
  vexa_test::number_blocks(cfg);
  vexa_ssa_compute(cfg);
  vexa_ssa_cprop(cfg);
  vexa_ssa_deadce(cfg);
  // The method leaves SSA form here, so the ordinary passes and the register allocator work on
  // plain variables again.
  vexa_ssa_remove(cfg);
  optimise(cfg);
}

// A compiled kernel; the process stops when it does not compile.
struct Kernel {
  // The entry point that fn() returns belongs to this unit, so the Kernel must outlive every call
  // through it.
  vexa_test::JitUnit unit;
  explicit Kernel(const std::string& text, Opt opt = Opt::off) {
    std::string error = unit.parse(text);
    // Each jump table is marked as a switch patch before compiling; of the kernels here only
    // kDispatch has one. The loop is skipped when parsing failed, since the blocks may then be
    // incomplete.
    for (VexaBasicBlock* bb = unit.cfg.bb_entry; bb && error.empty(); bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        if (ins->opcode == OP_JUMP_TABLE)
          ins->inst_c1 = VEXA_PATCH_INFO_SWITCH;
    // The passes change the parsed IR, so they go between parse() and compile(). Each step checks
    // `error` first, so the message printed below is that of the first failure.
    if (error.empty() && opt == Opt::passes)
      optimise(&unit.cfg);
    if (error.empty() && opt == Opt::ssa)
      optimise_in_ssa(&unit.cfg);
    vexa_test::JitOptions options;
    // The kernels without `var` lines address the frame themselves, so this matters only to
    // kMinMax.
    options.global_regs = opt != Opt::off;
    if (error.empty())
      error = unit.compile(options);
    if (!error.empty()) {
      fprintf(stderr, "kernel does not compile: %s\n", error.c_str());
      abort();
    }
  }
  template <class F>
  F fn() const {
    // The cast is unchecked: F must match the arguments and the result that the kernel's text
    // uses.
    return (F)unit.entry();
  }
};

// Input arrays shared by the compiled kernels and their g++ peers. They come from a fixed-seed
// generator, so every run and every peer sees the same values.
struct Data {
  std::vector<int64_t> ints;
  std::vector<double> a, b;
  std::vector<uint8_t> ops;
  Data() {
    uint64_t x = 88172645463325252ull;
    for (int64_t i = 0; i < kN; i++) {
      // A xorshift step; the seed must not be zero, because zero would map to itself for ever.
      x ^= x << 13, x ^= x >> 7, x ^= x << 17;
      // Values run from -1000000 to 1000000. A sum of 4096 of them can reach about 4.1e9, which
      // needs 64 bits but stays far from overflowing them.
      ints.push_back((int64_t)(x % 2000001) - 1000000);
      a.push_back((double)(x % 1000) / 7.0);
      b.push_back((double)(x % 333) / 3.0);
      // Takes bits 8 to 15 of the state; dispatch uses only the low two bits of each byte.
      ops.push_back((uint8_t)(x >> 8));
    }
  }
};

const Data& data() {
  // Built on the first call, so a benchmark that calls data() while setting up pays for it outside
  // the timed loop.
  static const Data d;
  return d;
}

using IntKernel = int64_t (*)(const int64_t*, int64_t);
using DotKernel = double (*)(const double*, const double*, int64_t);
using DispatchKernel = int64_t (*)(const uint8_t*, int64_t);

// Calls the kernel once per iteration and keeps its result alive, so the call cannot be dropped.
// Items are elements, which makes items/s comparable between kernels and peers.
template <class F, class... A>
void run(benchmark::State& state, F f, A... args) {
  for (auto _ : state)
    benchmark::DoNotOptimize(f(args...));
  state.SetItemsProcessed(state.iterations() * kN);
}

// F is given by the caller; R and the argument types are deduced. Compilation and the check happen
// before the timed loop, so only calls to the finished code are measured.
template <class F, class R, class... A>
void run_jit_with(benchmark::State& state, Opt opt, const std::string& text, R want, A... args) {
  Kernel k(text, opt);
  F f = k.fn<F>();
  // One call is checked against the g++ result before timing. For doubles the comparison is exact,
  // so `want` must come from a loop that adds in the same order as the IR.
  if (f(args...) != want) {
    state.SkipWithError("the compiled kernel disagrees with g++");
    return;
  }
  run(state, f, args...);
}

template <class F, class R, class... A>
void run_jit(benchmark::State& state, const std::string& text, R want, A... args) {
  run_jit_with<F>(state, Opt::off, text, want, args...);
}

// The argument after the text is the expected result, taken from the g++ peer on the same array;
// the rest are passed to the kernel.
void BM_SumJit(benchmark::State& s) { run_jit<IntKernel>(s, kSum, sum_o2(data().ints.data(), kN), data().ints.data(), kN); }
void BM_SumGccO0(benchmark::State& s) { run(s, sum_o0, data().ints.data(), kN); }
void BM_SumGccO2(benchmark::State& s) { run(s, sum_o2, data().ints.data(), kN); }
void BM_DivideJit(benchmark::State& s) {
  run_jit<IntKernel>(s, kDivide, divide_o2(data().ints.data(), kN), data().ints.data(), kN);
}
void BM_DivideGccO0(benchmark::State& s) { run(s, divide_o0, data().ints.data(), kN); }
void BM_DivideGccO2(benchmark::State& s) { run(s, divide_o2, data().ints.data(), kN); }
void BM_DotJit(benchmark::State& s) {
  run_jit<DotKernel>(s, kDot, dot_o0(data().a.data(), data().b.data(), kN), data().a.data(), data().b.data(), kN);
}
void BM_DotGccO0(benchmark::State& s) { run(s, dot_o0, data().a.data(), data().b.data(), kN); }
void BM_DotGccO2(benchmark::State& s) { run(s, dot_o2, data().a.data(), data().b.data(), kN); }
void BM_DispatchJit(benchmark::State& s) {
  run_jit<DispatchKernel>(s, kDispatch, dispatch_o2(data().ops.data(), kN), data().ops.data(), kN);
}
void BM_DispatchGccO0(benchmark::State& s) { run(s, dispatch_o0, data().ops.data(), kN); }
void BM_DispatchGccO2(benchmark::State& s) { run(s, dispatch_o2, data().ops.data(), kN); }

// The same text runs under each Opt, so differences between the four rows come from the optimiser
// alone. The result is max - min, at most 2000000 with these inputs.
void min_max(benchmark::State& s, Opt opt) {
  run_jit_with<IntKernel>(s, opt, kMinMax, minmax_o2(data().ints.data(), kN), data().ints.data(), kN);
}
void BM_MinMaxJitOptimiserOff(benchmark::State& s) { min_max(s, Opt::off); }
void BM_MinMaxJitLinearScan(benchmark::State& s) { min_max(s, Opt::linear_scan); }
void BM_MinMaxJitPasses(benchmark::State& s) { min_max(s, Opt::passes); }
void BM_MinMaxJitSsaAndPasses(benchmark::State& s) { min_max(s, Opt::ssa); }
void BM_MinMaxGccO0(benchmark::State& s) { run(s, minmax_o0, data().ints.data(), kN); }
void BM_MinMaxGccO2(benchmark::State& s) { run(s, minmax_o2, data().ints.data(), kN); }

BENCHMARK(BM_SumJit);
BENCHMARK(BM_SumGccO0);
BENCHMARK(BM_SumGccO2);
BENCHMARK(BM_DivideJit);
BENCHMARK(BM_DivideGccO0);
BENCHMARK(BM_DivideGccO2);
BENCHMARK(BM_DotJit);
BENCHMARK(BM_DotGccO0);
BENCHMARK(BM_DotGccO2);
BENCHMARK(BM_DispatchJit);
BENCHMARK(BM_DispatchGccO0);
BENCHMARK(BM_DispatchGccO2);
BENCHMARK(BM_MinMaxJitOptimiserOff);
BENCHMARK(BM_MinMaxJitLinearScan);
BENCHMARK(BM_MinMaxJitPasses);
BENCHMARK(BM_MinMaxJitSsaAndPasses);
BENCHMARK(BM_MinMaxGccO0);
BENCHMARK(BM_MinMaxGccO2);

// Emission of allocated blocks: random methods of 8 blocks, allocated once,
// emitted again and again. Patch records go to a pool renewed between
// batches (untimed).
void BM_EmissionPerInstruction(benchmark::State& state) {
  std::vector<std::unique_ptr<vexa_test::JitUnit>> units;
  long instructions = 0;
  // Seeds 0 to 15 give the same sixteen methods in every run.
  for (uint64_t seed = 0; seed < 16; seed++) {
    auto u = std::make_unique<vexa_test::JitUnit>();
    vexa_test::RandomCfgOptions options;
    options.blocks = 8;
    options.length = 20;
    options.checks = false;
    if (!u->parse(vexa_test::random_cfg(seed, options)).empty())
      abort();
    // Decomposition and the marking of jump tables cover the whole method and come before the
    // per-block passes.
    vexa_test::decompose_all(&u->cfg);
    vexa_test::mark_jump_tables(&u->cfg);
    u->cfg.opt = 0x2103;
    for (VexaBasicBlock* bb = u->cfg.bb_entry; bb; bb = bb->next_bb) {
      vexa_arch_lowering_pass(&u->cfg, bb);
      vexa_arch_peephole_pass_1(&u->cfg, bb);
      // Read after lowering and the first peephole pass, so that virtual registers they create are
      // included before local allocation.
      bb->max_vreg = u->cfg.vreg_counter;
      vexa_local_regalloc(&u->cfg, bb);
      vexa_arch_peephole_pass_2(&u->cfg, bb);
      // Counted after allocation and the last peephole pass, so spill code is included and the
      // figure is the number of instructions really emitted.
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        instructions++;
    }
    // A separate loop, run once every block has its final instructions, because the length bound
    // is computed from them.
    for (VexaBasicBlock* bb = u->cfg.bb_entry; bb; bb = bb->next_bb) {
      bb->max_length = vexa_arch_block_max_length(&u->cfg, bb);
      u->cfg.num_bblocks++;
    }
    // 64 KiB of code space is requested before timing starts.
    vexa_amd64_grow_code(&u->cfg, 1 << 16);
    units.push_back(std::move(u));
  }
  // Patch records go here instead of the unit's own pool, so they can be thrown away without
  // touching the method.
  VexaMemPool* pool = vexa_mempool_new();
  long batch = 0;
  for (auto _ : state) {
    for (auto& u : units) {
      // The unit's own pool is put aside for one emission and restored afterwards.
      VexaMemPool* own = u->cfg.mempool;
      u->cfg.mempool = pool;
      u->cfg.patches = nullptr;
      // Each round starts again at offset 16 and overwrites the previous code, so the buffer does
      // not fill up over the iterations.
      u->cfg.code_length = 16;
      for (VexaBasicBlock* bb = u->cfg.bb_entry; bb; bb = bb->next_bb) {
        bb->native_offset = 0;
        vexa_arch_output_basic_block(&u->cfg, bb);
      }
      u->cfg.mempool = own;
      // The records live in the shared pool, so the list is dropped here; otherwise it would
      // dangle once that pool is destroyed.
      u->cfg.patches = nullptr;
    }
    // Renewing the pool once per 256 iterations bounds its memory and keeps the cost of pausing
    // the timer rare.
    if (++batch % 256 == 0) {
      state.PauseTiming();
      vexa_mempool_destroy(pool);
      pool = vexa_mempool_new();
      state.ResumeTiming();
    }
  }
  vexa_mempool_destroy(pool);
  state.SetItemsProcessed(state.iterations() * instructions);
  // An inverted rate is elapsed seconds divided by instructions emitted; with the SI prefix, 5 ns
  // is printed as 5n.
  state.counters["ns_per_instruction"] = benchmark::Counter(
      (double)state.iterations() * (double)instructions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmissionPerInstruction);

}  // namespace

BENCHMARK_MAIN();
