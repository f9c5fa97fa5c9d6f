// The sequences compilers emit around a `box` whose object never escapes,
// translated without the allocation:
//   (address of an enum E) box E; constrained. E; callvirt Enum::HasFlag
//                                        the flag test in line (with intrinsics on)
//   box T; unbox.any T                   the value itself (with intrinsics on)
//   box T; call Object::GetType          T's type object (T not a generic instance)
//   box T; ldnull; ceq | cgt.un          0 | 1: a box is never null
//   box T; isinst U; brtrue | brfalse    whether U is assignable from T, branched on
//   box T; isinst U; ldnull; cgt.un | ceq  that test as 1/0 | 0/1
//   box T; isinst T; unbox.any T         the value itself
//   box T; brtrue | brfalse              1, branched on
// Each applies only when the whole range it consumes lies in the current
// block and its classes resolve; Nullable types (whose box may be null) and
// open types never match. A branch that follows stays an instruction of its
// own, so it is translated as any branch on a constant.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-tooling.h"
#include "mini/base/optimization-flags.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

// One decoded instruction after the box.
struct Next {
  const unsigned char* at = nullptr;
  const unsigned char* end = nullptr;
  int op = -1;
  uint32_t token = 0;
};

// The instruction at `at` when it lies in the current block together with
// everything from the box to it.
Next next_in_block(const State& s, const unsigned char* at) {
  Next n;
  if (at >= s.end)
    return n;
  const unsigned char* p = at;
  int op;
  int len = vexa_opcode_value_and_size(&p, s.end, &op);
  if (len <= 0 || !range_in_current_block(s, s.ip, at + len))
    return n;
  n.at = at;
  n.end = at + len;
  n.op = op;
  if (len >= 5)
    memcpy(&n.token, n.end - 4, 4);
  return n;
}

bool is_cond_branch(int op) {
  return op == CEE_BRTRUE || op == CEE_BRTRUE_S || op == CEE_BRFALSE || op == CEE_BRFALSE_S;
}

// A class token resolved without recording a failure: null when it does not resolve.
VexaClass* quiet_class(State& s, uint32_t token) {
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_get_and_inflate_typespec_checked(m_class_get_image(s.method->klass), token,
                                                                 vexa_method_get_context(s.method), &error);
  vexa_error_cleanup(&error);
  return klass && !vexa_class_has_failure(klass) ? klass : nullptr;
}

bool plain_class(VexaClass* klass) {
  return !vexa_class_is_nullable(klass) && !vexa_class_is_open_constructed_type(m_class_get_byval_arg(klass));
}

int push_constant(State& s, int value, const unsigned char* next_ip) {
  VexaInst* k = vexa_inst_new(s.cfg, OP_ICONST);
  k->inst_c0 = value;
  k->type = STACK_I4;
  k->dreg = vexa_alloc_ireg(s.cfg);
  append(s, k);
  s.next_ip = next_ip;
  return push(s, k) ? 1 : -1;
}

int push_value(State& s, VexaInst* value, const unsigned char* next_ip) {
  s.next_ip = next_ip;
  return push(s, value) ? 1 : -1;
}

// `unbox.any` of `klass` at `n`: 1 when it names klass, 0 when another
// class, -1 when its class does not load (a type-load failure).
int unbox_any_names(State& s, const Next& n, VexaClass* klass) {
  VexaClass* u = mini_get_class(s, n.token);
  if (!u) {
    s.failed = true;
    return -1;
  }
  return u == klass ? 1 : 0;
}

// `ldnull` at `n` then `ceq` or `cgt.un`: the comparison, or null.
Next null_compare(const State& s, const Next& n) {
  if (n.op != CEE_LDNULL)
    return {};
  Next cmp = next_in_block(s, n.end);
  return cmp.op == CEE_CEQ || cmp.op == CEE_CGT_UN ? cmp : Next{};
}

int isinst_pattern(State& s, VexaInst* value, VexaClass* klass, const Next& isinst) {
  VexaClass* target = quiet_class(s, isinst.token);
  if (!target || !plain_class(target))
    return 0;
  int assignable = vexa_class_is_assignable_from_internal(target, klass) ? 1 : 0;
  Next after = next_in_block(s, isinst.end);
  if (is_cond_branch(after.op))
    return push_constant(s, assignable, after.at);
  if (Next cmp = null_compare(s, after); cmp.at)
    return push_constant(s, cmp.op == CEE_CGT_UN ? assignable : !assignable, cmp.end);
  if (after.op == CEE_UNBOX_ANY && klass == target) {
    int names = unbox_any_names(s, after, klass);
    return names == 1 ? push_value(s, value, after.end) : names;
  }
  return 0;
}

bool is_method_of(VexaMethod* m, VexaClass* klass, const char* name) {
  return m && m->klass == klass && strcmp(m->name, name) == 0;
}

// An enum over an integer type (one over a floating-point type is legal
// metadata, but has no bits to test in line).
bool integral_base(VexaClass* klass) {
  VexaType* base = vexa_class_enum_basetype_internal(klass);
  if (!base || base->byref__)
    return false;
  return (base->type >= VEXA_TYPE_BOOLEAN && base->type <= VEXA_TYPE_U8) || base->type == VEXA_TYPE_I ||
         base->type == VEXA_TYPE_U;
}

}  // namespace

VexaInst* mini_handle_enum_has_flag(State& s, VexaClass* klass, VexaInst* address, int value_reg, VexaInst* flag) {
  VexaType* base = vexa_class_enum_basetype_internal(klass);
  bool wide = base->type == VEXA_TYPE_I8 || base->type == VEXA_TYPE_U8 || base->type == VEXA_TYPE_I ||
              base->type == VEXA_TYPE_U;
  if (address)
    value_reg = emit_typed_load(s, vexa_class_from_vexa_type_internal(base), address->dreg, 0)->dreg;
  vexa_assert_text(value_reg != -1, "enum_val_reg != -1");
  VexaInst* both = emit_op(s, wide ? OP_LAND : OP_IAND, wide ? STACK_I8 : STACK_I4, value_reg, flag->dreg);
  emit_op(s, wide ? OP_LCOMPARE : OP_ICOMPARE, STACK_INV, both->dreg, flag->dreg);
  return emit_op(s, wide ? OP_LCEQ : OP_ICEQ, STACK_I4, -1);
}

namespace {

// `constrained. E; callvirt Enum::HasFlag` after the box of the flag, the
// enum's address below it on the stack.
int has_flag_pattern(State& s, VexaInst* flag, VexaClass* klass, const Next& constrained) {
  if (!m_class_is_enumtype(klass))
    return 0;
  Next call = next_in_block(s, constrained.end);
  if (call.op != CEE_CALLVIRT)
    return 0;
  VexaMethod* m = method_of_token_quietly(s, call.token);
  VexaMethodSignature* sig = m ? vexa_method_signature(m) : nullptr;
  if (!is_method_of(m, vexa_defaults.enum_class, "HasFlag") || !sig || !sig->hasthis || sig->param_count != 1)
    return 0;
  VexaClass* c = mini_get_class(s, constrained.token);
  if (!c) {
    s.failed = true;
    return -1;
  }
  // The receiver must be there and be the address of a k; otherwise the call reports the IL.
  VexaInst* address = depth(s) >= 1 ? peek(s, 0) : nullptr;
  if (c != klass || !address || !(address->type == STACK_PTR || (address->type == STACK_MP && address->klass == klass)))
    return 0;
  if (!integral_base(klass))
    return 0;
  drop(s, 1);
  VexaInst* result = mini_handle_enum_has_flag(s, klass, address, -1, flag);
  s.next_ip = call.end;
  return push(s, result) ? 1 : -1;
}

// `call Object::GetType` after the box: the type object of a class that is
// not a generic instance, made now.
int get_type_pattern(State& s, VexaClass* klass, const Next& call) {
  VexaCompile* cfg = s.cfg;
  if (!is_method_of(method_of_token_quietly(s, call.token), vexa_defaults.object_class, "GetType"))
    return 0;
  if (!vexa_class_init_internal(klass) || vexa_class_has_failure(klass))
    return 0;
  VexaError error;
  error_init(&error);
  VexaClass* own = vexa_class_get_checked(m_class_get_image(klass), klass->type_token, &error);
  vexa_error_cleanup(&error);
  if (own != klass)
    return 0;
  VexaType* type = m_class_get_byval_arg(klass);
  VexaObject* obj = vexa_type_get_object_checked(type, cfg->error);
  if (!obj) {
    fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return -1;
  }
  VexaInst* ins = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_TYPE_FROM_HANDLE, type, obj);
  ins->type = STACK_OBJ;
  ins->klass = vexa_defaults.systemtype_class;
  s.next_ip = call.end;
  return push(s, ins) ? 1 : -1;
}

}  // namespace

int box_pattern(State& s, VexaInst* value, VexaClass* klass) {
  if (!plain_class(klass))
    return 0;
  Next n = next_in_block(s, s.next_ip);
  bool intrinsics = (s.cfg->opt & VEXA_OPT_INTRINS) != 0;
  if (n.op == CEE_CONSTRAINED && intrinsics) {
    if (int flag_test = has_flag_pattern(s, value, klass, n))
      return flag_test;
  }
  if (n.op == CEE_UNBOX_ANY && intrinsics) {
    int names = unbox_any_names(s, n, klass);
    if (names)
      return names == 1 ? push_value(s, value, n.end) : names;
  }
  if (n.op == CEE_CALL) {
    if (int type_object = get_type_pattern(s, klass, n))
      return type_object;
  }
  if (Next cmp = null_compare(s, n); cmp.at)
    return push_constant(s, cmp.op == CEE_CGT_UN ? 1 : 0, cmp.end);
  if (n.op == CEE_ISINST)
    return isinst_pattern(s, value, klass, n);
  if (is_cond_branch(n.op))
    return push_constant(s, 1, n.at);
  return 0;
}

}  // namespace vexa_front
