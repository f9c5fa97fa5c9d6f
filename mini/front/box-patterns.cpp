// The sequences compilers emit around a `box` whose object never escapes,
// translated without the allocation:
//   box T; unbox.any T                   the value itself (with intrinsics on)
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
#include "metadata/types/class-queries.h"
#include "mini/front/front-internal.h"
#include "mini/optimization-flags.h"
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
  VexaClass* u = token_class(s, n.token);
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

}  // namespace

int box_pattern(State& s, VexaInst* value, VexaClass* klass) {
  if (!plain_class(klass))
    return 0;
  Next n = next_in_block(s, s.next_ip);
  if (n.op == CEE_UNBOX_ANY && (s.cfg->opt & VEXA_OPT_INTRINS)) {
    int names = unbox_any_names(s, n, klass);
    if (names)
      return names == 1 ? push_value(s, value, n.end) : names;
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
