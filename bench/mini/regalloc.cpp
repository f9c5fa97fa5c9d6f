// The back end's per-block passes on generated blocks (tests/support's random
// block generator): the lowering pass, peephole pass 1, local register
// allocation and peephole pass 2, each in ns per instruction of the block it
// receives. Beside them:
// - LLVM's fast register allocator on the same blocks written as LLVM IR
//   (`llc-14 -O0 -regalloc=fast -opaque-pointers -time-passes`, its "Fast Register Allocator"
//   wall time per LLVM instruction); skipped when llc-14 is not installed;
// - the spill quality: spill stores and reloads per block against a reference
//   that evicts the value used furthest in the future (Belady), keeps values
//   across calls only in memory, and ignores fixed-register operands.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "mini/amd64/machine-description.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"
#include "tests/support/random-block.h"

namespace {

// A long-running process compiles method after method on a warm heap. Left
// alone, the C library hands the pages of each freed batch back to the kernel
// and the next batch pays a page fault per page it touches, which would be
// timed as the passes' own cost. Keep freed memory in the process instead.
const bool kWarmHeap = mallopt(M_TRIM_THRESHOLD, 1 << 30) && mallopt(M_MMAP_THRESHOLD, 1 << 30);

// Also the step between batch seeds in BM_Pass, so that successive batches share no seed.
constexpr int kBlocks = 64;
constexpr int32_t kLocalsSize = 1024;  // the generator's memory stays above this; spill slots below

// One compile unit holding a batch of generated blocks.
struct Batch {
  // Value-initialised, so the pointers that the destructor passes on start out null.
  VexaCompile cfg{};
  std::vector<VexaBasicBlock*> blocks;
  long instructions = 0;

  explicit Batch(uint64_t first_seed) {
    cfg.mempool = vexa_mempool_new();
    // Numbers below VEXA_FIRST_VREG are hard registers; reference_spills() uses the same limit to
    // tell them apart.
    cfg.vreg_counter = VEXA_FIRST_VREG;
    // LlvmWriter::addr() compares base registers with this same 5, so the two must change
    // together.
    cfg.frame_base_reg = 5;
    cfg.stack_offset = kLocalsSize;
    vexa_test::RandomBlockOptions options;
    options.length = 120;
    for (int i = 0; i < kBlocks; i++) {
      blocks.push_back(vexa_test::random_block(&cfg, first_seed + (uint64_t)i, options));
      // Blocks are measured rather than assumed to have exactly options.length instructions.
      instructions += vexa_test::block_length(blocks.back());
    }
  }
  // The register state and the two variable tables are released separately from the pool, which
  // goes last.
  ~Batch() {
    vexa_regstate_free((VexaRegState*)cfg.regstate);
    vexaeg_g_free(cfg.var_table);
    vexaeg_g_free(cfg.vars);
    vexa_mempool_destroy(cfg.mempool);
  }
  // A copy would hold the same pointers, and both destructors would free them.
  Batch(const Batch&) = delete;
  Batch& operator=(const Batch&) = delete;
};

using Pass = void (*)(VexaCompile*, VexaBasicBlock*);
// In pipeline order. BM_Pass uses the benchmark argument as an index here and runs all lower
// entries first, so reordering changes what each argument measures.
const Pass kPasses[] = {vexa_arch_lowering_pass, vexa_arch_peephole_pass_1, vexa_local_regalloc,
                        vexa_arch_peephole_pass_2};

// Counts afresh instead of using Batch::instructions, because earlier passes may have added or
// removed instructions.
long count_instructions(const Batch& b) {
  long n = 0;
  for (VexaBasicBlock* bb : b.blocks)
    n += vexa_test::block_length(bb);
  return n;
}

// Times pass `which` over fresh batches; the passes before it run untimed.
void BM_Pass(benchmark::State& state) {
  // 0 to 3, an index into kPasses.
  int which = (int)state.range(0);
  uint64_t seed = 1;
  long instructions = 0;
  std::unique_ptr<Batch> b;
  for (auto _ : state) {
    state.PauseTiming();
    b.reset();  // the old batch goes outside the timed region
    // The passes rewrite blocks in place, so a batch can be timed only once and each iteration
    // needs a new one.
    b = std::make_unique<Batch>(seed);
    // The first batch uses seeds 1 to 64, the next 65 to 128.
    seed += kBlocks;
    for (int p = 0; p < which; p++)
      for (VexaBasicBlock* bb : b->blocks)
        kPasses[p](&b->cfg, bb);
    // Taken after the untimed passes and before the timed one: the cost is per instruction
    // received, not per instruction produced.
    instructions += count_instructions(*b);
    state.ResumeTiming();
    for (VexaBasicBlock* bb : b->blocks)
      kPasses[which](&b->cfg, bb);
    benchmark::ClobberMemory();
  }
  // Seconds per instruction (printed with an SI prefix: "n" is ns).
  state.counters["per_ins"] =
      benchmark::Counter((double)instructions, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Pass)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->ArgName("pass")->Unit(benchmark::kMicrosecond);

// --- LLVM's fast register allocator on the same blocks -------------------

struct LlvmWriter {
  // Turns generated blocks into LLVM IR text. A block is straight-line code, so SSA form needs no
  // phi nodes: `value` maps each vreg to the name of its latest definition. All integers are
  // written as i64, since the text is only compiled, never run.
  std::string out;
  int next = 0;
  long instructions = 0;
  std::unordered_map<int, std::string> value;  // vreg -> SSA name

  std::string fresh() { return "%v" + std::to_string(next++); }
  // A vreg with no definition so far in the block reads as a zero constant.
  std::string get(int vreg, bool fp) {
    auto it = value.find(vreg);
    if (it != value.end())
      return it->second;
    return fp ? "0.0" : "0";
  }
  // Redefining a vreg replaces its name: after %v3 and then %v7, later reads use %v7. Callers
  // build `text` first, so an instruction that reads and writes one vreg still reads the old name.
  std::string def(int vreg, const std::string& text) {
    std::string n = fresh();
    out += "  " + n + " = " + text + "\n";
    instructions++;
    value[vreg] = n;
    return n;
  }
  // Counts the line but records no vreg; used for stores, calls without a result and helper
  // values.
  void emit(const std::string& text) {
    out += "  " + text + "\n";
    instructions++;
  }
  std::string addr(int base, int64_t offset) {
    std::string p = fresh();
    // Register 5 is the frame base and becomes the function's %fp argument; it has no entry in
    // `value`.
    if (base == 5)
      emit(p + " = getelementptr i8, ptr %fp, i64 " + std::to_string(offset));
    else
      emit(p + " = inttoptr i64 " + get(base, false) + " to ptr");
    return p;
  }

  // Null means that the opcode is not a plain two-operand operation, and instruction() goes on to
  // its switch.
  static const char* binop(int op) {
    switch (op) {
      case OP_IADD: case OP_LADD: case OP_IADD_IMM: case OP_LADD_IMM: return "add";
      case OP_ISUB: return "sub";
      case OP_IMUL: return "mul";
      case OP_LAND: case OP_IAND_IMM: return "and";
      case OP_LOR: case OP_IOR_IMM: return "or";
      case OP_LXOR: return "xor";
      case OP_ISHL: case OP_LSHL: case OP_LSHL_IMM: return "shl";
      case OP_ISHR: return "ashr";
      case OP_ISHR_UN: case OP_LSHR_UN: return "lshr";
      case OP_IDIV: case OP_LDIV: return "sdiv";
      case OP_IDIV_UN: return "udiv";
      case OP_IREM: case OP_LREM: return "srem";
      case OP_FADD: return "fadd";
      case OP_FSUB: return "fsub";
      case OP_FMUL: return "fmul";
      default: return nullptr;
    }
  }

  void block(VexaBasicBlock* bb, int index) {
    // Each block is a function of its own, so names from the previous one must not be visible.
    value.clear();
    out += "define void @b" + std::to_string(index) + "(ptr %fp) {\n";
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      instruction(ins);
    out += "  ret void\n}\n";
  }

  void instruction(VexaInst* ins) {
    int op = ins->opcode;
    if (const char* b = binop(op)) {
      bool fp = op == OP_FADD || op == OP_FSUB || op == OP_FMUL;
      // The second operand is the immediate if the opcode has one, otherwise sreg2.
      std::string rhs = vexa_ir::has(op, IRP_IMM) ? std::to_string(ins->inst_imm) : get(ins->sreg2, fp);
      def(ins->dreg, std::string(b) + (fp ? " double " : " i64 ") + get(ins->sreg1, fp) + ", " + rhs);
      return;
    }
    switch (op) {
      case OP_ICONST:
      case OP_I8CONST:
        // LLVM has no instruction that merely loads a constant, so an addition to 0 gives the
        // value a definition of its own.
        def(ins->dreg, "add i64 0, " + std::to_string(ins->inst_c0));
        break;
      case OP_R8CONST:
        def(ins->dreg, "fadd double 0.0, 1.0");
        break;
      case OP_MOVE:
        // A move only renames: it writes no line and is not counted.
        value[ins->dreg] = get(ins->sreg1, false);
        break;
      case OP_FMOVE:
        value[ins->dreg] = get(ins->sreg1, true);
        break;
      case OP_LOAD_MEMBASE:
        // addr() appends its line while the argument is being built, before def() appends the
        // load, so the pointer is defined ahead of its use.
        def(ins->dreg, "load i64, ptr " + addr(ins->sreg1, ins->inst_offset));
        break;
      case OP_LOADU1_MEMBASE: {
        std::string b = fresh();
        emit(b + " = load i8, ptr " + addr(ins->sreg1, ins->inst_offset));
        def(ins->dreg, "zext i8 " + b + " to i64");
        break;
      }
      case OP_STORE_MEMBASE_REG:
        // In a store, dreg is the base of the address and sreg1 the value stored.
        emit("store i64 " + get(ins->sreg1, false) + ", ptr " + addr(ins->dreg, ins->inst_offset));
        break;
      case OP_STORER8_MEMBASE_REG:
        emit("store double " + get(ins->sreg1, true) + ", ptr " + addr(ins->dreg, ins->inst_offset));
        break;
      case OP_STOREI1_MEMBASE_REG: {
        std::string t = fresh();
        emit(t + " = trunc i64 " + get(ins->sreg1, false) + " to i8");
        emit("store i8 " + t + ", ptr " + addr(ins->dreg, ins->inst_offset));
        break;
      }
      case OP_ATOMIC_CAS_I4:
      case OP_ATOMIC_CAS_I8: {
        std::string p = addr(ins->sreg1, 0), pair = fresh();
        // cmpxchg takes the expected value first and the new one second, hence sreg3 before sreg2.
        // It returns a pair, and field 0 is the value found in memory.
        emit(pair + " = cmpxchg ptr " + p + ", i64 " + get(ins->sreg3, false) + ", i64 " + get(ins->sreg2, false) +
             " seq_cst seq_cst");
        def(ins->dreg, "extractvalue { i64, i1 } " + pair + ", 0");
        break;
      }
      case OP_ICOMPARE: {
        // The compare has no result of its own, so it is written together with the instruction
        // after it, which must exist. For icompare followed by OP_ICLT, `icmp slt` and a zext
        // define the consumer's dreg, and the consumer later writes nothing.
        VexaInst* consumer = ins->next;
        const char* cc = consumer->opcode == OP_ICEQ ? "eq" : consumer->opcode == OP_ICLT ? "slt" : "ugt";
        std::string c = fresh();
        emit(c + " = icmp " + cc + " i64 " + get(ins->sreg1, false) + ", " + get(ins->sreg2, false));
        def(consumer->dreg, "zext i1 " + c + " to i64");
        break;
      }
      case OP_ICEQ:
      case OP_ICLT:
      case OP_ICGT_UN:
        break;  // with its compare
      case OP_GENERIC_CLASS_INIT:
        emit("call void @init(i64 " + get(ins->sreg1, false) + ")");
        break;
      case OP_VOIDCALL:
      case OP_VOIDCALL_REG:
      case OP_CALL:
        call((VexaCallInst*)ins);
        break;
      default:
        break;
    }
  }

  void call(VexaCallInst* call) {
    std::string args;
    // Only the low 24 bits of an argument's value are the vreg. Integer arguments come first, then
    // floating-point ones.
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
      args += std::string(args.empty() ? "" : ", ") + "i64 " + get((int)(a->value & 0xffffff), false);
    for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
      args += std::string(args.empty() ? "" : ", ") + "double " + get((int)(a->value & 0xffffff), true);
    std::string callee = "@f";
    // An indirect call takes its target from sreg1, which must become a pointer first.
    if (call->inst.opcode == OP_VOIDCALL_REG) {
      callee = fresh();
      emit(callee + " = inttoptr i64 " + get(call->inst.sreg1, false) + " to ptr");
    }
    // Only OP_CALL has a result to record. The `(...)` type lets one declared callee accept any
    // argument list.
    if (call->inst.opcode == OP_CALL)
      def(call->inst.dreg, "call i64 (...) " + callee + "(" + args + ")");
    else
      emit("call void (...) " + callee + "(" + args + ")");
  }
};

// "Fast Register Allocator" wall seconds from llc's -time-passes report.
double fast_regalloc_seconds(const std::string& report) {
  // Adds up all lines that name the pass. Zero means none was found, and the caller treats that as
  // a failure.
  double total = 0;
  size_t at = 0;
  while ((at = report.find("Fast Register Allocator", at)) != std::string::npos) {
    size_t line = report.rfind('\n', at);
    // On the first line rfind() gives npos, and npos + 1 wraps to 0, so the length is still right.
    std::string text = report.substr(line == std::string::npos ? 0 : line + 1, at - (line + 1));
    // The columns are "<seconds> (<percent>)"; the last one is wall time.
    size_t paren = text.rfind('(');
    // For a line ending in `0.0012 ( 45.0%)  Fast Register Allocator`, the last parenthesis marks
    // the end of the wall column; skipping blanks backwards leaves 0.0012. The substring may run
    // past the number, but atof stops at the first character that does not fit.
    size_t end = paren;
    while (end > 0 && text[end - 1] == ' ')
      end--;
    size_t start = text.rfind(' ', end - 1);
    total += atof(text.substr(start == std::string::npos ? 0 : start + 1, end).c_str());
    // Steps past this match, or find() would return it again.
    at++;
  }
  return total;
}

void BM_LlvmFastRegalloc(benchmark::State& state) {
  if (system("command -v llc-14 >/dev/null 2>&1") != 0) {
    state.SkipWithError("llc-14 is not installed (Debian package llvm-14): no peer row");
    return;
  }
  // The same seeds as the first batch of BM_Pass, written out before any pass has changed the
  // blocks.
  Batch b(1);
  LlvmWriter w;
  w.out = "declare void @init(i64)\ndeclare i64 @f(...)\n";
  for (size_t i = 0; i < b.blocks.size(); i++)
    w.block(b.blocks[i], (int)i);
  // mkstemp replaces the X's in place, so this must be a writable array.
  char path[] = "/tmp/vexa-regalloc-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0 || write(fd, w.out.data(), w.out.size()) != (ssize_t)w.out.size()) {
    state.SkipWithError("cannot write the LLVM IR file");
    return;
  }
  close(fd);
  // The timing report goes to stderr and popen reads only stdout, hence the redirection.
  std::string command = std::string("llc-14 -O0 -regalloc=fast -opaque-pointers -time-passes -o /dev/null ") + path + " 2>&1";
  double seconds = 0;
  for (auto _ : state) {
    FILE* p = popen(command.c_str(), "r");
    std::string report;
    char buf[4096];
    size_t n;
    // Reads to the end of the output, so llc can finish before pclose waits for it.
    while (p && (n = fread(buf, 1, sizeof buf, p)) > 0)
      report.append(buf, n);
    if (p)
      pclose(p);
    double s = fast_regalloc_seconds(report);
    if (s <= 0) {
      state.SkipWithError(("llc-14 reported no fast register allocation: " + report.substr(0, 400)).c_str());
      break;
    }
    seconds += s;
    // Reports only the allocator's own time, so starting llc and parsing the IR do not count; this
    // relies on UseManualTime below.
    state.SetIterationTime(s);
  }
  unlink(path);
  // The mean over iterations: `seconds` is a total, and the same instructions are compiled each
  // time.
  state.counters["ns_per_ins"] = seconds * 1e9 / ((double)w.instructions * (double)state.iterations());
  state.counters["llvm_instructions"] = (double)w.instructions;
}
BENCHMARK(BM_LlvmFastRegalloc)->UseManualTime()->Iterations(5)->Unit(benchmark::kMicrosecond);

// --- Spill quality ---------------------------------------------------------

bool is_spill(VexaInst* ins, int frame) {
  int op = ins->opcode;
  bool load = op == OP_LOAD_MEMBASE || op == OP_LOADR8_MEMBASE || op == OP_LOADX_MEMBASE;
  bool store = op == OP_STORE_MEMBASE_REG || op == OP_STORER8_MEMBASE_REG || op == OP_STOREX_MEMBASE;
  if (load)
    return ins->inst_basereg == frame && ins->inst_offset <= -kLocalsSize;
  if (store)
    return ins->inst_destbasereg == frame && ins->inst_offset <= -kLocalsSize;
  return false;
}

// Belady's furthest-next-use on one block, per register class (8 integer, 15
// XMM registers): the spill stores and reloads it needs.
long reference_spills(VexaBasicBlock* bb) {
  // What the reference needs from one instruction: the vregs it reads, the one it writes (-1 if
  // none) and whether it destroys registers as a call does.
  struct Op {
    std::vector<int> uses;
    int def = -1;
    bool call = false;
  };
  std::vector<Op> ops;
  std::unordered_map<int, int> cls;  // vreg -> 0 int, 1 fp
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    Op o;
    int op = ins->opcode;
    const vexa_md::Operand s[3] = {vexa_md::src1(op), vexa_md::src2(op), vexa_md::src3(op)};
    int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
    for (int j = 0; j < 3; j++)
      if (s[j].present && sregs[j] >= VEXA_FIRST_VREG) {
        o.uses.push_back(sregs[j]);
        cls[sregs[j]] = s[j].bank != vexa_md::BANK_INT;
      }
    vexa_md::Operand d = vexa_md::dest(op);
    // When dreg is the base of an address, it is read and not written, so it counts as a use.
    if (d.base && ins->dreg >= VEXA_FIRST_VREG)
      o.uses.push_back(ins->dreg);
    else if (d.present && ins->dreg >= VEXA_FIRST_VREG) {
      o.def = ins->dreg;
      cls[ins->dreg] = d.bank != vexa_md::BANK_INT;
    }
    o.call = vexa_md::clob(op).call;
    // Only call instructions carry argument lists (`generic_class_init` also
    // destroys the caller-saved registers but is a plain instruction).
    if (o.call && (vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL))) {
      auto* call = (VexaCallInst*)ins;
      for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
        o.uses.push_back((int)(a->value & 0xffffff));
      for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
        o.uses.push_back((int)(a->value & 0xffffff));
    }
    ops.push_back(o);
  }
  // Index of the next instruction at or after `from` that reads v. A value that is redefined first
  // or never read gives ops.size() + 1, so callers take a result up to ops.size() as live. Reads
  // are tested before the definition, since an instruction reads its operands first.
  auto next_use = [&](int v, size_t from) {
    for (size_t i = from; i < ops.size(); i++) {
      if (std::find(ops[i].uses.begin(), ops[i].uses.end(), v) != ops[i].uses.end())
        return (long)i;
      if (ops[i].def == v)
        return (long)ops.size() + 1;  // redefined first: dead
    }
    return (long)ops.size() + 1;
  };
  const size_t capacity[2] = {8, 15};
  std::set<int> in_reg[2];
  // Vregs whose current value already has a copy in memory; evicting them again costs no store.
  std::set<int> in_mem;
  long count = 0;
  // Evicts until one register of class c is free. Dead values have the largest distance, so they
  // go first and cost nothing. `keep` holds the vregs that the current instruction needs together.
  auto make_room = [&](int c, size_t at, const std::vector<int>& keep) {
    while (in_reg[c].size() >= capacity[c]) {
      int victim = -1;
      long far = -1;
      for (int v : in_reg[c]) {
        if (std::find(keep.begin(), keep.end(), v) != keep.end())
          continue;
        long n = next_use(v, at);
        if (n > far) {
          far = n;
          victim = v;
        }
      }
      // Everything left is needed by this instruction, as in a call with many arguments; the class
      // may then exceed its capacity for a while.
      if (victim < 0)
        return;
      if (far <= (long)ops.size() && !in_mem.count(victim)) {
        count++;  // store
        in_mem.insert(victim);
      }
      in_reg[c].erase(victim);
    }
  };
  for (size_t i = 0; i < ops.size(); i++) {
    // A use that is not in a register costs one reload, including the first read of a vreg that
    // the block never defined.
    for (int v : ops[i].uses) {
      int c = cls[v];
      if (in_reg[c].count(v))
        continue;
      make_room(c, i, ops[i].uses);
      count++;  // reload
      in_reg[c].insert(v);
    }
    // A call empties both classes after its arguments were read. A value live across it costs a
    // store here and a reload at its next use, 2 in all; at a second call it is already in memory,
    // so only another reload is added.
    if (ops[i].call) {
      for (int c = 0; c < 2; c++) {
        // Iterates over a copy, because the body erases from the set itself.
        for (int v : std::vector<int>(in_reg[c].begin(), in_reg[c].end())) {
          if (next_use(v, i + 1) <= (long)ops.size() && !in_mem.count(v)) {
            count++;
            in_mem.insert(v);
          }
          in_reg[c].erase(v);
        }
      }
    }
    // Handled after the call step, so a call's result stays in a register. The old memory copy is
    // stale once v is redefined, and dropping v's old register first avoids evicting another value
    // for it.
    if (ops[i].def >= 0) {
      int v = ops[i].def, c = cls[v];
      in_mem.erase(v);
      in_reg[c].erase(v);
      make_room(c, i + 1, {});
      in_reg[c].insert(v);
    }
  }
  return count;
}

void BM_SpillQuality(benchmark::State& state) {
  long ours = 0, reference = 0, blocks = 0;
  for (auto _ : state) {
    // Fixed seeds, so the counts are the same in every run.
    Batch b(100000);
    for (VexaBasicBlock* bb : b.blocks) {
      vexa_arch_lowering_pass(&b.cfg, bb);
      vexa_arch_peephole_pass_1(&b.cfg, bb);
      // Must precede the allocator, which replaces the vregs that the reference follows; both
      // therefore judge the same instructions.
      reference += reference_spills(bb);
      vexa_local_regalloc(&b.cfg, bb);
      for (VexaInst* ins = bb->code; ins; ins = ins->next)
        ours += is_spill(ins, b.cfg.frame_base_reg);
      blocks++;
    }
  }
  state.counters["spills_per_block"] = (double)ours / (double)blocks;
  state.counters["reference_per_block"] = (double)reference / (double)blocks;
  // Above 1, the allocator spills more than the reference; 0 is reported when the reference needs
  // no spills.
  state.counters["ratio"] = reference ? (double)ours / (double)reference : 0;
}
// The counters are the result here, and repeating the same blocks would not change them.
BENCHMARK(BM_SpillQuality)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
