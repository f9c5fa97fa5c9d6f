// The IR interpreter (ir-interpreter.h).
#include "tests/support/ir-interpreter.h"

#include <math.h>
#include <string.h>

#include <bit>
#include <list>
#include <unordered_map>
#include <vector>

#include "mini/codegen/codegen.h"
#include "mini/ir/ir-services.h"

namespace vexa_test {
namespace {

using u64 = uint64_t;
using i64 = int64_t;
using u32 = uint32_t;
using i32 = int32_t;

// What the last compare or carry-setting instruction left for a later branch, set, conditional
// move or conditional exception. A compare keeps its two operands, and the relation is worked out
// only when it is used; `arith` results fill just `carry` and `overflow`.
struct Flags {
  enum Kind { none, i4, i8, fp, arith } kind = none;
  u64 a = 0, b = 0;  // compared values (bits for fp: doubles)
  bool carry = false, overflow = false;
};

// Why `step` returned false. With `thrown` set, the interpreted code raised the exception named in
// `text`; otherwise the interpreter itself could not go on and `text` is its error message.
struct Stop {
  bool thrown;
  std::string text;
};

double as_double(u64 bits) { return std::bit_cast<double>(bits); }
u64 bits(double d) { return std::bit_cast<u64>(d); }
float as_float(u64 bits) { return std::bit_cast<float>((u32)bits); }
// A single lives in the low 32 bits of a 64-bit register slot with the upper half zero; `as_float`
// reads only that low half.
u64 bits(float f) { return std::bit_cast<u32>(f); }

// For `i4` only the low 32 bits of each operand count, extended by sign or by zero to suit the
// relation. With a = 0xFFFFFFFF and b = 1, CMP_LT sees -1 < 1 and holds, while CMP_LT_UN sees
// 4294967295 < 1 and fails.
bool int_relation(int rel, const Flags& f) {
  i64 sa = f.kind == Flags::i4 ? (i64)(i32)f.a : (i64)f.a, sb = f.kind == Flags::i4 ? (i64)(i32)f.b : (i64)f.b;
  u64 ua = f.kind == Flags::i4 ? (u64)(u32)f.a : f.a, ub = f.kind == Flags::i4 ? (u64)(u32)f.b : f.b;
  switch (rel) {
    case CMP_EQ: return ua == ub;
    case CMP_NE: return ua != ub;
    case CMP_LE: return sa <= sb;
    case CMP_GE: return sa >= sb;
    case CMP_LT: return sa < sb;
    case CMP_GT: return sa > sb;
    case CMP_LE_UN: return ua <= ub;
    case CMP_GE_UN: return ua >= ub;
    case CMP_LT_UN: return ua < ub;
    case CMP_GT_UN: return ua > ub;
  }
  return false;
}

// The `_UN` forms are the negated opposite relation, so they hold when either operand is NaN,
// while the plain orderings fail. For NaN and 1.0, CMP_LT is false but CMP_LT_UN, being !(a >= b),
// is true. CMP_NE is also true for NaN.
bool float_relation(int rel, double a, double b) {
  switch (rel) {
    case CMP_EQ: return a == b;
    case CMP_NE: return !(a == b);
    case CMP_LE: return a <= b;
    case CMP_GE: return a >= b;
    case CMP_LT: return a < b;
    case CMP_GT: return a > b;
    case CMP_LE_UN: return !(a > b);
    case CMP_GE_UN: return !(a < b);
    case CMP_LT_UN: return !(a >= b);
    case CMP_GT_UN: return !(a <= b);
  }
  return false;
}

bool relation(int rel, const Flags& f) {
  if (f.kind == Flags::fp)
    return float_relation(rel, as_double(f.a), as_double(f.b));
  return int_relation(rel, f);
}

// Truncates toward zero as the amd64 conversion does, giving the minimum integer for NaN and for
// values out of range: -3.9 becomes -3 and 3e9 becomes INT32_MIN. The test must come before the
// cast, which C++ leaves undefined for such values.
i32 cvtt32(double v) { return isnan(v) || v >= 2147483648.0 || v < -2147483648.0 ? INT32_MIN : (i32)v; }
i64 cvtt64(double v) {
  // The upper bound is 2^63 with `>=`, because INT64_MAX itself has no exact double.
  return isnan(v) || v >= 9223372036854775808.0 || v < -9223372036854775808.0 ? INT64_MIN : (i64)v;
}

// The state of one run. Integer and float registers are numbered separately, so register 0 exists
// in both maps. Memory operands are real host addresses, either into `frame` or into whatever the
// IR points at.
struct Machine {
  VexaCompile* cfg = nullptr;
  std::unordered_map<int, u64> ireg, freg;
  // Registers 4 and 5 hold raw addresses into this buffer, so it must not be resized once
  // `interpret` has set them.
  std::vector<uint8_t> frame = std::vector<uint8_t>(1024, 0);
  // One copy for each executed OP_JUMP_TABLE. A list never moves its elements, so an address
  // already put in a register stays valid when more tables are added.
  std::list<std::vector<VexaBasicBlock*>> tables;
  Flags flags;

  // A register that was never written reads as 0, since the map lookup creates a zero entry.
  u64 I(int r) { return ireg[r]; }
  u64 F(int r) { return freg[r]; }
  u64 addr(int base, i64 off) { return I(base) + (u64)off; }
  template <class T>
  T load(u64 a) {
    T v;
    // Copying bytes lets the IR read at an unaligned address and view the same memory as different
    // types.
    memcpy(&v, (const void*)(uintptr_t)a, sizeof v);
    return v;
  }
  template <class T>
  void store(u64 a, T v) {
    memcpy((void*)(uintptr_t)a, &v, sizeof v);
  }

  // Executes one instruction; a branch target in *next, a stop in *stop.
  bool step(VexaInst* ins, VexaBasicBlock** next, Stop* stop);
};

// These opcodes compare their own two operands and put 0 or 1 in an integer register, unlike the
// other set opcodes, which read `flags`.
bool is_float_set(int op) {
  return (op >= OP_FCEQ && op <= OP_FCLT_UN) || op == OP_FCNEQ || op == OP_FCGE || op == OP_FCLE ||
         (op >= OP_RCEQ && op <= OP_RCLT_UN);
}

// Returns true to go on, with `*next` left null unless control moves to another block, and false
// once `*stop` is filled in. The large switch takes opcodes with a fixed meaning; the tests after
// it handle whole families whose relation comes from `vexa_opcode_to_cond`.
bool Machine::step(VexaInst* ins, VexaBasicBlock** next, Stop* stop) {
  const int op = ins->opcode, d = ins->dreg, s1 = ins->sreg1, s2 = ins->sreg2;
  const i64 imm = ins->inst_imm, off = ins->inst_offset;
  auto seti = [&](u64 v) { ireg[d] = v; };
  // A 32-bit result clears the upper half of the register, as a 32-bit write does on amd64. Code
  // that needs the sign in 64 bits must extend it explicitly.
  auto set32 = [&](u64 v) { ireg[d] = (u32)v; };
  auto setf = [&](double v) { freg[d] = bits(v); };
  auto setr = [&](float v) { freg[d] = bits(v); };
  auto overflow = [&]() {
    *stop = {true, "OverflowException"};
    return false;
  };
  // A negative register number means the operand is absent and reads as 0. For float opcodes these
  // values are not used; their operands are fetched with `F`.
  u64 a = s1 >= 0 ? I(s1) : 0, b = s2 >= 0 ? I(s2) : 0;
  u32 a32 = (u32)a, b32 = (u32)b;
  switch (op) {
    case OP_NOP: case OP_IL_SEQ_POINT: case OP_DUMMY_USE: case OP_HARD_NOP: case OP_RELAXED_NOP: return true;
    // A call without arguments or result: the host function itself runs.
    case OP_VOIDCALL_REG: ((void (*)())(uintptr_t)I(s1))(); return true;
    case OP_ICONST: case OP_I8CONST: seti((u64)ins->inst_c0); return true;
    // `inst_p0` points at the constant. It is loaded as raw bits, so a NaN's payload is kept.
    case OP_R8CONST: freg[d] = load<u64>((u64)(uintptr_t)ins->inst_p0); return true;
    case OP_R4CONST: freg[d] = load<u32>((u64)(uintptr_t)ins->inst_p0); return true;
    case OP_MOVE: seti(a); return true;
    case OP_FMOVE: case OP_RMOVE: case OP_RCONV_TO_R4: freg[d] = F(s1); return true;
    // The sign fills the upper half: 0x80000000 becomes 0xFFFFFFFF80000000, where the
    // zero-extending case below gives 0x0000000080000000.
    case OP_SEXT_I4: case OP_LCONV_TO_I4: seti((u64)(i64)(i32)a); return true;
    case OP_ZEXT_I4: case OP_LCONV_TO_U4: seti(a32); return true;
    case OP_SEXT_I1: case OP_ICONV_TO_I1: case OP_LCONV_TO_I1: seti((u64)(i64)(int8_t)a); return true;
    case OP_SEXT_I2: case OP_ICONV_TO_I2: case OP_LCONV_TO_I2: seti((u64)(i64)(int16_t)a); return true;
    case OP_ICONV_TO_U1: case OP_LCONV_TO_U1: seti((uint8_t)a); return true;
    case OP_ICONV_TO_U2: case OP_LCONV_TO_U2: seti((uint16_t)a); return true;

    case OP_LADD: seti(a + b); return true;
    case OP_LSUB: seti(a - b); return true;
    case OP_LMUL: seti(a * b); return true;
    case OP_LAND: seti(a & b); return true;
    case OP_LOR: seti(a | b); return true;
    case OP_LXOR: seti(a ^ b); return true;
    // The count is masked as amd64 does for 64-bit shifts, which also keeps the C++ shift defined.
    // The 32-bit forms mask with 31, so a count of 33 shifts by 1.
    case OP_LSHL: seti(a << (b & 63)); return true;
    case OP_LSHR: seti((u64)((i64)a >> (b & 63))); return true;
    case OP_LSHR_UN: seti(a >> (b & 63)); return true;
    case OP_LNEG: seti(0 - a); return true;
    case OP_LNOT: seti(~a); return true;
    case OP_IADD: set32(a32 + b32); return true;
    case OP_ISUB: set32(a32 - b32); return true;
    case OP_IMUL: set32(a32 * b32); return true;
    case OP_IAND: set32(a32 & b32); return true;
    case OP_IOR: set32(a32 | b32); return true;
    case OP_IXOR: set32(a32 ^ b32); return true;
    case OP_ISHL: set32(a32 << (b & 31)); return true;
    case OP_ISHR: set32((u32)((i32)a32 >> (b & 31))); return true;
    case OP_ISHR_UN: set32(a32 >> (b & 31)); return true;
    case OP_INEG: set32(0u - a32); return true;
    case OP_INOT: set32(~a32); return true;
    case OP_ADDCC: case OP_LADDCC: {
      u64 r = a + b;
      // An unsigned sum smaller than an operand has carried out. Signed overflow needs both
      // operands to differ in sign from the result: in the 32-bit form, 0x7FFFFFFF + 1 gives
      // 0x80000000 with overflow set and carry clear.
      flags = {Flags::arith, 0, 0, r < a, (i64)((a ^ r) & (b ^ r)) < 0};
      seti(r);
      return true;
    }
    case OP_SUBCC: case OP_LSUBCC: {
      u64 r = a - b;
      // Carry here means borrow. Signed overflow needs operands of different sign and a result
      // whose sign differs from `a`. In the 32-bit form, 0 - 1 borrows but does not overflow.
      flags = {Flags::arith, 0, 0, a < b, (i64)((a ^ b) & (a ^ r)) < 0};
      seti(r);
      return true;
    }
    case OP_IADDCC: {
      u32 r = a32 + b32;
      flags = {Flags::arith, 0, 0, r < a32, (i32)((a32 ^ r) & (b32 ^ r)) < 0};
      set32(r);
      return true;
    }
    case OP_ISUBCC: {
      u32 r = a32 - b32;
      flags = {Flags::arith, 0, 0, a32 < b32, (i32)((a32 ^ b32) & (a32 ^ r)) < 0};
      set32(r);
      return true;
    }

    case OP_ADD_IMM: case OP_LADD_IMM: seti(a + (u64)imm); return true;
    case OP_SUB_IMM: case OP_LSUB_IMM: seti(a - (u64)imm); return true;
    case OP_AND_IMM: case OP_LAND_IMM: seti(a & (u64)imm); return true;
    case OP_OR_IMM: case OP_LOR_IMM: seti(a | (u64)imm); return true;
    case OP_XOR_IMM: case OP_LXOR_IMM: seti(a ^ (u64)imm); return true;
    case OP_SHL_IMM: case OP_LSHL_IMM: seti(a << (imm & 63)); return true;
    case OP_SHR_IMM: case OP_LSHR_IMM: seti((u64)((i64)a >> (imm & 63))); return true;
    case OP_LSHR_UN_IMM: seti(a >> (imm & 63)); return true;
    case OP_MUL_IMM: case OP_LMUL_IMM: seti(a * (u64)imm); return true;
    case OP_IADD_IMM: set32(a32 + (u32)imm); return true;
    case OP_ISUB_IMM: set32(a32 - (u32)imm); return true;
    case OP_IAND_IMM: set32(a32 & (u32)imm); return true;
    case OP_IOR_IMM: set32(a32 | (u32)imm); return true;
    case OP_IXOR_IMM: set32(a32 ^ (u32)imm); return true;
    case OP_ISHL_IMM: set32(a32 << (imm & 31)); return true;
    case OP_ISHR_IMM: set32((u32)((i32)a32 >> (imm & 31))); return true;
    case OP_ISHR_UN_IMM: case OP_SHR_UN_IMM: set32(a32 >> (imm & 31)); return true;
    case OP_IMUL_IMM: set32(a32 * (u32)imm); return true;

    case OP_LDIV: case OP_LREM: case OP_LDIV_UN: case OP_LREM_UN:
    case OP_IDIV: case OP_IREM: case OP_IDIV_UN: case OP_IREM_UN:
    case OP_DIV_IMM: case OP_REM_IMM: case OP_IDIV_IMM: case OP_IREM_IMM: case OP_IDIV_UN_IMM: case OP_IREM_UN_IMM: {
      // An immediate opcode is mapped to its register form first, so width, signedness and
      // quotient or remainder are all decided from `base`, and only the divisor's source differs.
      bool is_imm = vexa_op_imm_to_op(op) >= 0;
      int base = is_imm ? vexa_op_imm_to_op(op) : op;
      u64 divisor = is_imm ? (u64)imm : b;
      bool wide = base == OP_LDIV || base == OP_LREM || base == OP_LDIV_UN || base == OP_LREM_UN;
      bool rem = base == OP_LREM || base == OP_IREM || base == OP_LREM_UN || base == OP_IREM_UN;
      bool un = base == OP_LDIV_UN || base == OP_LREM_UN || base == OP_IDIV_UN || base == OP_IREM_UN;
      // A 32-bit division looks only at the low half of the divisor, so 0x100000000 counts as zero
      // there.
      if (wide ? divisor == 0 : (u32)divisor == 0) {
        *stop = {true, "DivideByZeroException"};
        return false;
      }
      if (wide) {
        // The quotient 2^63 does not fit in 64 bits. The remainder stops the same way, and the
        // check must precede the division because C++ leaves both undefined for these operands.
        if (!un && (i64)a == INT64_MIN && (i64)divisor == -1) {
          *stop = {true, "OverflowException"};
          return false;
        }
        seti(un ? (rem ? a % divisor : a / divisor) : (u64)(rem ? (i64)a % (i64)divisor : (i64)a / (i64)divisor));
      } else {
        u32 dv = (u32)divisor;
        if (!un && (i32)a32 == INT32_MIN && (i32)dv == -1) {
          *stop = {true, "OverflowException"};
          return false;
        }
        set32(un ? (rem ? a32 % dv : a32 / dv) : (u32)(rem ? (i32)a32 % (i32)dv : (i32)a32 / (i32)dv));
      }
      return true;
    }
    case OP_LMUL_OVF: {
      i64 r;
      // On overflow the destination register keeps its old value, because the stop comes before
      // the write.
      if (__builtin_mul_overflow((i64)a, (i64)b, &r)) return overflow();
      seti((u64)r);
      return true;
    }
    case OP_IMUL_OVF: {
      i32 r;
      if (__builtin_mul_overflow((i32)a32, (i32)b32, &r)) return overflow();
      set32((u32)r);
      return true;
    }
    case OP_LMUL_OVF_UN: {
      u64 r;
      if (__builtin_mul_overflow(a, b, &r)) return overflow();
      seti(r);
      return true;
    }
    case OP_IMUL_OVF_UN: {
      u32 r;
      if (__builtin_mul_overflow(a32, b32, &r)) return overflow();
      set32(r);
      return true;
    }
    case OP_IMIN: set32((u32)std::min((i32)a32, (i32)b32)); return true;
    case OP_IMAX: set32((u32)std::max((i32)a32, (i32)b32)); return true;
    case OP_IMIN_UN: set32(std::min(a32, b32)); return true;
    case OP_IMAX_UN: set32(std::max(a32, b32)); return true;
    case OP_LMIN: seti((u64)std::min((i64)a, (i64)b)); return true;
    case OP_LMAX: seti((u64)std::max((i64)a, (i64)b)); return true;
    case OP_LMIN_UN: seti(std::min(a, b)); return true;
    case OP_LMAX_UN: seti(std::max(a, b)); return true;
    case OP_POPCNT32: seti((u64)std::popcount(a32)); return true;
    case OP_POPCNT64: seti((u64)std::popcount(a)); return true;
    // A zero operand gives the full width, 32 here and 64 in the next case.
    case OP_LZCNT32: seti((u64)std::countl_zero(a32)); return true;
    case OP_LZCNT64: seti((u64)std::countl_zero(a)); return true;

    // Only compares and the CC arithmetic above write `flags`. Moves, loads and plain arithmetic
    // may therefore stand between a compare and its user without changing the outcome.
    case OP_COMPARE: case OP_LCOMPARE: flags = {Flags::i8, a, b}; return true;
    case OP_ICOMPARE: flags = {Flags::i4, a, b}; return true;
    case OP_COMPARE_IMM: case OP_LCOMPARE_IMM: flags = {Flags::i8, a, (u64)imm}; return true;
    case OP_ICOMPARE_IMM: flags = {Flags::i4, a, (u64)imm}; return true;
    // The left operand comes from memory at sreg1 plus the offset, and the right one is sreg2.
    case OP_AMD64_ICOMPARE_MEMBASE_REG: flags = {Flags::i4, load<u32>(addr(s1, off)), b}; return true;
    case OP_FCOMPARE: flags = {Flags::fp, F(s1), F(s2)}; return true;
    // Singles are widened to doubles so that `relation` needs one float format. Widening is exact,
    // so order and NaN are preserved.
    case OP_RCOMPARE: flags = {Flags::fp, bits((double)as_float(F(s1))), bits((double)as_float(F(s2)))}; return true;
    case OP_BR: *next = ins->inst_target_bb; return true;
    case OP_JUMP_TABLE: {
      // The table holds the target blocks themselves; br_reg takes one.
      auto* table = (VexaJumpTable*)ins->inst_p0;
      // The register receives the host address of an array of block pointers. The IR can then
      // index it and load an entry with ordinary 8-byte loads before OP_BR_REG.
      tables.emplace_back(table->table, table->table + table->table_size);
      seti((u64)(uintptr_t)tables.back().data());
      return true;
    }
    case OP_BR_REG: *next = (VexaBasicBlock*)(uintptr_t)a; return true;

    case OP_LOAD_MEMBASE: case OP_LOADI8_MEMBASE: seti(load<u64>(addr(s1, off))); return true;
    case OP_LOADI4_MEMBASE: seti((u64)(i64)load<i32>(addr(s1, off))); return true;
    case OP_LOADU4_MEMBASE: seti(load<u32>(addr(s1, off))); return true;
    case OP_LOADI2_MEMBASE: seti((u64)(i64)load<int16_t>(addr(s1, off))); return true;
    case OP_LOADU2_MEMBASE: seti(load<uint16_t>(addr(s1, off))); return true;
    case OP_LOADI1_MEMBASE: seti((u64)(i64)load<int8_t>(addr(s1, off))); return true;
    case OP_LOADU1_MEMBASE: seti(load<uint8_t>(addr(s1, off))); return true;
    case OP_LOADR8_MEMBASE: freg[d] = load<u64>(addr(s1, off)); return true;
    case OP_LOADR4_MEMBASE: freg[d] = load<u32>(addr(s1, off)); return true;
    // In stores `dreg` is the base address register and is read, not written; the value comes from
    // `sreg1` or the immediate.
    case OP_STORE_MEMBASE_REG: case OP_STOREI8_MEMBASE_REG: store<u64>(addr(d, off), a); return true;
    case OP_STOREI4_MEMBASE_REG: store<u32>(addr(d, off), a32); return true;
    case OP_STOREI2_MEMBASE_REG: store<uint16_t>(addr(d, off), (uint16_t)a); return true;
    case OP_STOREI1_MEMBASE_REG: store<uint8_t>(addr(d, off), (uint8_t)a); return true;
    case OP_STORER8_MEMBASE_REG: store<u64>(addr(d, off), F(s1)); return true;
    case OP_STORER4_MEMBASE_REG: store<u32>(addr(d, off), (u32)F(s1)); return true;
    case OP_STORE_MEMBASE_IMM: case OP_STOREI8_MEMBASE_IMM: store<u64>(addr(d, off), (u64)imm); return true;
    case OP_STOREI4_MEMBASE_IMM: store<u32>(addr(d, off), (u32)imm); return true;
    case OP_STOREI2_MEMBASE_IMM: store<uint16_t>(addr(d, off), (uint16_t)imm); return true;
    case OP_STOREI1_MEMBASE_IMM: store<uint8_t>(addr(d, off), (uint8_t)imm); return true;

    case OP_FADD: setf(as_double(F(s1)) + as_double(F(s2))); return true;
    case OP_FSUB: setf(as_double(F(s1)) - as_double(F(s2))); return true;
    case OP_FMUL: setf(as_double(F(s1)) * as_double(F(s2))); return true;
    case OP_FDIV: setf(as_double(F(s1)) / as_double(F(s2))); return true;
    case OP_RADD: setr(as_float(F(s1)) + as_float(F(s2))); return true;
    case OP_RSUB: setr(as_float(F(s1)) - as_float(F(s2))); return true;
    case OP_RMUL: setr(as_float(F(s1)) * as_float(F(s2))); return true;
    case OP_RDIV: setr(as_float(F(s1)) / as_float(F(s2))); return true;
    case OP_FNEG: setf(-as_double(F(s1))); return true;
    case OP_RNEG: setr(-as_float(F(s1))); return true;
    case OP_ABS: setf(fabs(as_double(F(s1)))); return true;
    case OP_SQRT: setf(sqrt(as_double(F(s1)))); return true;
    case OP_CKFINITE:
      // Both infinities and NaN stop here; a finite value is copied bit for bit.
      if (!isfinite(as_double(F(s1)))) return overflow();
      freg[d] = F(s1);
      return true;
    case OP_ICONV_TO_R8: setf((double)(i32)a32); return true;
    case OP_ICONV_TO_R4: setr((float)(i32)a32); return true;
    case OP_LCONV_TO_R8: setf((double)(i64)a); return true;
    case OP_LCONV_TO_R4: setr((float)(i64)a); return true;
    // The source is unsigned: all 64 bits set gives about 1.8e19, where OP_LCONV_TO_R8 gives -1.
    case OP_LCONV_TO_R_UN: setf((double)a); return true;
    case OP_FCONV_TO_R4: setr((float)as_double(F(s1))); return true;
    case OP_RCONV_TO_R8: setf((double)as_float(F(s1))); return true;
    case OP_FCONV_TO_I4: set32((u32)cvtt32(as_double(F(s1)))); return true;
    case OP_FCONV_TO_I8: seti((u64)cvtt64(as_double(F(s1)))); return true;
    // Narrow conversions go through 32 bits and then keep the low part, so 300.7 becomes 300
    // (0x12C) and ends as 44. The signed forms extend to 64 bits, so 200.0 ends as -56.
    case OP_FCONV_TO_I1: seti((u64)(i64)(int8_t)cvtt32(as_double(F(s1)))); return true;
    case OP_FCONV_TO_I2: seti((u64)(i64)(int16_t)cvtt32(as_double(F(s1)))); return true;
    case OP_FCONV_TO_U1: seti((uint8_t)cvtt32(as_double(F(s1)))); return true;
    case OP_FCONV_TO_U2: seti((uint16_t)cvtt32(as_double(F(s1)))); return true;
    default: break;
  }
  if (vexa_ir::is_cond_branch(op) || (op >= OP_FBEQ && op <= OP_FBLT_UN)) {
    // The branch has no operands of its own here: it depends on `flags` from the last compare,
    // which may have run in an earlier block.
    bool taken = relation(vexa_opcode_to_cond(op), flags);
    *next = taken ? ins->inst_true_bb : ins->inst_false_bb;
    return true;
  }
  if (is_float_set(op)) {
    bool r4 = op >= OP_RCEQ && op <= OP_RCLT_UN;
    double x = r4 ? (double)as_float(F(s1)) : as_double(F(s1)), y = r4 ? (double)as_float(F(s2)) : as_double(F(s2));
    seti(float_relation(vexa_opcode_to_cond(op), x, y) ? 1 : 0);
    return true;
  }
  if ((op >= OP_CEQ && op <= OP_CLT_UN) || (op >= OP_LCEQ && op <= OP_LCLT_UN) || (op >= OP_ICEQ && op <= OP_ICLE_UN)) {
    seti(relation(vexa_opcode_to_cond(op), flags) ? 1 : 0);
    return true;
  }
  // A true relation selects sreg2 and a false one sreg1. All 64 bits are copied, also for the
  // 32-bit forms.
  if (op >= OP_CMOV_IEQ && op <= OP_CMOV_LLT_UN) {
    if (relation(vexa_opcode_to_cond(op), flags))
      seti(b);
    else
      seti(a);
    return true;
  }
  // The overflow and carry kinds test the bits left by CC arithmetic, so that instruction must be
  // the last one to have written `flags`. Other kinds apply a relation to compared values.
  if (vexa_ir::has(op, IRP_COND_EXC)) {
    bool fire;
    switch (op) {
      case OP_COND_EXC_OV: case OP_COND_EXC_IOV: fire = flags.overflow; break;
      case OP_COND_EXC_NO: case OP_COND_EXC_INO: fire = !flags.overflow; break;
      case OP_COND_EXC_C: case OP_COND_EXC_IC: fire = flags.carry; break;
      case OP_COND_EXC_NC: case OP_COND_EXC_INC: fire = !flags.carry; break;
      default: fire = relation(vexa_opcode_to_cond(op), flags); break;
    }
    if (fire) {
      *stop = {true, (const char*)ins->inst_p1};
      return false;
    }
    return true;
  }
  *stop = {false, std::string("unsupported opcode ") + vexa_inst_name(op)};
  return false;
}

}  // namespace

// Runs the blocks from `bb_entry` until one ends with no successor. An exception counts as a
// finished run with `thrown` set, while an unsupported opcode or the step limit leaves `finished`
// unset by this function and fills `error`.
InterpResult interpret(VexaCompile* cfg, const InterpArgs& args) {
  Machine m;
  m.cfg = cfg;
  u64 top = (u64)(uintptr_t)(m.frame.data() + m.frame.size());
  // In amd64 numbering 5 is RBP and 4 is RSP. The frame pointer starts at the buffer's end, so
  // locals lie at negative offsets, and the stack pointer starts 512 bytes lower.
  m.ireg[5] = top;
  m.ireg[4] = top - 512;
  // Integer argument i goes to frame pointer - 72 - 8*i, so the six fill -72 down to -112. The
  // floats below start at -128 and end at -184, clear of the integers. Interpreted code has to
  // load its arguments from these slots.
  for (int i = 0; i < 6; i++)
    m.store<i64>(top - 72 - 8 * (u64)i, args.ints[i]);
  for (int i = 0; i < 8; i++)
    m.store<double>(top - 128 - 8 * (u64)i, args.floats[i]);
  InterpResult result;
  long steps = 0;
  VexaBasicBlock* bb = cfg->bb_entry;
  while (bb) {
    VexaBasicBlock* next = nullptr;
    // The loop ends as soon as a branch sets `next`, so instructions after a taken branch in the
    // same block do not run.
    for (VexaInst* ins = bb->code; ins && !next; ins = ins->next) {
      // Bounds code that loops forever. With a limit of 100, a hundred instructions run and the
      // next one ends the run.
      if (++steps > args.step_limit) {
        result.error = "step limit";
        return result;
      }
      Stop stop{};
      if (!m.step(ins, &next, &stop)) {
        if (!stop.thrown) {
          result.error = stop.text;
          return result;
        }
        result.finished = true;
        result.thrown = true;
        result.exception = stop.text;
        return result;
      }
    }
    // Without a branch, control falls through to the next block in layout order; a null `next_bb`
    // ends the run.
    bb = next ? next : bb->next_bb;
  }
  result.finished = true;
  // Register 0 of each kind is the return register, RAX and XMM0. Both are reported whatever the
  // return type, and one never written gives 0.
  result.value = (i64)m.ireg[0];
  result.fvalue = m.freg[0];
  return result;
}

}  // namespace vexa_test
