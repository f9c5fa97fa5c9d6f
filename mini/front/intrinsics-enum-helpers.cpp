// JitHelpers, the core library's helpers for generic code over enums: two
// enum values compared as their underlying integers (equality, or -1/0/1
// ordering, unsigned for the unsigned types), and a switch that keeps the
// calling method from inlining its callees. A floating-point underlying type,
// or one whose size is known only at run time, keeps the call.
#include <string.h>

#include "metadata/loader/types.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/ir/engine-services.h"
#include "utils/assert-text.h"

namespace vexa_front {
namespace {

struct Compare {
  bool wide;      // 64 bits (or native)
  bool unsigned_; // unsigned comparisons
  bool small;     // 16 bits or fewer: a difference already has the sign
};

bool classify(VexaType* u, Compare* out) {
  if (mini_is_gsharedvt_variable_type(u) || u->type == VEXA_TYPE_R4 || u->type == VEXA_TYPE_R8)
    return false;
  switch (u->type) {
    case VEXA_TYPE_I8: case VEXA_TYPE_I: *out = {true, false, false}; return true;
    case VEXA_TYPE_U8: case VEXA_TYPE_U: *out = {true, true, false}; return true;
    case VEXA_TYPE_U4: *out = {false, true, false}; return true;
    case VEXA_TYPE_I4: *out = {false, false, false}; return true;
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1:
    case VEXA_TYPE_I2: case VEXA_TYPE_U2:
      *out = {false, u->type == VEXA_TYPE_BOOLEAN || u->type == VEXA_TYPE_CHAR || u->type == VEXA_TYPE_U1 ||
                         u->type == VEXA_TYPE_U2, true};
      return true;
    default:
      return false;
  }
}

VexaInst* compare_into(State& s, const Compare& k, int a, int b, int op, int dreg) {
  emit_raw(s, k.wide ? OP_LCOMPARE : OP_ICOMPARE, -1, a, b, STACK_INV);
  return emit_raw(s, op, dreg, -1, -1, STACK_I4);
}

VexaInst* emit_enum_equals(State& s, const Compare& k, VexaInst** args) {
  return compare_into(s, k, args[0]->dreg, args[1]->dreg, k.wide ? OP_LCEQ : OP_ICEQ, vexa_alloc_ireg(s.cfg));
}

// (a > b) - (a < b); for values of 16 bits or fewer, a - b has that sign.
VexaInst* emit_enum_compare_to(State& s, const Compare& k, VexaInst** args) {
  int a = args[0]->dreg, b = args[1]->dreg;
  int g = vexa_alloc_ireg(s.cfg), l = vexa_alloc_ireg(s.cfg), r = vexa_alloc_ireg(s.cfg);
  if (k.small)
    return emit_raw(s, OP_ISUB, r, a, b, STACK_I4);
  int gt = k.wide ? (k.unsigned_ ? OP_LCGT_UN : OP_LCGT) : (k.unsigned_ ? OP_ICGT_UN : OP_ICGT);
  int lt = k.wide ? (k.unsigned_ ? OP_LCLT_UN : OP_LCLT) : (k.unsigned_ ? OP_ICLT_UN : OP_ICLT);
  compare_into(s, k, a, b, gt, g);
  compare_into(s, k, a, b, lt, l);
  return emit_raw(s, OP_ISUB, r, g, l, STACK_I4);
}

}  // namespace

VexaInst* emit_jit_helpers_intrinsic(IntrinsicCall& c) {
  State& s = c.s;
  const char* name = c.cmethod->name;
  if (!strcmp(name, "DisableInline")) {
    // Later calls of this translation stay calls, callees marked for
    // aggressive inlining included. Inside an inlinee the inliner restores
    // the caller's setting when the inlinee ends.
    s.cfg->inlining_disabled = 1;
    return emit_op(s, OP_NOP, STACK_INV);
  }
  bool equals = !strcmp(name, "EnumEquals");
  if (!equals && strcmp(name, "EnumCompareTo"))
    return nullptr;
  VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
  vexa_assert_text(ctx != nullptr, "ctx");
  vexa_assert_text(ctx->method_inst != nullptr, "ctx->method_inst");
  vexa_assert_text(ctx->method_inst->type_argc == 1, "ctx->method_inst->type_argc == 1");
  vexa_assert_text(c.fsig->param_count == 2, "fsig->param_count == 2");
  Compare k;
  // An enum compares as its base type (also where sharing left it whole).
  VexaType* u = vexa_type_get_underlying_type(mini_get_underlying_type(ctx->method_inst->type_argv[0]));
  if (!classify(u, &k))
    return nullptr;
  return equals ? emit_enum_equals(s, k, c.args) : emit_enum_compare_to(s, k, c.args);
}

}  // namespace vexa_front
