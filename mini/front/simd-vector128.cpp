// Vector128 operations written as 128-bit vector instructions: when vectors
// live in XMM registers (the "simd" optimisation), a call of Vector128, of
// Vector128<T> or of their 16-byte twins System.Numerics.Vector and Vector<T>
// whose element type is a primitive and whose operation the
// processor has an instruction sequence for becomes that sequence. Every
// other call stays a call of the core library's software body, which gives
// the same lanes; so a rule here only ever covers a case whose instruction
// result is bit for bit the body's (no 64-bit arithmetic right shift, which
// SSE has no instruction for), and whose checks throw what the body throws.
// The Vector64 halves of a Vector128 are 64-bit moves between an XMM
// register and the 8-byte slot the half lives in. Vector256<T> is never
// computed here; only its lane count and IsSupported become constants.
//
// Instructions beyond SSE2 are used only when the processor reports them
// (SSE4.1: the 32-bit multiply, 64-bit equality, the byte, dword and unsigned
// word minimum and maximum, lane inserts, the byte extract, Floor and
// Ceiling; SSE4.2: the 64-bit signed order); without them the lane inserts
// and the byte extract take SSE2 forms and the rest stay calls.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/optimization-flags.h"
#include "mini/base/vector-element.h"
#include "mini/front/front-internal.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/memory-access.h"
#include "mini/ir/compile.h"
#include "utils/hwcap.h"

namespace vexa_front {
namespace {

using vexa_vector::Elem;
using vexa_vector::element_of;

bool is_vector128(VexaClass* k) {
  return k && k->image == vexa_defaults.corlib && k->name_space && !strcmp(k->name_space, "System.Runtime.Intrinsics") &&
         !strcmp(k->name, "Vector128`1");
}

// System.Numerics.Vector<T>: 16 bytes on this machine, so it is a
// Vector128<T> under another name (its library bodies call Vector128's).
bool is_numerics_vector(VexaClass* k) {
  return k && k->image == vexa_defaults.corlib && k->name_space && !strcmp(k->name_space, "System.Numerics") &&
         !strcmp(k->name, "Vector`1");
}

// The element type of a Vector128<T> or Vector<T> type, or none for any
// other type.
Elem vector_element(VexaType* t) {
  if (!t || vexa_type_is_byref_internal(t) || t->type != VEXA_TYPE_GENERICINST)
    return Elem::none;
  VexaClass* k = vexa_class_from_vexa_type_internal(t);
  VexaGenericClass* g = k ? vexa_class_try_get_generic_class(k) : nullptr;
  if (!g || !(is_vector128(g->container_class) || is_numerics_vector(g->container_class)) || !g->context.class_inst ||
      g->context.class_inst->type_argc != 1)
    return Elem::none;
  return element_of(g->context.class_inst->type_argv[0]);
}

// The lanes the call works on: the method's type argument (Add<T>), the
// class's (the operators of Vector128<T>), else the vector it returns or
// takes first (the typed overloads of Create, Widen ...).
Elem call_element(IntrinsicCall& c) {
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  if (ctx && ctx->method_inst && ctx->method_inst->type_argc == 1)
    return element_of(ctx->method_inst->type_argv[0]);
  Elem e = vector_element(c.fsig->ret);
  if (e == Elem::none && c.fsig->param_count >= 1)
    e = vector_element(c.fsig->params[0]);
  return e;
}

int width(Elem e) {
  switch (e) {
    case Elem::i1: case Elem::u1: return 1;
    case Elem::i2: case Elem::u2: return 2;
    case Elem::i4: case Elem::u4: case Elem::r4: return 4;
    default: return 8;
  }
}
bool is_float(Elem e) { return e == Elem::r4 || e == Elem::r8; }
bool is_signed_int(Elem e) { return e == Elem::i1 || e == Elem::i2 || e == Elem::i4 || e == Elem::i8; }

bool named(const char* name, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (!strcmp(name, n))
      return true;
  return false;
}

// An opcode per element type, 0 where no instruction applies.
struct ByElement {
  uint16_t b, w, d, q, ps, pd;
  int pick(Elem e) const {
    switch (e) {
      case Elem::r4: return ps;
      case Elem::r8: return pd;
      default: break;
    }
    switch (width(e)) {
      case 1: return b;
      case 2: return w;
      case 4: return d;
      default: return q;
    }
  }
};

constexpr ByElement kAdd{OP_PADDB, OP_PADDW, OP_PADDD, OP_PADDQ, OP_ADDPS, OP_ADDPD};
constexpr ByElement kSub{OP_PSUBB, OP_PSUBW, OP_PSUBD, OP_PSUBQ, OP_SUBPS, OP_SUBPD};
constexpr ByElement kAnd{OP_PAND, OP_PAND, OP_PAND, OP_PAND, OP_PAND, OP_PAND};
constexpr ByElement kOr{OP_POR, OP_POR, OP_POR, OP_POR, OP_POR, OP_POR};
constexpr ByElement kXor{OP_PXOR, OP_PXOR, OP_PXOR, OP_PXOR, OP_PXOR, OP_PXOR};

bool sse41() { return vexa_hwcap_x86_has_sse41; }
bool sse42() { return vexa_hwcap_x86_has_sse42; }

struct Builder {
  IntrinsicCall& c;
  VexaClass* klass;  // the class of the vector results

  VexaInst* vec(int op, int sreg1 = -1, int sreg2 = -1) {
    VexaInst* ins = emit_op(c.s, op, STACK_VTYPE, sreg1, sreg2);
    ins->klass = klass;
    return ins;
  }
  VexaInst* arg(int i) { return c.args[i]; }
};

int multiply_op(Elem e) {
  if (is_float(e))
    return e == Elem::r4 ? OP_MULPS : OP_MULPD;
  if (width(e) == 2)
    return OP_PMULW;
  if (width(e) == 4 && sse41())
    return OP_PMULD;
  return 0;
}

// Float lanes: minps/maxps give the first operand when it is strictly
// smaller (larger) and the second otherwise (NaN in either, or zeros of
// either sign), which is how the library's body picks its lane.
int min_max_op(Elem e, bool max) {
  switch (e) {
    case Elem::r4: return max ? OP_MAXPS : OP_MINPS;
    case Elem::r8: return max ? OP_MAXPD : OP_MINPD;
    case Elem::u1: return max ? OP_PMAXB_UN : OP_PMINB_UN;
    case Elem::i2: return max ? OP_PMAXW : OP_PMINW;
    case Elem::i1: return sse41() ? (max ? OP_PMAXB : OP_PMINB) : 0;
    case Elem::u2: return sse41() ? (max ? OP_PMAXW_UN : OP_PMINW_UN) : 0;
    case Elem::i4: return sse41() ? (max ? OP_PMAXD : OP_PMIND) : 0;
    case Elem::u4: return sse41() ? (max ? OP_PMAXD_UN : OP_PMIND_UN) : 0;
    default: return 0;
  }
}

int equals_op(Elem e) {
  if (is_float(e))
    return e == Elem::r4 ? OP_COMPPS : OP_COMPPD;
  switch (width(e)) {
    case 1: return OP_PCMPEQB;
    case 2: return OP_PCMPEQW;
    case 4: return OP_PCMPEQD;
    default: return sse41() ? OP_PCMPEQQ : 0;
  }
}

// Signed integer "greater than"; floats go through the compare predicates.
int greater_op(Elem e) {
  switch (e) {
    case Elem::i1: return OP_PCMPGTB;
    case Elem::i2: return OP_PCMPGTW;
    case Elem::i4: return OP_PCMPGTD;
    case Elem::i8: return sse42() ? OP_PCMPGTQ : 0;
    default: return 0;
  }
}

Elem signed_twin(Elem e) {
  switch (e) {
    case Elem::u1: return Elem::i1;
    case Elem::u2: return Elem::i2;
    case Elem::u4: return Elem::i4;
    case Elem::u8: return Elem::i8;
    default: return e;
  }
}

VexaInst* int_constant(State& s, int32_t value) {
  VexaInst* k = emit_op(s, OP_ICONST, STACK_I4);
  k->inst_c0 = value;
  return k;
}

// Every lane's top bit set, the rest clear.
VexaInst* top_bits(Builder& b, Elem e) {
  State& s = b.c.s;
  switch (width(e)) {
    case 1: return b.vec(OP_EXPAND_I4, int_constant(s, (int32_t)0x80808080u)->dreg);
    case 2: return b.vec(OP_EXPAND_I4, int_constant(s, (int32_t)0x80008000u)->dreg);
    case 4: return b.vec(OP_EXPAND_I4, int_constant(s, (int32_t)0x80000000u)->dreg);
    default: {
      VexaInst* bits = emit_op(s, OP_I8CONST, STACK_I8);
      bits->inst_c0 = INT64_MIN;
      return b.vec(OP_EXPAND_I8, bits->dreg);
    }
  }
}

// The compare predicates of cmpps/cmppd: equal, less, less or equal (all
// false on NaN).
constexpr int kCmpEq = 0, kCmpLt = 1, kCmpLe = 2;

VexaInst* float_compare(Builder& b, Elem e, int pred, int left, int right) {
  VexaInst* r = b.vec(e == Elem::r4 ? OP_COMPPS : OP_COMPPD, left, right);
  r->inst_imm = pred;
  return r;
}

// Lane-wise compare to a mask vector: all ones in a lane where the relation
// `name` holds, else zero; null where no instruction sequence gives it.
VexaInst* compare(Builder& b, Elem e, const char* name) {
  int l = b.arg(0)->dreg, r = b.arg(1)->dreg;
  if (!strcmp(name, "Equals")) {
    if (is_float(e))
      return float_compare(b, e, kCmpEq, l, r);
    int op = equals_op(e);
    return op ? b.vec(op, l, r) : nullptr;
  }
  bool greater = !strcmp(name, "GreaterThan"), less = !strcmp(name, "LessThan");
  if (is_float(e)) {
    if (greater || less)
      return float_compare(b, e, kCmpLt, greater ? r : l, greater ? l : r);
    bool ge = !strcmp(name, "GreaterThanOrEqual"), le = !strcmp(name, "LessThanOrEqual");
    if (ge || le)
      return float_compare(b, e, kCmpLe, ge ? r : l, ge ? l : r);
    return nullptr;
  }
  bool ge = !strcmp(name, "GreaterThanOrEqual"), le = !strcmp(name, "LessThanOrEqual");
  if (!(greater || less || ge || le))
    return nullptr;
  int op = greater_op(signed_twin(e));
  if (!op)
    return nullptr;
  if (!is_signed_int(e)) {
    // Unsigned order is the signed order of the lanes with their top bit
    // flipped.
    int bias = top_bits(b, e)->dreg;
    l = b.vec(OP_PXOR, l, bias)->dreg;
    r = b.vec(OP_PXOR, r, bias)->dreg;
  }
  // a >= b is not (b > a); a <= b is not (a > b).
  if (ge || le) {
    VexaInst* opposite = ge ? b.vec(op, r, l) : b.vec(op, l, r);
    return b.vec(OP_PXOR, opposite->dreg, b.vec(OP_XONES)->dreg);
  }
  return greater ? b.vec(op, l, r) : b.vec(op, r, l);
}

// The sign bit of every lane as an integer, lane 0 in bit 0.
VexaInst* sign_bits(Builder& b, Elem e, int v) {
  State& s = b.c.s;
  switch (width(e)) {
    case 1: return emit_op(s, OP_EXTRACT_MASK, STACK_I4, v);
    case 2: {
      // Saturating narrowing keeps each word's sign in its byte.
      VexaInst* packed = b.vec(OP_PACKW, v, v);
      VexaInst* mask = emit_op(s, OP_EXTRACT_MASK, STACK_I4, packed->dreg);
      VexaInst* low = emit_op(s, OP_IAND_IMM, STACK_I4, mask->dreg);
      low->inst_imm = 0xFF;
      return low;
    }
    default: {
      VexaInst* mask = emit_op(s, OP_SSE_MOVMSK, STACK_I4, v);
      mask->inst_c0 = width(e);
      return mask;
    }
  }
}

// 1 when the integer equals `all`, else 0.
VexaInst* mask_is(State& s, VexaInst* mask, int all) {
  VexaInst* cmp = emit_op(s, OP_ICOMPARE_IMM, STACK_INV, mask->dreg);
  cmp->inst_imm = all;
  return emit_op(s, OP_ICEQ, STACK_I4);
}

// The All and Any forms of a lane compare: every lane's mask set, or any.
VexaInst* compare_reduced(Builder& b, Elem e, const char* name) {
  size_t n = strlen(name);
  if (n < 4 || (strcmp(name + n - 3, "All") && strcmp(name + n - 3, "Any")))
    return nullptr;
  char relation[32];
  if (n - 3 >= sizeof relation)
    return nullptr;
  memcpy(relation, name, n - 3);
  relation[n - 3] = 0;
  if (!named(relation, {"Equals", "GreaterThan", "GreaterThanOrEqual", "LessThan", "LessThanOrEqual"}))
    return nullptr;
  VexaInst* lanes = compare(b, e, relation);
  if (!lanes)
    return nullptr;
  VexaInst* mask = sign_bits(b, e, lanes->dreg);
  if (name[n - 2] == 'l')
    return mask_is(b.c.s, mask, (1 << (16 / width(e))) - 1);
  VexaInst* cmp = emit_op(b.c.s, OP_ICOMPARE_IMM, STACK_INV, mask->dreg);
  cmp->inst_imm = 0;
  return emit_op(b.c.s, OP_ICGT_UN, STACK_I4);
}

VexaInst* equals_all(Builder& b, Elem e) {
  VexaInst* eq = compare(b, e, "Equals");
  if (!eq)
    return nullptr;
  return mask_is(b.c.s, sign_bits(b, e, eq->dreg), (1 << (16 / width(e))) - 1);
}

// Broadcast of a scalar argument to every lane.
VexaInst* broadcast(Builder& b, Elem e, VexaInst* value) {
  State& s = b.c.s;
  switch (e) {
    case Elem::r4: return value->type == STACK_R4 ? b.vec(OP_EXPAND_R4, value->dreg) : nullptr;
    case Elem::r8: return value->type == STACK_R8 ? b.vec(OP_EXPAND_R8, value->dreg) : nullptr;
    case Elem::i8: case Elem::u8: return b.vec(OP_EXPAND_I8, value->dreg);
    case Elem::i4: case Elem::u4: return b.vec(OP_EXPAND_I4, value->dreg);
    case Elem::i2: case Elem::u2: return b.vec(OP_EXPAND_I2, value->dreg);
    default: {
      // The byte times 0x01010101 fills a dword with it.
      VexaInst* byte = emit_op(s, OP_ICONV_TO_U1, STACK_I4, value->dreg);
      VexaInst* spread = emit_op(s, OP_IMUL_IMM, STACK_I4, byte->dreg);
      spread->inst_imm = 0x01010101;
      return b.vec(OP_EXPAND_I4, spread->dreg);
    }
  }
}

// Every lane 1 in the lane's representation (1.0 for floats): the lane's
// bits broadcast from an integer register.
VexaInst* one(Builder& b, Elem e) {
  State& s = b.c.s;
  switch (width(e)) {
    case 1: return b.vec(OP_EXPAND_I4, int_constant(s, 0x01010101)->dreg);
    case 2: return b.vec(OP_EXPAND_I4, int_constant(s, 0x00010001)->dreg);
    case 4: return b.vec(OP_EXPAND_I4, int_constant(s, e == Elem::r4 ? 0x3F800000 : 1)->dreg);
    default: {
      VexaInst* bits = emit_op(s, OP_I8CONST, STACK_I8);
      bits->inst_c0 = e == Elem::r8 ? 0x3FF0000000000000LL : 1;
      return b.vec(OP_EXPAND_I8, bits->dreg);
    }
  }
}

// A byte shift by a constant count (already masked to 0..7). SSE shifts
// words only: left and logical right shift the words and clear the bits that
// crossed in from the neighbouring byte; arithmetic right doubles each byte
// into a word (the byte in its high half), shifts that by count + 8 and packs
// the words back, which never saturates.
VexaInst* byte_shift(Builder& b, int kind, int count) {
  int v = b.arg(0)->dreg;
  if (kind == 1) {
    VexaInst* low = b.vec(OP_UNPACK_LOWB, v, v);
    VexaInst* high = b.vec(OP_UNPACK_HIGHB, v, v);
    VexaInst* low_shifted = b.vec(OP_PSARW, low->dreg);
    low_shifted->inst_imm = count + 8;
    VexaInst* high_shifted = b.vec(OP_PSARW, high->dreg);
    high_shifted->inst_imm = count + 8;
    return b.vec(OP_PACKW, low_shifted->dreg, high_shifted->dreg);
  }
  VexaInst* words = b.vec(kind == 0 ? OP_PSHLW : OP_PSHRW, v);
  words->inst_imm = count;
  uint32_t keep = kind == 0 ? (0xFFu << count) & 0xFF : 0xFFu >> count;
  VexaInst* mask = b.vec(OP_EXPAND_I4, int_constant(b.c.s, (int32_t)(keep * 0x01010101u))->dreg);
  return b.vec(OP_PAND, words->dreg, mask->dreg);
}

// The same byte shifts by a count in a register: the count is masked to
// 0..7 here, the word shifts take it from an XMM register, and the mask of
// the bits that stay is computed from it.
VexaInst* byte_shift_by_register(Builder& b, int kind, int count_reg) {
  State& s = b.c.s;
  int v = b.arg(0)->dreg;
  VexaInst* masked = emit_op(s, OP_IAND_IMM, STACK_I4, count_reg);
  masked->inst_imm = 7;
  if (kind == 1) {
    VexaInst* plus8 = emit_op(s, OP_IADD_IMM, STACK_I4, masked->dreg);
    plus8->inst_imm = 8;
    int by = b.vec(OP_ICONV_TO_X, plus8->dreg)->dreg;
    VexaInst* low = b.vec(OP_UNPACK_LOWB, v, v);
    VexaInst* high = b.vec(OP_UNPACK_HIGHB, v, v);
    VexaInst* low_shifted = b.vec(OP_PSARW_REG, low->dreg, by);
    VexaInst* high_shifted = b.vec(OP_PSARW_REG, high->dreg, by);
    return b.vec(OP_PACKW, low_shifted->dreg, high_shifted->dreg);
  }
  int by = b.vec(OP_ICONV_TO_X, masked->dreg)->dreg;
  VexaInst* words = b.vec(kind == 0 ? OP_PSHLW_REG : OP_PSHRW_REG, v, by);
  VexaInst* keep = emit_op(s, kind == 0 ? OP_ISHL : OP_ISHR_UN, STACK_I4, int_constant(s, 0xFF)->dreg, masked->dreg);
  VexaInst* byte = emit_op(s, OP_IAND_IMM, STACK_I4, keep->dreg);
  byte->inst_imm = 0xFF;
  VexaInst* spread = emit_op(s, OP_IMUL_IMM, STACK_I4, byte->dreg);
  spread->inst_imm = 0x01010101;
  VexaInst* mask = b.vec(OP_EXPAND_I4, spread->dreg);
  return b.vec(OP_PAND, words->dreg, mask->dreg);
}

// A shift by a count masked to the lane width, as the software body masks it:
// a constant count becomes the immediate form, any other the register form.
VexaInst* shift(Builder& b, Elem e, int kind /* 0 left, 1 arithmetic right, 2 logical right */) {
  static const uint16_t kImm[3][3] = {{OP_PSHLW, OP_PSHLD, OP_PSHLQ}, {OP_PSARW, OP_PSARD, 0}, {OP_PSHRW, OP_PSHRD, OP_PSHRQ}};
  static const uint16_t kReg[3][3] = {{OP_PSHLW_REG, OP_PSHLD_REG, OP_PSHLQ_REG},
                                      {OP_PSARW_REG, OP_PSARD_REG, 0},
                                      {OP_PSHRW_REG, OP_PSHRD_REG, OP_PSHRQ_REG}};
  if (is_float(e))
    return nullptr;
  int mask = width(e) * 8 - 1;
  VexaInst* count = b.arg(1);
  if (width(e) == 1)
    return count->opcode == OP_ICONST ? byte_shift(b, kind, (int)(count->inst_c0 & mask))
                                      : byte_shift_by_register(b, kind, count->dreg);
  int w = width(e) == 2 ? 0 : width(e) == 4 ? 1 : 2;
  if (!kImm[kind][w])
    return nullptr;
  if (count->opcode == OP_ICONST) {
    VexaInst* r = b.vec(kImm[kind][w], b.arg(0)->dreg);
    r->inst_imm = count->inst_c0 & mask;
    return r;
  }
  VexaInst* masked = emit_op(b.c.s, OP_IAND_IMM, STACK_I4, count->dreg);
  masked->inst_imm = mask;
  VexaInst* in_vector = b.vec(OP_ICONV_TO_X, masked->dreg);
  return b.vec(kReg[kind][w], b.arg(0)->dreg, in_vector->dreg);
}

VexaInst* int_imm(State& s, int op, int sreg, int64_t imm) {
  VexaInst* ins = emit_op(s, op, STACK_I4, sreg);
  ins->inst_imm = imm;
  return ins;
}

// A byte lane without SSE4.1's pextrb: the word holding it (pextrw),
// shifted down when it is the high byte, then extended by the lane's sign.
VexaInst* byte_from_word(State& s, Elem e, int v, int64_t index) {
  VexaInst* word = emit_op(s, OP_EXTRACTX_U2, STACK_I4, v);
  word->inst_c0 = index >> 1;
  int bits = word->dreg;
  if (index & 1)
    bits = int_imm(s, OP_ISHR_UN_IMM, bits, 8)->dreg;
  return emit_op(s, e == Elem::i1 ? OP_ICONV_TO_I1 : OP_ICONV_TO_U1, STACK_I4, bits);
}

// Lane `index` (a constant in range) to the evaluation stack.
VexaInst* element(Builder& b, Elem e, int64_t index) {
  State& s = b.c.s;
  int v = b.arg(0)->dreg;
  VexaInst* r = nullptr;
  switch (e) {
    case Elem::i4: case Elem::u4: r = emit_op(s, OP_EXTRACT_I4, STACK_I4, v); break;
    case Elem::i8: case Elem::u8: r = emit_op(s, OP_EXTRACT_I8, STACK_I8, v); break;
    case Elem::i2: r = emit_op(s, OP_EXTRACT_I2, STACK_I4, v); break;
    case Elem::u2: r = emit_op(s, OP_EXTRACTX_U2, STACK_I4, v); break;
    case Elem::i1: case Elem::u1:
      if (!sse41())
        return byte_from_word(s, e, v, index);
      r = emit_op(s, OP_EXTRACT_I1, STACK_I4, v);
      break;
    case Elem::r4: r = emit_op(s, OP_EXTRACT_R4, STACK_R4, v); break;
    case Elem::r8: r = emit_op(s, OP_EXTRACT_R8, STACK_R8, v); break;
    default: return nullptr;
  }
  r->inst_c0 = index;
  // The lane's own type: it tells the byte extract whether to sign-extend.
  r->inst_c1 = e == Elem::i1 ? VEXA_TYPE_I1 : e == Elem::u1 ? VEXA_TYPE_U1 : e == Elem::r4 ? VEXA_TYPE_R4 : 0;
  // Where single-precision values travel as doubles, the lane is widened.
  if (e == Elem::r4 && !s.cfg->float32_stack_type)
    r = emit_op(s, OP_RCONV_TO_R8, STACK_R8, r->dreg);
  return r;
}

// An index that is not a constant: ArgumentOutOfRangeException unless it is
// a lane number (compared unsigned, so a negative index fails too), as the
// body checks it.
void check_lane_index(State& s, VexaInst* index, int lanes) {
  VexaInst* cmp = emit_op(s, OP_ICOMPARE_IMM, STACK_INV, index->dreg);
  cmp->inst_imm = lanes;
  emit_op(s, OP_COND_EXC_GE_UN, STACK_INV)->inst_p1 = (void*)"ArgumentOutOfRangeException";
}

// A stack copy of the vector in `v` (base) and the address of lane `index`
// (checked) in it: SSE has no lane access by a register index.
struct LaneSlot {
  VexaInst* base;
  VexaInst* lane;
};
LaneSlot lane_slot(Builder& b, Elem e, int v, VexaInst* index) {
  State& s = b.c.s;
  VexaInst* var = vexa_compile_create_var(s.cfg, &b.klass->byval_arg, OP_LOCAL);
  VexaInst* base = emit_ldaddr(s.cfg, var);
  VexaInst* st = emit_op(s, OP_STOREX_MEMBASE, STACK_INV, v);
  st->inst_destbasereg = base->dreg;
  st->inst_offset = 0;
  st->klass = b.klass;
  VexaInst* offset = emit_op(s, OP_ZEXT_I4, STACK_PTR, index->dreg);
  if (int shift = width(e) == 1 ? 0 : width(e) == 2 ? 1 : width(e) == 4 ? 2 : 3) {
    offset = emit_op(s, OP_SHL_IMM, STACK_PTR, offset->dreg);
    offset->inst_imm = shift;
  }
  return {base, emit_op(s, OP_LADD, STACK_MP, base->dreg, offset->dreg)};
}

// GetElement with an index in a register: the lane loaded from a stack copy.
VexaInst* element_at(Builder& b, Elem e, VexaType* lane_type, VexaInst* index) {
  if (index->type != STACK_I4)
    return nullptr;
  check_lane_index(b.c.s, index, 16 / width(e));
  LaneSlot slot = lane_slot(b, e, b.arg(0)->dreg, index);
  return mini_emit_memory_load(b.c.s.cfg, lane_type, slot.lane, 0, 0);
}

// True when the value can be inserted as a lane of type e: floats must
// travel as singles (R4) or doubles (R8) matching the lane.
bool insertable(Elem e, VexaInst* value) {
  if (e == Elem::r4)
    return value->type == STACK_R4;
  if (e == Elem::r8)
    return value->type == STACK_R8;
  return width(e) == 8 ? value->type == STACK_I8 || value->type == STACK_PTR : value->type == STACK_I4;
}

VexaInst* insert_op(Builder& b, int op, int vector, int value, int lane) {
  VexaInst* ins = b.vec(op, vector, value);
  ins->inst_c0 = lane;
  return ins;
}

// `vector` with lane `lane` replaced by the low bits of `value`. SSE4.1 has
// an insert per lane width; without it words go in with pinsrw, dwords as
// two words, qwords and floats through the SSE2 forms of the back end, and a
// byte is merged into the word around it first.
VexaInst* insert_lane(Builder& b, Elem e, int vector, VexaInst* value, int lane) {
  State& s = b.c.s;
  switch (e) {
    case Elem::r4: return insert_op(b, sse41() ? OP_INSERT_R4 : OP_INSERTX_R4_SLOW, vector, value->dreg, lane);
    case Elem::r8: return insert_op(b, OP_INSERT_R8, vector, value->dreg, lane);
    default: break;
  }
  switch (width(e)) {
    case 2: return insert_op(b, OP_INSERT_I2, vector, value->dreg, lane);
    case 4: return insert_op(b, sse41() ? OP_INSERT_I4 : OP_INSERTX_I4_SLOW, vector, value->dreg, lane);
    case 8: return insert_op(b, sse41() ? OP_INSERT_I8 : OP_INSERTX_I8_SLOW, vector, value->dreg, lane);
    default: break;
  }
  if (sse41())
    return insert_op(b, OP_INSERT_I1, vector, value->dreg, lane);
  VexaInst* word = emit_op(s, OP_EXTRACTX_U2, STACK_I4, vector);
  word->inst_c0 = lane >> 1;
  int shift = (lane & 1) * 8;
  VexaInst* kept = int_imm(s, OP_IAND_IMM, word->dreg, 0xFF00 >> shift);
  VexaInst* byte = emit_op(s, OP_ICONV_TO_U1, STACK_I4, value->dreg);
  if (shift)
    byte = int_imm(s, OP_ISHL_IMM, byte->dreg, shift);
  VexaInst* merged = emit_op(s, OP_IOR, STACK_I4, kept->dreg, byte->dreg);
  return insert_op(b, OP_INSERT_I2, vector, merged->dreg, lane >> 1);
}

// A vector of 16 constant bytes, kept with the compiled code.
VexaInst* vector_constant(Builder& b, const uint8_t bytes[16]) {
  auto* data = static_cast<uint8_t*>(vexa_mempool_alloc(b.c.s.cfg->mempool, 16));
  memcpy(data, bytes, 16);
  VexaInst* r = b.vec(OP_XCONST);
  r->inst_p0 = data;
  return r;
}

// Create of integer lanes that are all constants: one vector constant (which
// Shuffle also reads its indices from); null when a lane is not a constant.
VexaInst* constant_lanes(Builder& b, Elem e) {
  const int w = width(e);
  uint8_t bytes[16];
  for (int i = 0; i < 16 / w; i++) {
    VexaInst* lane = b.arg(i);
    if (lane->opcode != OP_ICONST && lane->opcode != OP_I8CONST)
      return nullptr;
    uint64_t bits = (uint64_t)lane->inst_c0;
    for (int j = 0; j < w; j++)
      bytes[i * w + j] = (uint8_t)(bits >> (8 * j));
  }
  return vector_constant(b, bytes);
}

// WithElement with an index in a register: the lane stored into a stack copy,
// which is loaded back whole.
VexaInst* with_element_at(Builder& b, Elem e, VexaType* lane_type, VexaInst* index, VexaInst* value) {
  if (index->type != STACK_I4)
    return nullptr;
  check_lane_index(b.c.s, index, 16 / width(e));
  LaneSlot slot = lane_slot(b, e, b.arg(0)->dreg, index);
  mini_emit_memory_store(b.c.s.cfg, lane_type, slot.lane, value, VEXA_INST_KNOWN_NON_NULL);
  VexaInst* r = b.vec(OP_LOADX_MEMBASE, slot.base->dreg);
  r->inst_offset = 0;
  return r;
}

// Create(e0, ..., en-1): a zero vector, then one insert per lane. Without
// SSE4.1 byte lanes go in by pairs, each pair one word.
VexaInst* create_lanes(Builder& b, Elem e) {
  const int n = 16 / width(e);
  if (b.c.fsig->param_count != n)
    return nullptr;
  for (int i = 0; i < n; i++)
    if (element_of(b.c.fsig->params[i]) != e || !insertable(e, b.arg(i)))
      return nullptr;
  if (!is_float(e))
    if (VexaInst* k = constant_lanes(b, e))
      return k;
  VexaInst* r = b.vec(OP_XZERO);
  if (width(e) == 1 && !sse41()) {
    State& s = b.c.s;
    for (int i = 0; i < n; i += 2) {
      VexaInst* low = emit_op(s, OP_ICONV_TO_U1, STACK_I4, b.arg(i)->dreg);
      VexaInst* high = int_imm(s, OP_ISHL_IMM, b.arg(i + 1)->dreg, 8);
      VexaInst* pair = emit_op(s, OP_IOR, STACK_I4, low->dreg, high->dreg);
      r = insert_op(b, OP_INSERT_I2, r->dreg, pair->dreg, i / 2);
    }
    return r;
  }
  for (int i = 0; i < n; i++)
    r = insert_lane(b, e, r->dreg, b.arg(i), i);
  return r;
}

// CreateScalar and CreateScalarUnsafe: lane 0 the value, the others zero
// (in both: the library's bodies zero them). Integers of up to 32 bits are
// zero-extended and moved in with movd, which clears the rest.
VexaInst* create_scalar(Builder& b, Elem e) {
  VexaInst* value = b.arg(0);
  if (!insertable(e, value))
    return nullptr;
  State& s = b.c.s;
  if (!is_float(e) && width(e) < 8) {
    int bits = value->dreg;
    if (width(e) < 4)
      bits = emit_op(s, width(e) == 1 ? OP_ICONV_TO_U1 : OP_ICONV_TO_U2, STACK_I4, bits)->dreg;
    return b.vec(OP_ICONV_TO_X, bits);
  }
  return insert_lane(b, e, b.vec(OP_XZERO)->dreg, value, 0);
}

VexaInst* vec_imm(Builder& b, int op, int sreg1, int sreg2, int64_t imm) {
  VexaInst* ins = b.vec(op, sreg1, sreg2);
  ins->inst_imm = imm;
  return ins;
}

// Negate: integer lanes are zero minus the lanes; float lanes flip their
// sign bits (all ones shifted left to the top bit is the mask), which keeps
// a NaN's payload as the body does.
VexaInst* negate(Builder& b, Elem e, int v) {
  if (is_float(e)) {
    VexaInst* sign = vec_imm(b, e == Elem::r4 ? OP_PSHLD : OP_PSHLQ, b.vec(OP_XONES)->dreg, -1, e == Elem::r4 ? 31 : 63);
    return b.vec(OP_PXOR, v, sign->dreg);
  }
  return b.vec(kSub.pick(e), b.vec(OP_XZERO)->dreg, v);
}

// Abs: floats clear the sign bits (all ones shifted right by one is the
// mask); unsigned lanes are their own absolute value; signed lanes flip
// through the sign mask t as (x ^ t) - t, so the minimum stays the minimum,
// as the body's wrapping negation leaves it.
VexaInst* abs_lanes(Builder& b, Elem e, int v) {
  if (is_float(e)) {
    VexaInst* mask = vec_imm(b, e == Elem::r4 ? OP_PSHRD : OP_PSHRQ, b.vec(OP_XONES)->dreg, -1, 1);
    return b.vec(OP_PAND, v, mask->dreg);
  }
  if (!is_signed_int(e))
    return b.vec(OP_XMOVE, v);
  int sign;
  switch (e) {
    case Elem::i1: sign = b.vec(OP_PCMPGTB, b.vec(OP_XZERO)->dreg, v)->dreg; break;
    case Elem::i2: sign = vec_imm(b, OP_PSARW, v, -1, 15)->dreg; break;
    case Elem::i4: sign = vec_imm(b, OP_PSARD, v, -1, 31)->dreg; break;
    default:
      if (!sse42())
        return nullptr;
      sign = b.vec(OP_PCMPGTQ, b.vec(OP_XZERO)->dreg, v)->dreg;
      break;
  }
  return b.vec(kSub.pick(e), b.vec(OP_PXOR, v, sign)->dreg, sign);
}

// (condition & left) | (~condition & right), bit by bit as the body.
VexaInst* conditional_select(Builder& b) {
  int cond = b.arg(0)->dreg;
  VexaInst* left = b.vec(OP_PAND, cond, b.arg(1)->dreg);
  VexaInst* right = b.vec(OP_PANDN, cond, b.arg(2)->dreg);
  return b.vec(OP_POR, left->dreg, right->dreg);
}

// WidenLower/WidenUpper: half the lanes of `from` extended to twice their
// width (sign or zero, float to double), with SSE2 unpacks.
VexaInst* widen(Builder& b, Elem from, bool upper, int v) {
  if (from == Elem::r4) {
    int half = upper ? vec_imm(b, OP_PSHUFLED, v, -1, 0xEE)->dreg : v;
    return b.vec(OP_CVTPS2PD, half);
  }
  static const uint16_t kLow[] = {OP_UNPACK_LOWB, OP_UNPACK_LOWW, OP_UNPACK_LOWD};
  static const uint16_t kHigh[] = {OP_UNPACK_HIGHB, OP_UNPACK_HIGHW, OP_UNPACK_HIGHD};
  int w = width(from);
  if (is_float(from) || w == 8)
    return nullptr;
  int k = w == 1 ? 0 : w == 2 ? 1 : 2;
  int unpack = upper ? kHigh[k] : kLow[k];
  if (!is_signed_int(from))
    return b.vec(unpack, v, b.vec(OP_XZERO)->dreg);
  if (w == 4)
    return b.vec(unpack, v, b.vec(OP_PCMPGTD, b.vec(OP_XZERO)->dreg, v)->dreg);
  // Each lane doubled into a wide lane, then shifted down by its own width.
  VexaInst* doubled = b.vec(unpack, v, v);
  return vec_imm(b, w == 1 ? OP_PSARW : OP_PSARD, doubled->dreg, -1, w * 8);
}

// Narrow: the lanes of both vectors cut to half their width (the low bits,
// no saturation), the first vector's in the low half; doubles round to
// floats.
VexaInst* narrow(Builder& b, Elem from, int l, int r) {
  switch (from) {
    case Elem::r8:
      return b.vec(OP_UNPACK_LOWQ, b.vec(OP_CVTPD2PS, l)->dreg, b.vec(OP_CVTPD2PS, r)->dreg);
    case Elem::i8: case Elem::u8: return vec_imm(b, OP_SHUFPS, l, r, 0x88);
    case Elem::i4: case Elem::u4: {
      // The low word of each dword sign-extended, so that packssdw keeps it.
      auto low = [&](int v) { return vec_imm(b, OP_PSARD, vec_imm(b, OP_PSHLD, v, -1, 16)->dreg, -1, 16)->dreg; };
      return b.vec(OP_PACKD, low(l), low(r));
    }
    case Elem::i2: case Elem::u2: {
      int mask = b.vec(OP_EXPAND_I4, int_constant(b.c.s, 0x00FF00FF)->dreg)->dreg;
      return b.vec(OP_PACKW_UN, b.vec(OP_PAND, l, mask)->dreg, b.vec(OP_PAND, r, mask)->dreg);
    }
    default: return nullptr;
  }
}

// The lane type's own value on the evaluation stack: narrow integers
// extended by their sign, as a load of T gives them.
VexaInst* as_lane_value(State& s, Elem e, VexaInst* v) {
  switch (e) {
    case Elem::i1: return emit_op(s, OP_ICONV_TO_I1, STACK_I4, v->dreg);
    case Elem::u1: return emit_op(s, OP_ICONV_TO_U1, STACK_I4, v->dreg);
    case Elem::i2: return emit_op(s, OP_ICONV_TO_I2, STACK_I4, v->dreg);
    case Elem::u2: return emit_op(s, OP_ICONV_TO_U2, STACK_I4, v->dreg);
    default: return v;
  }
}

// The wrapping sum of integer lanes: halves folded onto each other
// (pshufd, then pshuflw for words); bytes summed by psadbw against zero.
VexaInst* int_sum(Builder& b, Elem e, int v) {
  State& s = b.c.s;
  int add = kAdd.pick(e);
  if (width(e) == 1) {
    v = b.vec(OP_PSUM_ABS_DIFF, v, b.vec(OP_XZERO)->dreg)->dreg;
    add = OP_PADDQ;
  }
  v = b.vec(add, v, vec_imm(b, OP_PSHUFLED, v, -1, 0xEE)->dreg)->dreg;
  if (width(e) == 2 || width(e) == 4)
    v = b.vec(add, v, vec_imm(b, OP_PSHUFLED, v, -1, 0x55)->dreg)->dreg;
  if (width(e) == 2)
    v = b.vec(add, v, vec_imm(b, OP_PSHUFLEW_LOW, v, -1, 0x55)->dreg)->dreg;
  VexaInst* r;
  if (width(e) == 8) {
    r = emit_op(s, OP_EXTRACT_I8, STACK_I8, v);
  } else {
    r = emit_op(s, width(e) == 2 ? OP_EXTRACTX_U2 : OP_EXTRACT_I4, STACK_I4, v);
  }
  r->inst_c0 = 0;
  return as_lane_value(s, e, r);
}

// The sum of float lanes as the body adds them: from +0.0, lane 0 up, each
// step rounded to the lane type (scalar adds, not pairwise ones, which
// round differently). Singles must travel as singles.
VexaInst* float_sum(Builder& b, Elem e, int v) {
  State& s = b.c.s;
  bool single = e == Elem::r4;
  if (single && !s.cfg->float32_stack_type)
    return nullptr;
  int extract = single ? OP_EXTRACT_R4 : OP_EXTRACT_R8, add = single ? OP_RADD : OP_FADD;
  int type = single ? STACK_R4 : STACK_R8;
  VexaInst* sum = emit_op(s, extract, type, b.vec(OP_XZERO)->dreg);
  sum->inst_c0 = 0;
  for (int i = 0; i < 16 / width(e); i++) {
    VexaInst* lane = emit_op(s, extract, type, v);
    lane->inst_c0 = i;
    sum = emit_op(s, add, type, sum->dreg, lane->dreg);
  }
  return sum;
}

VexaInst* sum(Builder& b, Elem e, int v) { return is_float(e) ? float_sum(b, e, v) : int_sum(b, e, v); }

// The wrapping products of 64-bit lanes from pmuludq's 32-bit halves:
// low * low + ((high * low + low * high) << 32).
VexaInst* qword_products(Builder& b, int l, int r) {
  VexaInst* low = b.vec(OP_PMULQ, l, r);
  VexaInst* cross1 = b.vec(OP_PMULQ, vec_imm(b, OP_PSHRQ, l, -1, 32)->dreg, r);
  VexaInst* cross2 = b.vec(OP_PMULQ, l, vec_imm(b, OP_PSHRQ, r, -1, 32)->dreg);
  VexaInst* cross = vec_imm(b, OP_PSHLQ, b.vec(OP_PADDQ, cross1->dreg, cross2->dreg)->dreg, -1, 32);
  return b.vec(OP_PADDQ, low->dreg, cross->dreg);
}

// The products of byte lanes in the low bytes of word lanes, two products
// added per word (only the low byte of the sum matters): each byte doubled
// into a word is the byte times 257, which is the byte modulo 256, so the
// low byte of the word product is the byte product.
VexaInst* byte_products(Builder& b, int l, int r) {
  VexaInst* low = b.vec(OP_PMULW, b.vec(OP_UNPACK_LOWB, l, l)->dreg, b.vec(OP_UNPACK_LOWB, r, r)->dreg);
  VexaInst* high = b.vec(OP_PMULW, b.vec(OP_UNPACK_HIGHB, l, l)->dreg, b.vec(OP_UNPACK_HIGHB, r, r)->dreg);
  return b.vec(OP_PADDW, low->dreg, high->dreg);
}

// Dot: the lane products (rounded to the lane type, integers wrapping),
// then their sum.
VexaInst* dot(Builder& b, Elem e) {
  int l = b.arg(0)->dreg, r = b.arg(1)->dreg;
  if (e == Elem::r4 && !b.c.s.cfg->float32_stack_type)
    return nullptr;
  if (width(e) == 1)
    return as_lane_value(b.c.s, e, int_sum(b, Elem::u2, byte_products(b, l, r)->dreg));
  if (e == Elem::i8 || e == Elem::u8)
    return sum(b, e, qword_products(b, l, r)->dreg);
  int op = multiply_op(e);
  return op ? sum(b, e, b.vec(op, l, r)->dreg) : nullptr;
}

// A load of 16 bytes from the address in `addr` (unaligned allowed).
VexaInst* load(Builder& b, int addr) {
  VexaInst* r = b.vec(OP_LOADX_MEMBASE, addr);
  r->inst_offset = 0;
  return r;
}

VexaInst* store(Builder& b, int value, int addr) {
  VexaInst* st = emit_op(b.c.s, OP_STOREX_MEMBASE, STACK_INV, value);
  st->inst_destbasereg = addr;
  st->inst_offset = 0;
  st->klass = b.klass;
  return st;
}

// Lane conversions between int and float: truncation toward zero, with NaN
// and values out of range giving int.MinValue, as the body converts (that is
// cvttps2dq, not the rounding cvtps2dq); int and uint to float round to
// nearest. The other conversions stay calls.
VexaInst* conversion(Builder& b, Elem from, Elem to, const char* name) {
  int v = b.arg(0)->dreg;
  if (!strcmp(name, "ConvertToInt32") && from == Elem::r4 && to == Elem::i4)
    return b.vec(OP_CVTTPS2DQ, v);
  if (!strcmp(name, "ConvertToSingle") && from == Elem::i4 && to == Elem::r4)
    return b.vec(OP_CVTDQ2PS, v);
  if (!strcmp(name, "ConvertToSingle") && from == Elem::u4 && to == Elem::r4) {
    // The high and low 16 bits convert exactly, the high half times 65536
    // is exact too, and the one rounding is that of their sum: the lane
    // rounded to nearest, as the body converts it.
    VexaInst* low_mask = b.vec(OP_EXPAND_I4, int_constant(b.c.s, 0xFFFF)->dreg);
    VexaInst* low = b.vec(OP_CVTDQ2PS, b.vec(OP_PAND, v, low_mask->dreg)->dreg);
    VexaInst* high = b.vec(OP_CVTDQ2PS, vec_imm(b, OP_PSHRD, v, -1, 16)->dreg);
    VexaInst* scale = b.vec(OP_EXPAND_I4, int_constant(b.c.s, 0x47800000)->dreg);  // 65536.0f
    return b.vec(OP_ADDPS, b.vec(OP_MULPS, high->dreg, scale->dreg)->dreg, low->dreg);
  }
  return nullptr;
}

// Shuffle with constant indices (a Create of constants): lane i is lane
// indices[i] of the vector, or zero where the index, read unsigned, is not a
// lane number. Dword and qword lanes are a pshufd, out-of-range lanes then
// cleared with a mask; byte and word lanes a pshufb (SSSE3) whose control
// byte 0x80 gives zero. Without SSSE3 those stay calls, as do indices that
// are not a constant.
VexaInst* shuffle(Builder& b, Elem e) {
  VexaInst* indices = b.arg(1);
  if (indices->opcode != OP_XCONST)
    return nullptr;
  const auto* k = static_cast<const uint8_t*>(indices->inst_p0);
  const int w = width(e), n = 16 / w;
  uint8_t control[16];
  bool all_in_range = true;
  for (int i = 0; i < n; i++) {
    uint64_t index = 0;
    for (int j = 0; j < w; j++)
      index |= (uint64_t)k[i * w + j] << (8 * j);
    bool in_range = index < (uint64_t)n;
    all_in_range = all_in_range && in_range;
    for (int j = 0; j < w; j++)
      control[i * w + j] = in_range ? (uint8_t)(index * w + j) : 0x80;
  }
  int v = b.arg(0)->dreg;
  if (w >= 4) {
    int order = 0;
    for (int d = 0; d < 4; d++)
      order |= (control[d * 4] & 0x80 ? 0 : control[d * 4] / 4) << (2 * d);
    VexaInst* picked = vec_imm(b, OP_PSHUFLED, v, -1, order);
    if (all_in_range)
      return picked;
    uint8_t keep[16];
    for (int i = 0; i < 16; i++)
      keep[i] = control[i] & 0x80 ? 0 : 0xFF;
    return b.vec(OP_PAND, picked->dreg, vector_constant(b, keep)->dreg);
  }
  if (!vexa_hwcap_x86_has_ssse3)
    return nullptr;
  return b.vec(OP_SSSE3_SHUFFLE, v, vector_constant(b, control)->dreg);
}

// The operations of both classes on two vectors of the same type.
VexaInst* binary(Builder& b, Elem e, const char* name) {
  int l = b.arg(0)->dreg, r = b.arg(1)->dreg;
  int op = 0;
  if (named(name, {"Add", "op_Addition"}))
    op = kAdd.pick(e);
  else if (named(name, {"Subtract", "op_Subtraction"}))
    op = kSub.pick(e);
  else if (named(name, {"BitwiseAnd", "op_BitwiseAnd"}))
    op = kAnd.pick(e);
  else if (named(name, {"BitwiseOr", "op_BitwiseOr"}))
    op = kOr.pick(e);
  else if (named(name, {"Xor", "op_ExclusiveOr"}))
    op = kXor.pick(e);
  else if (named(name, {"Multiply", "op_Multiply"}))
    op = multiply_op(e);
  else if (named(name, {"Divide", "op_Division"}))
    op = e == Elem::r4 ? OP_DIVPS : e == Elem::r8 ? OP_DIVPD : 0;
  else if (named(name, {"Min", "Max"}))
    op = min_max_op(e, name[1] == 'a');
  else if (!strcmp(name, "AndNot"))
    return b.vec(OP_PANDN, r, l);  // pandn: ~first & second
  else if (!strcmp(name, "Shuffle"))
    return shuffle(b, e);
  else
    return compare(b, e, name);
  return op ? b.vec(op, l, r) : nullptr;
}

bool both_vectors(IntrinsicCall& c) {
  VexaMethodSignature* sig = c.fsig;
  return sig->param_count == 2 && !sig->hasthis && vector_element(sig->params[0]) != Elem::none &&
         vector_element(sig->params[1]) != Elem::none && vector_element(sig->ret) != Elem::none;
}

// The class of a Vector64<T> type, or null for any other type.
VexaClass* vector64_class(VexaType* t) {
  if (!t || vexa_type_is_byref_internal(t) || t->type != VEXA_TYPE_GENERICINST)
    return nullptr;
  VexaClass* k = vexa_class_from_vexa_type_internal(t);
  VexaGenericClass* g = k ? vexa_class_try_get_generic_class(k) : nullptr;
  VexaClass* def = g ? g->container_class : nullptr;
  if (!def || def->image != vexa_defaults.corlib || !def->name_space ||
      strcmp(def->name_space, "System.Runtime.Intrinsics") || strcmp(def->name, "Vector64`1"))
    return nullptr;
  return k;
}

// A Vector64<T> is an ordinary 8-byte structure that lives in a stack slot:
// its 64 bits are read from that slot into a general register.
VexaInst* half_bits(IntrinsicCall& c, VexaInst* half, VexaClass* k) {
  State& s = c.s;
  VexaInst* addr = emit_ldaddr(s.cfg, value_variable(s, half, k));
  VexaInst* bits = emit_op(s, OP_LOADI8_MEMBASE, STACK_I8, addr->dreg);
  bits->inst_offset = 0;
  return bits;
}

// Qword `lane` of the vector in `v` as a Vector64<T> value: moved to a
// general register (movq, or pshufd first for the upper one) and stored into
// a new slot of the half's type. The value is that slot's variable itself,
// as a call's result is its return buffer's, so no copy of it is made.
VexaInst* half_of(IntrinsicCall& c, int v, int lane, VexaClass* k) {
  State& s = c.s;
  VexaInst* bits = emit_op(s, OP_EXTRACT_I8, STACK_I8, v);
  bits->inst_c0 = lane;
  VexaInst* var = vexa_compile_create_var(s.cfg, &k->byval_arg, OP_LOCAL);
  VexaInst* addr = emit_ldaddr(s.cfg, var);
  VexaInst* st = emit_op(s, OP_STOREI8_MEMBASE_REG, STACK_INV, bits->dreg);
  st->inst_destbasereg = addr->dreg;
  st->inst_offset = 0;
  VexaInst* value = vexa_inst_new(s.cfg, OP_NOP);
  mini_type_to_eval_stack_type(s.cfg, &k->byval_arg, value);
  value->klass = k;
  value->dreg = var->dreg;
  return value;
}

// The Vector64 halves of a Vector128: GetLower, GetUpper, WithLower,
// WithUpper, ToVector128 and ToVector128Unsafe (the upper half zero in both,
// as the bodies give it) and Create of two halves. Every half is 64 bits
// whatever its lanes, so the lane type only has to be one the bodies accept.
VexaInst* vector64_halves(IntrinsicCall& c, VexaClass* ret_class) {
  VexaMethodSignature* sig = c.fsig;
  const char* name = c.cmethod->name;
  Builder b{c, ret_class};
  VexaClass* first = sig->param_count >= 1 ? vector64_class(sig->params[0]) : nullptr;
  if (VexaClass* half = vector64_class(sig->ret)) {
    bool upper = !strcmp(name, "GetUpper");
    if (sig->param_count != 1 || vector_element(sig->params[0]) == Elem::none || !(upper || !strcmp(name, "GetLower")))
      return nullptr;
    return half_of(c, c.args[0]->dreg, upper ? 1 : 0, half);
  }
  if (!ret_class)
    return nullptr;
  if (sig->param_count == 1 && first && named(name, {"ToVector128", "ToVector128Unsafe"}))
    return insert_lane(b, Elem::i8, b.vec(OP_XZERO)->dreg, half_bits(c, c.args[0], first), 0);
  if (sig->param_count == 2 && first && !strcmp(name, "Create") && vector64_class(sig->params[1]) == first) {
    VexaInst* low = insert_lane(b, Elem::i8, b.vec(OP_XZERO)->dreg, half_bits(c, c.args[0], first), 0);
    return insert_lane(b, Elem::i8, low->dreg, half_bits(c, c.args[1], first), 1);
  }
  VexaClass* value = sig->param_count == 2 ? vector64_class(sig->params[1]) : nullptr;
  if (value && vector_element(sig->params[0]) != Elem::none && named(name, {"WithLower", "WithUpper"}))
    return insert_lane(b, Elem::i8, c.args[0]->dreg, half_bits(c, c.args[1], value), name[4] == 'U' ? 1 : 0);
  return nullptr;
}

// Vector128's static operations (and, by name and shape, the operators of
// Vector128<T> and Vector<T> and the static class Vector's operations).
VexaInst* emit_sri_vector(IntrinsicCall& c, Elem e) {
  VexaMethodSignature* sig = c.fsig;
  const char* name = c.cmethod->name;
  VexaClass* ret_class = vector_element(sig->ret) != Elem::none ? vexa_class_from_vexa_type_internal(sig->ret) : nullptr;
  Builder b{c, ret_class};
  if (sig->hasthis)
    return nullptr;
  if (VexaInst* r = vector64_halves(c, ret_class))
    return r;
  if (ret_class && sig->param_count == 2 && !strcmp(name, "Narrow") && both_vectors(c))
    return narrow(b, vector_element(sig->params[0]), b.arg(0)->dreg, b.arg(1)->dreg);
  if (both_vectors(c))
    return binary(b, e, name);
  if (ret_class && sig->param_count == 3 && !strcmp(name, "ConditionalSelect"))
    return conditional_select(b);
  if (ret_class && sig->param_count == 3 && !strcmp(name, "WithElement") && c.args[1]->opcode == OP_ICONST &&
      c.args[1]->inst_c0 >= 0 && c.args[1]->inst_c0 < 16 / width(e) && element_of(sig->params[2]) == e &&
      insertable(e, c.args[2]))
    return insert_lane(b, e, b.arg(0)->dreg, c.args[2], (int)c.args[1]->inst_c0);
  if (ret_class && sig->param_count == 3 && !strcmp(name, "WithElement") && c.args[1]->opcode != OP_ICONST &&
      element_of(sig->params[2]) == e && insertable(e, c.args[2]))
    return with_element_at(b, e, sig->params[2], c.args[1], c.args[2]);
  if (ret_class && sig->param_count == 0) {
    if (!strcmp(name, "get_Zero"))
      return b.vec(OP_XZERO);
    if (!strcmp(name, "get_AllBitsSet"))
      return b.vec(OP_XONES);
    if (!strcmp(name, "get_One"))
      return one(b, e);
    return nullptr;
  }
  bool vector_arg = sig->param_count >= 1 && vector_element(sig->params[0]) != Elem::none;
  if (ret_class && sig->param_count == 1 && vector_arg) {
    int v = b.arg(0)->dreg;
    if (named(name, {"OnesComplement", "op_OnesComplement"}))
      return b.vec(OP_PXOR, v, b.vec(OP_XONES)->dreg);
    if (!strcmp(name, "op_UnaryPlus"))
      return b.vec(OP_XMOVE, v);
    if (!strcmp(name, "Sqrt") && is_float(e))
      return b.vec(e == Elem::r4 ? OP_SQRTPS : OP_SQRTPD, v);
    if (named(name, {"Negate", "op_UnaryNegation"}))
      return negate(b, e, v);
    if (!strcmp(name, "Abs"))
      return abs_lanes(b, e, v);
    if (named(name, {"Floor", "Ceiling"}) && is_float(e) && sse41()) {
      // roundps/roundpd toward -inf (9) or +inf (10), the inexact result
      // not signalled; NaN and signed zeros come through as Math gives them.
      VexaInst* r = b.vec(OP_ROUNDP, v);
      r->inst_c0 = name[0] == 'F' ? 9 : 10;
      r->inst_c1 = e == Elem::r4 ? VEXA_TYPE_R4 : VEXA_TYPE_R8;
      return r;
    }
    if (named(name, {"WidenLower", "WidenUpper"}))
      return widen(b, vector_element(sig->params[0]), name[5] == 'U', v);
    if ((!strncmp(name, "As", 2) || !strcmp(name, "op_Explicit")) && vector_element(sig->ret) != Elem::none)
      return b.vec(OP_XMOVE, v);  // the same 16 bytes seen with other lanes
    return conversion(b, vector_element(sig->params[0]), e, name);
  }
  if (ret_class && sig->param_count == 1 && !strcmp(name, "Create") && element_of(sig->params[0]) == e)
    return broadcast(b, e, b.arg(0));
  if (ret_class && sig->param_count > 1 && !strcmp(name, "Create"))
    return create_lanes(b, e);
  if (ret_class && sig->param_count == 1 && named(name, {"CreateScalar", "CreateScalarUnsafe"}) &&
      element_of(sig->params[0]) == e)
    return create_scalar(b, e);
  if (ret_class && sig->param_count == 1 && named(name, {"Load", "LoadUnsafe", "LoadAligned"}) &&
      (sig->params[0]->type == VEXA_TYPE_PTR || vexa_type_is_byref_internal(sig->params[0])))
    return !strcmp(name, "LoadAligned") ? nullptr : load(b, b.arg(0)->dreg);
  if (ret_class && sig->param_count == 2 && vector_arg && sig->params[1]->type == VEXA_TYPE_I4) {
    if (named(name, {"ShiftLeft", "op_LeftShift"}))
      return shift(b, e, 0);
    if (named(name, {"ShiftRightLogical", "op_UnsignedRightShift"}))
      return shift(b, e, 2);
    if (!strcmp(name, "ShiftRightArithmetic") || !strcmp(name, "op_RightShift"))
      return shift(b, e, is_signed_int(e) ? 1 : 2);
    return nullptr;
  }
  if (!ret_class && vector_arg) {
    VexaClass* arg_class = vexa_class_from_vexa_type_internal(sig->params[0]);
    Builder ab{c, arg_class};
    if (sig->param_count == 2 && named(name, {"Store", "StoreUnsafe"}) &&
        (sig->params[1]->type == VEXA_TYPE_PTR || vexa_type_is_byref_internal(sig->params[1]))) {
      store(ab, c.args[0]->dreg, c.args[1]->dreg);
      return emit_op(c.s, OP_NOP, STACK_INV);
    }
    if (sig->param_count == 1 && !strcmp(name, "ExtractMostSignificantBits"))
      return sign_bits(ab, e, c.args[0]->dreg);
    if (sig->param_count == 1 && !strcmp(name, "ToScalar"))
      return element(ab, e, 0);
    if (sig->param_count == 1 && !strcmp(name, "Sum") && element_of(sig->ret) == e)
      return sum(ab, e, c.args[0]->dreg);
    if (sig->param_count == 2 && !strcmp(name, "Dot") && element_of(sig->ret) == e &&
        vector_element(sig->params[1]) == e)
      return dot(ab, e);
    if (sig->param_count == 2 && !strcmp(name, "GetElement") && c.args[1]->opcode == OP_ICONST &&
        c.args[1]->inst_c0 >= 0 && c.args[1]->inst_c0 < 16 / width(e))
      return element(ab, e, c.args[1]->inst_c0);
    if (sig->param_count == 2 && !strcmp(name, "GetElement") && c.args[1]->opcode != OP_ICONST &&
        element_of(sig->ret) == e)
      return element_at(ab, e, sig->ret, c.args[1]);
    if (sig->param_count == 2 && vector_element(sig->params[1]) != Elem::none && sig->ret->type == VEXA_TYPE_BOOLEAN &&
        named(name, {"EqualsAll", "op_Equality"}))
      return equals_all(ab, e);
    if (sig->param_count == 2 && vector_element(sig->params[1]) != Elem::none && sig->ret->type == VEXA_TYPE_BOOLEAN &&
        strcmp(name, "EqualsAll"))
      if (VexaInst* r = compare_reduced(ab, e, name))
        return r;
    if (sig->param_count == 2 && vector_element(sig->params[1]) != Elem::none && sig->ret->type == VEXA_TYPE_BOOLEAN &&
        !strcmp(name, "op_Inequality")) {
      VexaInst* all = equals_all(ab, e);
      if (!all)
        return nullptr;
      VexaInst* cmp = emit_op(c.s, OP_ICOMPARE_IMM, STACK_INV, all->dreg);
      cmp->inst_imm = 0;
      return emit_op(c.s, OP_ICEQ, STACK_I4);
    }
  }
  return nullptr;
}

bool in_intrinsics_namespace(VexaClass* k) {
  return k->image == vexa_defaults.corlib && k->name_space && !strcmp(k->name_space, "System.Runtime.Intrinsics");
}

// Count and IsSupported of a vector struct of `bytes` bytes over primitive
// lanes.
VexaInst* lane_constant(IntrinsicCall& c, Elem e, int bytes = 16) {
  const char* name = c.cmethod->name;
  if (c.fsig->param_count != 0 || c.fsig->hasthis)
    return nullptr;
  if (!strcmp(name, "get_Count") && c.fsig->ret->type == VEXA_TYPE_I4)
    return int_constant(c.s, bytes / width(e));
  if (!strcmp(name, "get_IsSupported"))
    return int_constant(c.s, 1);
  return nullptr;
}

constexpr const char* kArgumentOutOfRange = "ArgumentOutOfRangeException";

// The array argument of an array member and the start index into it.
struct ArrayStart {
  VexaInst* array = nullptr;
  VexaInst* index = nullptr;
};

// The start (a constant 0 when the member takes no index) checked against
// the array's length: ArgumentOutOfRangeException, and a null array faults
// as NullReferenceException. No array, and nothing emitted, when the index
// is not an int32 on the stack.

ArrayStart checked_array_start(IntrinsicCall& c) {
  VexaInst* index = c.fsig->param_count == 1 ? nullptr : c.args[2];
  if (index && index->type != STACK_I4)
    return {};
  if (!index)
    index = int_constant(c.s, 0);
  mini_emit_bounds_check_offset(c.s, c.args[1]->dreg, VEXA_ARRAY_LENGTH_OFFSET, index, kArgumentOutOfRange);
  return {c.args[1], index};
}

bool takes_array_of(IntrinsicCall& c, VexaType* elem) {
  VexaMethodSignature* sig = c.fsig;
  if (!sig->hasthis || sig->param_count < 1 || sig->param_count > 2 || sig->params[0]->type != VEXA_TYPE_SZARRAY)
    return false;
  if (sig->param_count == 2 && sig->params[1]->type != VEXA_TYPE_I4)
    return false;
  VexaClass* array = vexa_class_from_vexa_type_internal(sig->params[0]);
  return array && array->element_class == vexa_class_from_vexa_type_internal(elem);
}

// new Vector<T>(values[, index]): every lane must be inside the array, or
// ArgumentOutOfRangeException (the first and the last lane's index are
// checked); a null array is NullReferenceException, as the body gives.
VexaInst* vector_from_array(IntrinsicCall& c, VexaClass* k, VexaType* elem, Elem e) {
  auto [array, index] = checked_array_start(c);
  if (!array)
    return nullptr;
  State& s = c.s;
  VexaInst* last = emit_op(s, OP_IADD_IMM, STACK_I4, index->dreg);
  last->inst_imm = 16 / width(e) - 1;
  mini_emit_bounds_check_offset(s, array->dreg, VEXA_ARRAY_LENGTH_OFFSET, last, kArgumentOutOfRange);
  VexaInst* addr = mini_emit_ldelema_1_ins(s, vexa_class_from_vexa_type_internal(elem), array, index, false);
  Builder b{c, k};
  store(b, load(b, addr->dreg)->dreg, c.args[0]->dreg);
  return emit_op(s, OP_NOP, STACK_INV);
}

// vector.CopyTo(destination[, index]): an index outside the array is
// ArgumentOutOfRangeException, fewer elements from it than lanes is
// ArgumentException, a null array NullReferenceException, as the body gives.
VexaInst* vector_copy_to(IntrinsicCall& c, VexaClass* k, VexaType* elem, Elem e) {
  auto [array, index] = checked_array_start(c);
  if (!array)
    return nullptr;
  State& s = c.s;
  Builder b{c, k};
  VexaInst* lanes = load(b, c.args[0]->dreg);
  VexaInst* length = emit_op(s, OP_LOADI4_MEMBASE, STACK_I4, array->dreg);
  length->inst_offset = VEXA_ARRAY_LENGTH_OFFSET;
  length->flags = VEXA_INST_FAULTING_LOAD | VEXA_INST_INVARIANT_LOAD;
  VexaInst* room = emit_op(s, OP_ISUB, STACK_I4, length->dreg, index->dreg);
  VexaInst* cmp = emit_op(s, OP_ICOMPARE_IMM, STACK_INV, room->dreg);
  cmp->inst_imm = 16 / width(e);
  emit_op(s, OP_COND_EXC_LT, STACK_INV)->inst_p1 = (void*)"ArgumentException";
  VexaInst* addr = mini_emit_ldelema_1_ins(s, vexa_class_from_vexa_type_internal(elem), array, index, false);
  store(b, lanes->dreg, addr->dreg);
  return emit_op(s, OP_NOP, STACK_INV);
}

// Vector<T>'s members over an array of T.
VexaInst* numerics_vector_array_member(IntrinsicCall& c, VexaClass* k, Elem e) {
  VexaType* elem = vexa_class_try_get_generic_class(k)->context.class_inst->type_argv[0];
  const char* name = c.cmethod->name;
  bool ctor = !strcmp(name, ".ctor"), copy = !strcmp(name, "CopyTo");
  if (!(ctor || copy) || !takes_array_of(c, elem))
    return nullptr;
  return ctor ? vector_from_array(c, k, elem, e) : vector_copy_to(c, k, elem, e);
}

// System.Numerics.Vector<T> and the static class Vector: the lane count and
// IsSupported as constants, IsHardwareAccelerated true, and every operation
// as the Vector128<T> operation of the same name and shape.
VexaInst* emit_numerics_vector(IntrinsicCall& c, VexaClass* def, VexaClass* k) {
  const char* name = c.cmethod->name;
  if (!strcmp(def->name, "Vector")) {
    if (!strcmp(name, "get_IsHardwareAccelerated"))
      return int_constant(c.s, 1);
    Elem e = call_element(c);
    return e == Elem::none ? nullptr : emit_sri_vector(c, e);
  }
  Elem e = vector_element(&k->byval_arg);
  if (e == Elem::none)
    return nullptr;
  if (VexaInst* r = lane_constant(c, e))
    return r;
  if (!strcmp(name, ".ctor") && c.fsig->hasthis && c.fsig->param_count == 1 && element_of(c.fsig->params[0]) == e) {
    // new Vector<T>(value): the broadcast stored into the vector being built.
    Builder b{c, k};
    VexaInst* lanes = broadcast(b, e, c.args[1]);
    if (!lanes)
      return nullptr;
    store(b, lanes->dreg, c.args[0]->dreg);
    return emit_op(c.s, OP_NOP, STACK_INV);
  }
  if (VexaInst* r = numerics_vector_array_member(c, k, e))
    return r;
  return emit_sri_vector(c, e);
}

bool in_numerics_namespace(VexaClass* k) {
  return k->image == vexa_defaults.corlib && k->name_space && !strcmp(k->name_space, "System.Numerics");
}

// Vector128<T>'s members: the lane count and IsSupported as constants, the
// rest as the Vector128 operation of the same name and shape.
VexaInst* emit_vector64_vector128_t(IntrinsicCall& c, VexaClass* k) {
  Elem lanes = vector_element(&k->byval_arg);
  if (VexaInst* r = lanes != Elem::none ? lane_constant(c, lanes) : nullptr)
    return r;
  Elem e = call_element(c);
  return e == Elem::none ? nullptr : emit_sri_vector(c, e);
}

// The classes this target expands besides Vector128 and Vector128<T>: the
// x86 instruction-set classes, Vector256<T>'s constants, and System.Numerics'
// Vector and Vector<T>.
VexaInst* emit_amd64_intrinsics(IntrinsicCall& c, VexaClass* def, VexaClass* k) {
  if (is_x86_isa_class(k))
    return emit_x86_intrinsics(c);
  if (in_intrinsics_namespace(k) && def != k && !strcmp(def->name, "Vector256`1")) {
    // 32 bytes of lanes: only the lane count and IsSupported are constants
    // (no 256-bit instruction is emitted).
    Elem lanes = element_of(vexa_class_try_get_generic_class(k)->context.class_inst->type_argv[0]);
    return lanes != Elem::none ? lane_constant(c, lanes, 32) : nullptr;
  }
  if (in_numerics_namespace(k) && (!strcmp(def->name, "Vector") || is_numerics_vector(def)))
    return emit_numerics_vector(c, def, k);
  return nullptr;
}

}  // namespace

VexaInst* vexa_emit_simd_intrinsics(IntrinsicCall& c) {
  VexaClass* k = c.cmethod->klass;
  if (!(c.s.cfg->opt & VEXA_OPT_SIMD))
    return nullptr;
  bool generic_class = k->byval_arg.type == VEXA_TYPE_GENERICINST;
  VexaClass* def = generic_class ? vexa_class_try_get_generic_class(k)->container_class : k;
  if (in_intrinsics_namespace(k) && !strcmp(def->name, "Vector128") && !generic_class) {
    if (!strcmp(c.cmethod->name, "get_IsHardwareAccelerated"))
      return int_constant(c.s, 1);
    Elem e = call_element(c);
    return e == Elem::none ? nullptr : emit_sri_vector(c, e);
  }
  if (generic_class && is_vector128(def))
    return emit_vector64_vector128_t(c, k);
  return emit_amd64_intrinsics(c, def, k);
}

}  // namespace vexa_front
