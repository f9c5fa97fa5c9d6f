// The random block generator (random-block.h). Values live in two pools,
// integer and floating point; each step picks an instruction shape by weight,
// reads random live values and defines a new one (or redefines its second
// source), dropping a random value once the pool is full. Calls get fresh
// argument vregs bound to argument registers, as call lowering makes them.
// The block ends by storing every live value, so they all stay live to the
// end and the pressure the pool size sets is real.
#include "tests/support/random-block.h"

#include <random>
#include <vector>

#include "mini/codegen/regstate.h"
#include "mini/ir/ir-services.h"

namespace vexa_test {
namespace {

// Indexed by the number of integer arguments the call already has, so the first goes to register 7
// and the sixth to 9.
constexpr int kIntArgRegs[] = {7, 6, 2, 1, 8, 9};  // RDI RSI RDX RCX R8 R9

// Every choice draws from the one seeded engine, so the order of draws decides the block: adding,
// removing or reordering a draw changes what all later steps produce for a given seed.
struct Generator {
  VexaCompile* cfg;
  VexaBasicBlock* bb;
  const RandomBlockOptions& options;
  std::mt19937_64 rng;
  std::vector<int> ints, floats;
  int32_t slot = 0;

  // A plain remainder instead of a library distribution, whose results may differ between standard
  // libraries. A bound of 0 gives 0 without drawing.
  uint64_t below(uint64_t n) { return n ? rng() % n : 0; }
  bool chance(int percent) { return (int)below(100) < percent; }
  // The pool must not be empty. For integers run() sees to that with its first constants, and
  // define() always leaves at least the value it adds; floating-point users test first.
  int pick(const std::vector<int>& pool) { return pool[below(pool.size())]; }

  VexaInst* add(int opcode) {
    VexaInst* ins = vexa_inst_new(cfg, opcode);
    vexa_bblock_add_inst(bb, ins);
    return ins;
  }
  VexaCallInst* add_call(int opcode) {
    VexaCallInst* call = vexa_call_inst_new(cfg, opcode);
    vexa_bblock_add_inst(bb, &call->inst);
    return call;
  }
  // A new value in a pool; a full pool drops a random older value.
  int define(std::vector<int>& pool) {
    // Both pools take their vregs from the same allocator; the opcodes that use a vreg decide its
    // bank.
    int v = vexa_alloc_ireg(cfg);
    if ((int)pool.size() >= options.max_live)
      pool.erase(pool.begin() + (long)below(pool.size()));
    pool.push_back(v);
    return v;
  }
  // Cycles through 64 slots: the first call gives -16, the 63rd -512, the 64th -8, and then it
  // starts over at -16.
  int32_t next_slot() { return -8 * (++slot % 64 + 1); }

  void constant() {
    VexaInst* c = add(chance(50) ? OP_ICONST : OP_I8CONST);
    // Ranges from -500 to 499, so negative values occur too.
    c->inst_c0 = (int64_t)below(1000) - 500;
    c->dreg = define(ints);
  }
  void load() {
    VexaInst* l = add(chance(70) ? OP_LOAD_MEMBASE : OP_LOADU1_MEMBASE);
    // A base from the pool is just some live value and need not be an address; it makes the load
    // compete for a register.
    l->sreg1 = chance(50) || ints.empty() ? cfg->frame_base_reg : pick(ints);
    l->inst_offset = next_slot();
    l->dreg = define(ints);
  }
  // A two-address operation; sometimes its destination is its second source.
  void binary(const int* ops, int n) {
    VexaInst* ins = add(ops[below((uint64_t)n)]);
    ins->sreg1 = pick(ints);
    ins->sreg2 = pick(ints);
    // Reusing the second source adds nothing to the pool, as that vreg is already in it. The
    // sources are picked before define(), which may drop one of them and so end its life at this
    // instruction.
    ins->dreg = chance(20) ? ins->sreg2 : define(ints);
  }
  void arithmetic() {
    static const int ops[] = {OP_IADD, OP_ISUB, OP_IMUL, OP_LADD, OP_LAND, OP_LOR, OP_LXOR};
    binary(ops, 7);
  }
  void shift() {
    static const int ops[] = {OP_ISHL, OP_ISHR, OP_ISHR_UN, OP_LSHL, OP_LSHR_UN};
    binary(ops, 5);
  }
  void immediate() {
    static const int ops[] = {OP_IADD_IMM, OP_LADD_IMM, OP_IAND_IMM, OP_LSHL_IMM, OP_IOR_IMM};
    VexaInst* ins = add(ops[below(5)]);
    ins->sreg1 = pick(ints);
    // 1 to 31, a valid count even for a 32-bit shift, so one range serves all the opcodes.
    ins->inst_imm = (int64_t)below(31) + 1;
    ins->dreg = define(ints);
  }
  // On amd64 the divide instructions tie dividend, quotient and remainder to RAX and RDX, which
  // forces the allocator to clear them.
  void division() {
    static const int ops[] = {OP_IDIV, OP_IDIV_UN, OP_IREM, OP_LDIV, OP_LREM};
    binary(ops, 5);
  }
  // Three sources and a result at once; amd64's compare-and-exchange also fixes the expected value
  // in RAX.
  void compare_and_swap() {
    VexaInst* ins = add(chance(50) ? OP_ATOMIC_CAS_I4 : OP_ATOMIC_CAS_I8);
    ins->sreg1 = pick(ints);
    ins->sreg2 = pick(ints);
    ins->sreg3 = pick(ints);
    ins->dreg = define(ints);
  }
  void set_on_compare() {
    VexaInst* cmp = add(OP_ICOMPARE);
    cmp->sreg1 = pick(ints);
    cmp->sreg2 = pick(ints);
    static const int ops[] = {OP_ICEQ, OP_ICLT, OP_ICGT_UN};
    // Must directly follow the compare whose outcome it reads; define() emits no instruction, so
    // nothing comes between them.
    add(ops[below(3)])->dreg = define(ints);
  }
  void byte_store() {
    VexaInst* st = add(OP_STOREI1_MEMBASE_REG);
    st->inst_destbasereg = chance(50) ? cfg->frame_base_reg : pick(ints);
    st->inst_offset = next_slot();
    st->sreg1 = pick(ints);
  }
  void move() {
    VexaInst* mv = add(OP_MOVE);
    mv->sreg1 = pick(ints);
    mv->dreg = define(ints);
  }
  void class_init() { add(OP_GENERIC_CLASS_INIT)->sreg1 = pick(ints); }
  void float_op() {
    // An empty pool forces a constant, so the picks below always find a value.
    if (floats.empty() || chance(30)) {
      VexaInst* c = add(OP_R8CONST);
      static const double kOne = 1.0;
      // The instruction keeps the address, so the constant is static and outlives the block.
      c->inst_p0 = (void*)&kOne;
      c->dreg = define(floats);
      return;
    }
    static const int ops[] = {OP_FADD, OP_FSUB, OP_FMUL};
    VexaInst* ins = add(ops[below(3)]);
    ins->sreg1 = pick(floats);
    ins->sreg2 = pick(floats);
    ins->dreg = chance(20) ? ins->sreg2 : define(floats);
  }
  void vector_to_int() {
    VexaInst* z = add(OP_XZERO);
    // Kept out of the pools: the vector value lives only until the conversion that follows.
    z->dreg = vexa_alloc_ireg(cfg);
    z->klass = options.vector_class;
    VexaInst* c = add(OP_XCONV_R8_TO_I4);
    c->sreg1 = z->dreg;
    c->dreg = define(ints);
  }
  // 0-8 arguments: up to six in integer registers, the rest in XMM registers.
  void call() {
    int nargs = (int)below(9);
    std::vector<std::pair<int, int>> iargs, fargs;
    for (int i = 0; i < nargs; i++) {
      // From the seventh argument on, a floating-point value is wanted; if that pool is empty, the
      // move falls back to an integer one.
      bool fp = i >= 6 || (options.floats && !floats.empty() && chance(20));
      int value = fp && !floats.empty() ? pick(floats) : pick(ints);
      VexaInst* mv = add(fp && !floats.empty() ? OP_FMOVE : OP_MOVE);
      mv->sreg1 = value;
      mv->dreg = vexa_alloc_ireg(cfg);
      if (mv->opcode == OP_FMOVE)
        fargs.push_back({(int)fargs.size(), mv->dreg});
      else if (iargs.size() < 6)
        iargs.push_back({kIntArgRegs[iargs.size()], mv->dreg});
    }
    // A quarter each for a void call and a void call through a register; the remaining half return
    // a value.
    int kind = (int)below(4);
    VexaCallInst* call = add_call(kind == 0 ? OP_VOIDCALL : kind == 1 ? OP_VOIDCALL_REG : OP_CALL);
    if (kind == 1)
      call->inst.sreg1 = pick(ints);
    if (kind >= 2)
      call->inst.dreg = define(ints);
    // The bound vregs are the fresh copies made above, so a source that define() has just dropped
    // from its pool does no harm.
    for (auto [hreg, vreg] : iargs)
      vexa_call_inst_add_outarg_reg(cfg, call, vreg, hreg, VEXA_REG_INT);
    for (auto [hreg, vreg] : fargs)
      vexa_call_inst_add_outarg_reg(cfg, call, vreg, hreg, VEXA_REG_DOUBLE);
  }

  void step() {
    // The number of labels is the weight out of 20: arithmetic has 3, and constants have 4, since
    // the default takes 18 and 19. A shape whose option is off falls back to an integer one, so
    // every step emits something.
    switch (below(20)) {
      case 0: case 1: constant(); break;
      case 2: load(); break;
      case 3: case 4: case 5: arithmetic(); break;
      case 6: case 7: shift(); break;
      case 8: immediate(); break;
      case 9: division(); break;
      case 10: compare_and_swap(); break;
      case 11: set_on_compare(); break;
      case 12: byte_store(); break;
      case 13: move(); break;
      case 14: if (options.floats) float_op(); else move(); break;
      case 15: if (options.calls) call(); else arithmetic(); break;
      case 16: if (options.calls) class_init(); else shift(); break;
      case 17: if (options.vector_class) vector_to_int(); else division(); break;
      default: constant(); break;
    }
  }

  void run() {
    // Fills the integer pool before the first step, whose shapes pick from it without a test.
    for (int i = 0; i < 3; i++)
      constant();
    // The length counts steps, and a step may emit several instructions, so the block usually ends
    // up longer.
    for (int i = 0; i < options.length; i++)
      step();
    for (int v : ints) {
      VexaInst* st = add(OP_STORE_MEMBASE_REG);
      st->inst_destbasereg = cfg->frame_base_reg;
      st->inst_offset = next_slot();
      st->sreg1 = v;
    }
    for (int v : floats) {
      VexaInst* st = add(OP_STORER8_MEMBASE_REG);
      st->inst_destbasereg = cfg->frame_base_reg;
      st->inst_offset = next_slot();
      st->sreg1 = v;
    }
    // Set last, when no more vregs will be allocated for the block.
    bb->max_vreg = cfg->vreg_counter;
  }
};

}  // namespace

VexaBasicBlock* random_block(VexaCompile* cfg, uint64_t seed, const RandomBlockOptions& options) {
  VexaBasicBlock* bb = vexa_bblock_new(cfg);
  // The block becomes the entry of an empty unit or goes to the end of the chain; only next_bb is
  // linked here, with no control-flow edge.
  if (!cfg->bb_entry) {
    cfg->bb_entry = bb;
  } else {
    VexaBasicBlock* tail = cfg->bb_entry;
    while (tail->next_bb)
      tail = tail->next_bb;
    tail->next_bb = bb;
  }
  Generator g{cfg, bb, options, std::mt19937_64(seed), {}, {}};
  g.run();
  return bb;
}

int block_length(VexaBasicBlock* bb) {
  int n = 0;
  for (VexaInst* ins = bb->code; ins; ins = ins->next)
    n++;
  return n;
}

}  // namespace vexa_test
