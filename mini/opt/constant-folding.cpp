// Constant folding of single IR instructions.
//
// Given the defining instructions of an instruction's sources, an operation
// whose operands are all constants becomes a constant; a commutative
// operation whose first operand alone is constant becomes the immediate form
// on the other operand; a compare of two constants decides the instruction
// that reads its flags. Integer constants are 64-bit values in `inst_c0`;
// 32-bit operations are evaluated on the low halves of the operands, so a
// constant whose upper half is not the sign extension of its lower half (an
// I4 computed with 64-bit arithmetic) still folds as the machine would run
// it. Divisions are folded only when the machine division cannot fault:
// divisor 0 and MinValue / -1 are left to raise their exception at run time.
// A 32-bit shift by a register shifts by the count's low five bits, as the
// machine instruction does, so a folded shift gives what the unfolded one
// would have computed.
#include "mini/opt/constant-folding.h"

#include <limits.h>

#include "metadata/loader/memory-manager.h"
#include "mini/ir/ir-services.h"

namespace {

uint64_t u64(int64_t v) { return (uint64_t)v; }
int32_t low32(int64_t v) { return (int32_t)(uint32_t)u64(v); }
int64_t sext32(uint32_t v) { return (int64_t)(int32_t)v; }
int64_t zext32(uint32_t v) { return (int64_t)(uint64_t)v; }

bool is_iconst(const VexaInst* ins) { return ins && ins->opcode == OP_ICONST; }

void clear_sources(VexaInst* ins) { ins->sreg1 = ins->sreg2 = ins->sreg3 = -1; }

// Where a folded result goes: the instruction itself, or a new unlinked one.
struct Folder {
  VexaCompile* cfg;
  VexaInst* ins;
  bool overwrite;

  VexaInst* dest() const {
    if (overwrite)
      return ins;
    VexaInst* d = vexa_inst_new(cfg, 0xffff);
    d->dreg = ins->dreg;
    return d;
  }
  VexaInst* unchanged() const { return overwrite ? ins : nullptr; }
  VexaInst* constant(int opcode, int64_t value) const {
    VexaInst* d = dest();
    d->opcode = (uint16_t)opcode;
    d->inst_c0 = value;
    clear_sources(d);
    return d;
  }
  VexaInst* iconst(int64_t value) const { return constant(OP_ICONST, value); }
  VexaInst* pointer_constant(int opcode, void* value) const {
    VexaInst* d = dest();
    d->opcode = (uint16_t)opcode;
    d->inst_p0 = value;
    clear_sources(d);
    return d;
  }
};

int64_t commutative(int op, int64_t a, int64_t b) {
  switch (op) {
    case OP_IADD: return (int64_t)(u64(b) + u64(a));
    case OP_IMUL: return (int64_t)(u64(b) * u64(a));
    case OP_IAND: return b & a;
    case OP_IOR: return b | a;
    default: return b ^ a;  // OP_IXOR
  }
}

// The 32-bit division and remainder; false when the machine would fault.
bool divide32(int op, int64_t a, int64_t b, int64_t* out) {
  int32_t x = low32(a), y = low32(b);
  if (y == 0 || (x == INT32_MIN && y == -1))
    return false;
  switch (op) {
    case OP_IDIV: case OP_IDIV_IMM: *out = x / y; break;
    case OP_IREM: case OP_IREM_IMM: *out = x % y; break;
    case OP_IDIV_UN: case OP_IDIV_UN_IMM: *out = zext32((uint32_t)x / (uint32_t)y); break;
    default: *out = zext32((uint32_t)x % (uint32_t)y); break;  // the unsigned remainders
  }
  return true;
}

int64_t immediate_op(int op, int64_t a, int64_t i) {
  switch (op) {
    case OP_IADD_IMM: return (int64_t)(u64(a) + u64(i));
    case OP_ISUB_IMM: return (int64_t)(u64(a) - u64(i));
    case OP_IMUL_IMM: return (int64_t)(u64(a) * u64(i));
    case OP_IAND_IMM: return a & i;
    case OP_IOR_IMM: return a | i;
    default: return a ^ i;  // OP_IXOR_IMM
  }
}

int64_t shift32(int op, int64_t a, int64_t count) {
  uint32_t x = (uint32_t)low32(a);
  unsigned s = (unsigned)(count & 31);
  switch (op) {
    case OP_ISHL: case OP_ISHL_IMM: return sext32(x << s);
    case OP_ISHR: case OP_ISHR_IMM: return sext32((uint32_t)(low32(a) >> s));
    default: return zext32(x >> s);  // the unsigned right shifts
  }
}

// The relation a flag reader tests, on the low 32 bits of the operands.
bool relation32(int reader, int64_t a, int64_t b) {
  int32_t x = low32(a), y = low32(b);
  uint32_t ux = (uint32_t)x, uy = (uint32_t)y;
  switch (reader) {
    case OP_CEQ: case OP_ICEQ: case OP_IBEQ: return x == y;
    case OP_IBNE_UN: return x != y;
    case OP_CGT: case OP_ICGT: case OP_IBGT: return x > y;
    case OP_IBGE: return x >= y;
    case OP_CLT: case OP_ICLT: case OP_IBLT: return x < y;
    case OP_IBLE: return x <= y;
    case OP_CGT_UN: case OP_ICGT_UN: case OP_IBGT_UN: return ux > uy;
    case OP_IBGE_UN: return ux >= uy;
    case OP_CLT_UN: case OP_ICLT_UN: case OP_IBLT_UN: return ux < uy;
    default: return ux <= uy;  // OP_IBLE_UN
  }
}

bool is_set_reader(int op) {
  switch (op) {
    case OP_CEQ: case OP_ICEQ: case OP_CGT: case OP_ICGT: case OP_CGT_UN: case OP_ICGT_UN:
    case OP_CLT: case OP_ICLT: case OP_CLT_UN: case OP_ICLT_UN:
      return true;
    default:
      return false;
  }
}

bool is_int_branch(int op) {
  switch (op) {
    case OP_IBEQ: case OP_IBGE: case OP_IBGT: case OP_IBLE: case OP_IBLT:
    case OP_IBNE_UN: case OP_IBGE_UN: case OP_IBGT_UN: case OP_IBLE_UN: case OP_IBLT_UN:
      return true;
    default:
      return false;
  }
}

// A compare of two constants settles the instruction right after it.
VexaInst* fold_compare(const Folder& f, VexaInst* def1, VexaInst* def2) {
  VexaInst* ins = f.ins;
  VexaInst transient{};
  if (ins->sreg2 == -1) {
    transient.opcode = OP_ICONST;
    transient.inst_c0 = ins->inst_imm;
    def2 = &transient;
  }
  VexaInst* n = ins->next;
  if (!n || !def1 || !def2)
    return f.unchanged();
  if (is_iconst(def1) && is_iconst(def2)) {
    int64_t a = def1->inst_c0, b = def2->inst_c0;
    // Nothing reads the flags when the block ends right after.
    if ((n->opcode == OP_NOP || n->opcode == OP_BR) && !n->next) {
      if (!f.overwrite)
        return nullptr;
      vexa_nullify_inst(ins);
      return ins;
    }
    if (is_set_reader(n->opcode)) {
      int64_t r = relation32(n->opcode, a, b);
      if (!f.overwrite)
        return f.iconst(r);
      vexa_nullify_inst(ins);
      n->opcode = OP_ICONST;
      n->inst_c0 = r;
      clear_sources(n);
      return ins;
    }
    if (n->opcode == OP_COND_EXC_EQ) {
      // Equal low halves may throw (for either width of compare): keep the check.
      if (low32(a) == low32(b))
        return f.unchanged();
      if (!f.overwrite)
        return f.iconst(0);
      vexa_nullify_inst(ins);
      vexa_nullify_inst(n);
      return ins;
    }
    if (is_int_branch(n->opcode)) {
      bool taken = relation32(n->opcode, a, b);
      if (!f.overwrite)
        return f.iconst(taken);
      n->flags = (uint8_t)((n->flags & ~(VEXA_INST_FOLDED_TAKEN | VEXA_INST_FOLDED_NOT_TAKEN)) |
                           (taken ? VEXA_INST_FOLDED_TAKEN : VEXA_INST_FOLDED_NOT_TAKEN));
      return ins;
    }
    return nullptr;
  }
  if (def1->opcode == OP_I8CONST && def2->opcode == OP_I8CONST && n->opcode == OP_LCEQ) {
    int64_t r = def1->inst_c0 == def2->inst_c0;
    if (!f.overwrite)
      return f.iconst(r);
    vexa_nullify_inst(ins);
    n->opcode = OP_ICONST;
    n->inst_c0 = r;
    clear_sources(n);
    return ins;
  }
  return f.unchanged();
}

// Floating-point constants live as long as the code that loads them, so
// their values come from the unit's memory manager, not from its pool.
template <class T>
VexaInst* fold_float(const Folder& f, int constant_op, bool add, VexaInst* def1, VexaInst* def2) {
  if (!def1 || !def2 || def1->opcode != constant_op || def2->opcode != constant_op || !f.cfg->mem_manager)
    return f.unchanged();
  T a = *(const T*)def1->inst_p0, b = *(const T*)def2->inst_p0;
  auto* value = (T*)vexa_mem_manager_alloc0(f.cfg->mem_manager, sizeof(T));
  *value = add ? a + b : a * b;
  return f.pointer_constant(constant_op, value);
}

}  // namespace

extern "C" VexaInst* vexa_constant_fold_ins(VexaCompile* cfg, VexaInst* ins, VexaInst* def1, VexaInst* def2,
                                            bool overwrite) {
  const Folder f{cfg, ins, overwrite};
  const int op = ins->opcode;
  switch (op) {
    case OP_IADD: case OP_IMUL: case OP_IAND: case OP_IOR: case OP_IXOR:
      if (is_iconst(def1) && is_iconst(def2))
        return f.iconst(commutative(op, def1->inst_c0, def2->inst_c0));
      if (is_iconst(def1) && !is_iconst(def2) && vexa_op_to_op_imm(op) != -1) {
        int32_t other = ins->sreg2;
        int64_t a = def1->inst_c0;
        VexaInst* d = f.dest();
        d->opcode = (uint16_t)vexa_op_to_op_imm(op);
        d->sreg1 = other;
        d->sreg2 = -1;
        d->inst_imm = a;
        return d;
      }
      return f.unchanged();
    case OP_ISUB: case OP_ISHL: case OP_ISHR: case OP_ISHR_UN:
      if (!is_iconst(def1) || !is_iconst(def2))
        return f.unchanged();
      if (op == OP_ISUB)
        return f.iconst((int64_t)(u64(def1->inst_c0) - u64(def2->inst_c0)));
      return f.iconst(shift32(op, def1->inst_c0, def2->inst_c0));
    case OP_IDIV: case OP_IDIV_UN: case OP_IREM: case OP_IREM_UN: {
      if (!is_iconst(def1) || !is_iconst(def2))
        return f.unchanged();
      int64_t r;
      return divide32(op, def1->inst_c0, def2->inst_c0, &r) ? f.iconst(r) : nullptr;
    }
    case OP_SHL_IMM:
      return is_iconst(def1) ? f.iconst((int64_t)(u64(def1->inst_c0) << (ins->inst_imm & 63))) : f.unchanged();
    case OP_IADD_IMM: case OP_ISUB_IMM: case OP_IMUL_IMM: case OP_IAND_IMM: case OP_IOR_IMM: case OP_IXOR_IMM:
      return is_iconst(def1) ? f.iconst(immediate_op(op, def1->inst_c0, ins->inst_imm)) : f.unchanged();
    case OP_ISHL_IMM: case OP_ISHR_IMM: case OP_ISHR_UN_IMM:
      return is_iconst(def1) ? f.iconst(shift32(op, def1->inst_c0, ins->inst_imm)) : f.unchanged();
    case OP_IDIV_IMM: case OP_IDIV_UN_IMM: case OP_IREM_IMM: case OP_IREM_UN_IMM: {
      if (!is_iconst(def1))
        return f.unchanged();
      int64_t r;
      return divide32(op, def1->inst_c0, ins->inst_imm, &r) ? f.iconst(r) : nullptr;
    }
    case OP_INEG:
      return is_iconst(def1) ? f.iconst((int64_t)(0 - u64(def1->inst_c0))) : f.unchanged();
    case OP_INOT:
      return is_iconst(def1) ? f.iconst(~def1->inst_c0) : f.unchanged();
    case OP_MOVE:
      if (def1 && (def1->opcode == OP_ICONST || def1->opcode == OP_I8CONST))
        return f.constant(def1->opcode, def1->inst_c0);
      return f.unchanged();
    case OP_FMOVE: case OP_RMOVE: {
      int constant_op = op == OP_FMOVE ? OP_R8CONST : OP_R4CONST;
      return def1 && def1->opcode == constant_op ? f.pointer_constant(constant_op, def1->inst_p0) : f.unchanged();
    }
    case OP_VMOVE:
      return def1 && def1->opcode == OP_VZERO ? f.constant(OP_VZERO, 0) : f.unchanged();
    case OP_XMOVE:
      if (def1 && (def1->opcode == OP_XZERO || def1->opcode == OP_XONES))
        return f.constant(def1->opcode, 0);
      if (def1 && def1->opcode == OP_XCONST)
        return f.pointer_constant(OP_XCONST, def1->inst_p0);
      return f.unchanged();
    case OP_FADD: case OP_FMUL:
      return fold_float<double>(f, OP_R8CONST, op == OP_FADD, def1, def2);
    case OP_RADD: case OP_RMUL:
      return fold_float<float>(f, OP_R4CONST, op == OP_RADD, def1, def2);
    case OP_SEXT_I4:
      // Only small non-negative values: their 64-bit form needs no sign extension.
      if (overwrite && is_iconst(def1) && def1->inst_c0 >= 0 && def1->inst_c0 <= 0xffff)
        return f.constant(OP_I8CONST, def1->inst_c0);
      return f.unchanged();
    case OP_COMPARE: case OP_COMPARE_IMM: case OP_ICOMPARE: case OP_ICOMPARE_IMM:
      return fold_compare(f, def1, def2);
    default:
      return nullptr;
  }
}

extern "C" int vexa_is_power_of_two(uint32_t value) {
  for (int k = 0; k < 32; k++) {
    if (value & (1u << k))
      return (value & ~(1u << k)) ? -1 : k;
  }
  return -1;
}
