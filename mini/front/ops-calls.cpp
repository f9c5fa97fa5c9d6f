// `call`, `callvirt` and `calli`.
//
// A call site resolves its method token, checks access (an inaccessible
// callee compiles to a call that throws when reached), pops and checks the
// arguments against the signature (value types by exact class), and picks
// the call form: direct; null-checked direct for `callvirt` of a final or
// non-virtual callee; through the vtable slot; through the IMT slot with the
// method in r10 for interface methods and generic virtual methods. The cost
// of the call is added to the inline cost. The result, widened when it is a
// small integer, is pushed. A core-library ThrowHelper.Throw… method whose
// body has no `ret` never returns: its call is followed by `not_reached` and
// its block is laid out out of line.
//
// `calli` pops a native-int address and calls through it, or, when the
// address is a constant naming a runtime helper, calls the helper directly.
#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/ir/engine-services.h"
#include "mini/front/runtime-state.h"
#include "mini/front/tail-calls.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/base/optimization-flags.h"
#include "utils/error.h"
#include "utils/type-system-names.h"

namespace vexa_front {

namespace {

bool fail_with_error(State& s) {
  s.cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  s.failed = true;
  return false;
}

bool type_load_failure(State& s, VexaClass* klass) {
  s.cfg->exception_type = VEXA_EXCEPTION_CLASS_LOAD;
  s.cfg->exception_class = klass;
  s.failed = true;
  return false;
}

VexaImage* method_image(State& s) { return m_class_get_image(s.method->klass); }

bool is_open_method(VexaMethod* m) {
  if (vexa_class_is_open_constructed_type(m_class_get_byval_arg(m->klass)))
    return true;
  VexaGenericContext* ctx = vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED) ? vexa_method_get_context(m) : nullptr;
  if (ctx && ctx->method_inst)
    for (uint32_t i = 0; i < ctx->method_inst->type_argc; i++)
      if (vexa_class_is_open_constructed_type(ctx->method_inst->type_argv[i]))
        return true;
  // A generic method definition called without its instantiation.
  return vexa_method_has_bit(m, VEXA_METHOD_IS_GENERIC) && !vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED);
}

}  // namespace

VexaMethod* mini_get_method(State& s, uint32_t token) {
  VexaCompile* cfg = s.cfg;
  VexaMethod* m;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE) {
    m = (VexaMethod*)vexa_method_get_wrapper_data(s.method, token);
    // An instance of a generic wrapper: the datum names the definition's method.
    VexaGenericContext* context = vexa_method_get_context(s.method);
    if (m && context && is_open_method(m))
      m = vexa_class_inflate_generic_method_checked(m, context, cfg->error);
  } else {
    m = vexa_get_method_checked(method_image(s), token, nullptr, vexa_method_get_context(s.method), cfg->error);
  }
  if (!m) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Method token 0x%08x not found", token);
    fail_with_error(s);
    return nullptr;
  }
  // Only instantiations are compiled: a callee that still names type
  // parameters cannot be called from here.
  if (!cfg->gshared && is_open_method(m)) {
    invalid_il(s, "Method with open type while not compiling gshared");
    return nullptr;
  }
  return method_context_gate(s, m) ? m : nullptr;
}

namespace {

bool is_static(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_STATIC) != 0; }
bool is_virtual(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_VIRTUAL) != 0; }
bool is_final(VexaMethod* m) { return (m->flags & VEXA_METHOD_ATTR_FINAL) || (vexa_class_get_flags(m->klass) & 0x100); }

// Whether the body contains a `ret` (an undecodable body counts as one).
bool body_has_ret(VexaMethod* m) {
  VexaError error;
  error_init(&error);
  VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
  vexa_error_cleanup(&error);
  if (!header)
    return true;
  bool found = false;
  const unsigned char* ip = header->code;
  const unsigned char* end = header->code + header->code_size;
  while (ip < end && !found) {
    const unsigned char* p = ip;
    int op;
    int len = vexa_opcode_value_and_size(&p, end, &op);
    if (len <= 0) {
      found = true;
      break;
    }
    found = op == CEE_RET;
    ip += len;
  }
  vexa_metadata_free_mh(header);
  return found;
}

bool never_returns(VexaMethod* m) {
  return m_class_get_image(m->klass) == vexa_defaults.corlib && !strcmp(m_class_get_name(m->klass), "ThrowHelper") &&
         !strncmp(m->name, "Throw", 5) && !vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED) && !body_has_ret(m);
}

// Whether the stack types of the arguments fit the signature; value types
// must be of exactly the parameter's class.
bool check_call_signature(State& s, VexaMethodSignature* sig, VexaInst** args) {
  int k = 0;
  if (sig->hasthis) {
    if (!((1u << args[0]->type) & (kPtr | kMp | kObj)))
      return false;
    k = 1;
  }
  for (int i = 0; i < sig->param_count; i++) {
    VexaType* t = sig->params[i];
    VexaInst* a = args[k + i];
    if (vexa_type_is_byref_internal(t)) {
      if (a->type != STACK_PTR && a->type != STACK_MP)
        return false;
      continue;
    }
    if (target_type_is_incompatible(s, t, a)) {
      // A native int also passes as a pointer, an unmanaged pointer as a native int.
      VexaType* u = underlying(t);
      bool ok = false;
      if (u->type == VEXA_TYPE_PTR || u->type == VEXA_TYPE_FNPTR)
        ok = a->type == STACK_I4 || a->type == STACK_I8 || a->type == STACK_PTR || a->type == STACK_MP ||
             a->type == STACK_OBJ;
      else if (u->type == VEXA_TYPE_I || u->type == VEXA_TYPE_U)
        ok = a->type == STACK_OBJ;
      else if (u->type == VEXA_TYPE_I8 || u->type == VEXA_TYPE_U8)
        ok = a->type == STACK_I4;
      if (!ok)
        return false;
    }
  }
  return true;
}

// Pops and converts the arguments of `sig` (receiver first); null on invalid IL.
VexaInst** pop_args(State& s, VexaMethodSignature* sig) {
  int n = sig->param_count + (sig->hasthis ? 1 : 0);
  if (depth(s) < n) {
    invalid_il(s, "too few arguments on the stack for the call");
    return nullptr;
  }
  auto** args = (VexaInst**)vexa_mempool_alloc0(s.cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n + 1)));
  for (int i = 0; i < n; i++)
    args[i] = s.sp[i - n];
  drop(s, n);
  int k = sig->hasthis ? 1 : 0;
  for (int i = 0; i < sig->param_count; i++)
    args[k + i] = convert_value(s, sig->params[i], args[k + i]);
  if (vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE && !check_call_signature(s, sig, args)) {
    invalid_il(s, "arguments do not fit the callee's signature");
    return nullptr;
  }
  return args;
}

// Successive calls cost 10, 30, 50, 70, 90, 110, then 100 each.
void add_call_cost(State& s) {
  if (s.call_count <= 10) {
    s.inline_cost += 10 * (s.call_count + 1);
    s.call_count += 2;
  } else {
    s.inline_cost += 100;
    s.call_count += 1;
  }
}

// Pushes the result of `ins` for `sig`, small integers widened.
bool push_result(State& s, VexaMethodSignature* sig, VexaInst* ins) {
  VexaType* ret = sig->ret;
  if (!vexa_type_is_byref_internal(ret) && ret->type == VEXA_TYPE_VOID)
    return true;
  return push(s, vexa_emit_widen_call_res(s.cfg, ins, sig));
}

// The sequence point after a call, at the next IL offset, flagged as taken
// with values on the stack. It makes the place after the call a point of its
// own, so a frame stopped past the call (a throw of the call's result, say)
// reports the instruction there, not the last empty-stack point before it.
void emit_seq_point_after(State& s) {
  VexaCompile* cfg = s.cfg;
  // A second call's point marks the point before it as preceding a nested
  // call; methods with bit 0 of their attribute flags set keep no such mark.
  if (!(s.method->flags & 0x1)) {
    if (s.call_seq_point_emitted && cfg->last_seq_point)
      cfg->last_seq_point->flags |= VEXA_INST_BEFORE_NESTED_CALL;
    s.call_seq_point_emitted = true;
  }
  if (!s.seq_points)
    return;
  VexaInst* sp = vexa_inst_new(cfg, OP_IL_SEQ_POINT);
  sp->inst_imm = s.next_ip - s.code;
  sp->flags |= VEXA_INST_STACK_NOT_EMPTY;
  append(s, sp);
  cfg->last_seq_point = sp;
}

bool is_string_ctor(VexaMethod* m) {
  return m->klass == vexa_defaults.string_class && !strcmp(m->name, ".ctor");
}

bool is_fast_allocate_string(VexaMethod* m) {
  return m->klass == vexa_defaults.string_class && is_static(m) && !strcmp(m->name, "FastAllocateString");
}

bool is_object_get_type(VexaMethod* m) {
  return m->klass == vexa_defaults.object_class && !is_static(m) && !strcmp(m->name, "GetType");
}

// Inlines a call the callee's finality makes direct when the inliner takes
// it; true with the result pushed.
bool try_inline(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args, bool virtual_,
                bool noreturn) {
  VexaCompile* cfg = s.cfg;
  if (!(cfg->opt & VEXA_OPT_INLINE) || noreturn || (s.prefixes & kPrefixTail) || fsig->call_convention == 5 ||
      (virtual_ && is_virtual(cmethod) && !is_final(cmethod)) || !vexa_method_check_inlining(cfg, cmethod))
    return false;
  int cost = inline_method(s, cmethod, fsig, args, virtual_, false);
  if (cost <= 0)
    return false;
  s.inline_cost += cost;
  cfg->effective_il_offset += 5;
  if (!push_result(s, fsig, args[0]))
    return false;
  s.constrained_class = nullptr;
  emit_seq_point_after(s);
  return true;
}

// Whether the `tail.` call being translated may leave through the callee:
// the prefix is there, the `ret` after it is not the start of a block, no
// clause encloses it, nothing else is on the stack, the method is not being
// inlined and keeps no LMF record, and the call passes the tail-call rules
// (for a call through a register, `calli`, the rules' verdict for that form).
bool may_tail_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, bool virtual_, bool extra_arg,
                   bool calli = false) {
  if (!(s.prefix_flags & VEXA_INST_TAIL_PREFIX) || !s.root || depth(s) != 0)
    return false;
  if (s.cfg->lmf_var)  // the method's LMF record must be popped on the way out
    return false;
  if (fsig->call_convention == 5)  // a vararg callee: its cookie lives in the caller's outgoing area
    return false;
  if (s.next_ip >= s.end || *s.next_ip != CEE_RET || s.cfg->block_at_il_offset[s.next_ip - s.code])
    return false;
  uint64_t off = (uint64_t)(s.ip - s.code);
  for (uint32_t i = 0; i < s.header->num_clauses; i++) {
    const VexaExceptionClause& c = s.header->clauses[i];
    uint64_t first = c.flags == VEXA_EXCEPTION_CLAUSE_FILTER ? std::min(c.data.filter_offset, c.try_offset) : c.try_offset;
    if (off >= first && off < (uint64_t)c.handler_offset + c.handler_len)
      return false;
    if (off >= c.try_offset && off < (uint64_t)c.try_offset + c.try_len)
      return false;
  }
  int calli_verdict = 0;
  int verdict = is_supported_tailcall(s.cfg, s.ip, s.method, cmethod, fsig, virtual_, extra_arg, &calli_verdict);
  return (calli ? calli_verdict : verdict) != 0;
}

// After a tail call the block leaves the method; the `ret` that follows is
// consumed with it.
void end_with_tail_call(State& s) {
  s.tail_call_made = true;
  vexa_link_bblock(s.cfg, s.cfg->cbb, s.end_bblock);
  s.block_end_state = 1;
  s.tblock = nullptr;
  s.next_ip += 1;
}

}  // namespace

// A small integer result (a load of it would be one of the four narrow
// loads; bool as U1, char as U2) is narrowed again after the call: the
// callee may leave the upper bits of its register undefined.
extern "C" VexaInst* vexa_emit_widen_call_res(VexaCompile* cfg, VexaInst* call, VexaMethodSignature* sig) {
  VexaType* ret = sig->ret;
  if (vexa_type_is_byref_internal(ret) || ret->type == VEXA_TYPE_VOID)
    return call;
  int op;
  switch (vexa_type_to_load_membase(cfg, ret)) {
    case OP_LOADI1_MEMBASE: op = OP_ICONV_TO_I1; break;
    case OP_LOADU1_MEMBASE: op = OP_ICONV_TO_U1; break;
    case OP_LOADI2_MEMBASE: op = OP_ICONV_TO_I2; break;
    case OP_LOADU2_MEMBASE: op = OP_ICONV_TO_U2; break;
    default: return call;
  }
  VexaInst* widen = vexa_inst_new(cfg, op);
  widen->type = call->type;
  widen->sreg1 = call->dreg;
  widen->dreg = vexa_alloc_dreg(cfg, call->type);
  vexa_bblock_add_inst(cfg->cbb, widen);
  return widen;
}

void add_call_cost_to(State& s) { add_call_cost(s); }

bool push_call_result(State& s, VexaMethodSignature* sig, VexaInst* call) { return push_result(s, sig, call); }

// The end of a call emitted here: the emitted call's failure, its result, the
// sequence point after it.
static bool finish_emitted_call(State& s, VexaMethodSignature* fsig, VexaInst* ins) {
  if (s.cfg->exception_type != VEXA_EXCEPTION_NONE) {
    s.failed = true;
    return false;
  }
  if (!push_result(s, fsig, ins))
    return false;
  emit_seq_point_after(s);
  return true;
}

// Whether a signature passes or returns a value whose size varies with the
// instantiation (gsharedvt code passes those by address).
static bool has_gsharedvt_values(VexaMethodSignature* sig) {
  if (sig->ret && mini_is_gsharedvt_variable_type(sig->ret))
    return true;
  for (int i = 0; i < sig->param_count; ++i)
    if (mini_is_gsharedvt_variable_type(sig->params[i]))
      return true;
  return false;
}

// A call, in shared code, of a method that depends on the instantiation. A
// virtual call goes through the same vtable or IMT slot in every
// instantiation; an interface or generic virtual call passes the
// instantiation's method, taken from the context, as its IMT argument. Any
// other call goes through the callee's code taken from the context (a shared
// callee's code enters through a stub that supplies its context).
static bool emit_shared_context_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args,
                                     bool virtual_, int context_used) {
  VexaCompile* cfg = s.cfg;
  bool dispatch = virtual_ && is_virtual(cmethod) && !is_final(cmethod);
  bool gsharedvt_values = cfg->gsharedvt && has_gsharedvt_values(fsig);
  add_call_cost(s);
  VexaInst* ins;
  if (dispatch && gsharedvt_values) {
    // A virtual method with values of variable size: the instantiation's
    // stub converts the call and takes the code from the receiver's vtable
    // or IMT slot. Interface and generic virtual methods get the
    // instantiation's method as their IMT argument, which the stub leaves in
    // its register for the slot's dispatch.
    emit_op(s, OP_CHECK_THIS, STACK_INV, args[0]->dreg);
    VexaInst* imt_arg = nullptr;
    if (vexa_class_is_interface(cmethod->klass) || fsig->generic_param_count)
      imt_arg = emit_get_rgctx_method(cfg, context_used, cmethod, VEXA_RGCTX_INFO_METHOD);
    VexaInst* code = mini_emit_get_gsharedvt_out_stub(cfg, context_used, fsig, cmethod,
                                                      VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT);
    ins = mini_emit_calli(cfg, fsig, args, code, imt_arg, nullptr);
  } else if (dispatch) {
    VexaInst* imt_arg = nullptr;
    if (vexa_class_is_interface(cmethod->klass) || fsig->generic_param_count)
      imt_arg = emit_get_rgctx_method(cfg, context_used, cmethod, VEXA_RGCTX_INFO_METHOD);
    ins = mini_emit_method_call_full(cfg, cmethod, fsig, 0, args, args[0], imt_arg, nullptr);
  } else {
    if (virtual_)
      emit_op(s, OP_CHECK_THIS, STACK_INV, args[0]->dreg);
    // gsharedvt code passes values of variable size by address: the callee
    // is reached through the instantiation's stub that converts the call.
    VexaInst* code = cfg->gsharedvt && has_gsharedvt_values(fsig)
                         ? mini_emit_get_gsharedvt_out_code(cfg, context_used, fsig, cmethod)
                         : emit_get_rgctx_method(cfg, context_used, cmethod, VEXA_RGCTX_INFO_GENERIC_METHOD_CODE);
    ins = mini_emit_calli(cfg, fsig, args, code, nullptr, nullptr);
  }
  s.constrained_class = nullptr;
  return finish_emitted_call(s, fsig, ins);
}

// `constrained. T call M` of a static virtual member M in shared code where T
// depends on the instantiation: the code of T's implementation is an entry of
// the generic context (a shared implementation's code takes its context
// itself), called indirectly.
static bool emit_shared_constrained_static_call(State& s, VexaMethod* cmethod, int context_used) {
  VexaCompile* cfg = s.cfg;
  if (cfg->gsharedvt) {
    gshared_failure(cfg, s.cil_op, __LINE__);
    s.failed = true;
    return false;
  }
  VexaMethodSignature* fsig = vexa_method_get_signature_checked(cmethod, method_image(s), (uint32_t)s.n,
                                                                vexa_method_get_context(s.method), cfg->error);
  if (!fsig)
    return is_ok(cfg->error) ? type_load_failure(s, cmethod->klass) : fail_with_error(s);
  VexaInst** args = pop_args(s, fsig);
  if (!args)
    return false;
  VexaInst* code = mini_emit_get_rgctx_virt_method(cfg, context_used, s.constrained_class, cmethod,
                                                   VEXA_RGCTX_INFO_VIRT_METHOD_CODE);
  add_call_cost(s);
  VexaInst* ins = mini_emit_calli(cfg, fsig, args, code, nullptr, nullptr);
  s.constrained_class = nullptr;
  return finish_emitted_call(s, fsig, ins);
}

// Whether `callee` is the method the synchronized wrapper `wrapper` stands for
// (or that method inflated).
static bool wraps_method(VexaMethod* wrapper, VexaMethod* callee) {
  auto* info = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(wrapper, 1));
  VexaMethod* wrapped = info ? info->d.method.method : nullptr;
  if (!wrapped) return false;
  if (callee == wrapped) return true;
  return vexa_method_has_bit(callee, VEXA_METHOD_IS_INFLATED) &&
         reinterpret_cast<VexaMethodInflated*>(callee)->declaring == wrapped;
}

static bool translate_call(State& s) {
  VexaCompile* cfg = s.cfg;
  bool virtual_ = s.cil_op == CEE_CALLVIRT;
  VexaMethod* cmethod = mini_get_method(s, (uint32_t)s.n);
  if (!cmethod)
    return false;
  // The receiver's declared class fixed the implementation: a direct,
  // null-checked call of it.
  if (virtual_ && s.devirt_hint)
    cmethod = s.devirt_hint;
  s.devirt_hint = nullptr;
  // A synchronized wrapper's call of its own method runs the method's body
  // (through the inner placeholder), not the wrapper again. Shared code
  // reaches the placeholder through its context like any other callee.
  VexaInst* body_rgctx = nullptr;
  if (vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_SYNCHRONIZED && wraps_method(s.method, cmethod)) {
    VexaMethod* inner = vexa_marshal_get_synchronized_inner_wrapper(cmethod);
    // The placeholder of a generic method is made for the instance, so it
    // cannot stand for a shared body: the body's context is passed here.
    if (vexa_method_has_bit(cmethod, VEXA_METHOD_IS_INFLATED) && !vexa_method_has_bit(inner, VEXA_METHOD_IS_INFLATED) &&
        !mini_method_check_context_used(cfg, cmethod))
      body_rgctx = emit_get_rgctx_method(cfg, 0, cmethod, VEXA_RGCTX_INFO_METHOD_RGCTX);
    cmethod = inner;
  }
  bool constrained = s.constrained_class != nullptr;
  // Access is checked against the method the call names: `constrained.` only
  // picks its implementation, which may be private (an explicit one).
  VexaMethod* named = cmethod;
  // constrained. before call picks the implementation of a static virtual
  // member; an instance method is only called so through callvirt.
  if (constrained && !is_static(cmethod) && s.cil_op == CEE_CALL)
    return invalid_il(s, "constrained. before a call of an instance method");
  // gsharedvt code asks the instantiation's constrained-call record which
  // implementation to call (static members too) when the call is made.
  const bool gsharedvt_constrained = constrained && is_gsharedvt_constrained_call(s, cmethod);
  if (constrained && is_static(cmethod) && !virtual_ && !gsharedvt_constrained)
    if (int used = mini_class_check_context_used(cfg, s.constrained_class))
      return emit_shared_constrained_static_call(s, cmethod, used);
  if (constrained && !(cmethod = get_constrained_method(s, cmethod, (uint32_t)s.n)))
    return false;
  if (virtual_ && is_static(cmethod))
    return invalid_il(s, "callvirt of a static method");
  if (cfg->verbosity > 3) {
    char* name = vexa_method_full_name(cmethod, true);
    vexaeg_g_printf("cmethod = %s\n", name);
    vexaeg_g_free(name);
  }
  // Access: an inaccessible callee throws when the call is reached.
  if (!cfg->skip_visibility && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE &&
      !vexa_method_can_access_method(s.method, named)) {
    VexaInst* args[2] = {emit_get_rgctx_method_constant(cfg, s.method), emit_get_rgctx_method_constant(cfg, named)};
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_throw_method_access, args);
  }
  if (!virtual_ && (cmethod->flags & VEXA_METHOD_ATTR_ABSTRACT) && !gsharedvt_constrained) {
    if (vexa_class_is_interface(s.method->klass))
      virtual_ = true;
    else
      vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_throw_bad_image, nullptr);
  }
  if (!vexa_class_init_internal(cmethod->klass) || vexa_class_has_failure(cmethod->klass))
    return type_load_failure(s, cmethod->klass);
  VexaMethodSignature* fsig;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE || constrained)
    fsig = vexa_method_signature(cmethod);
  else
    fsig = vexa_method_get_signature_checked(cmethod, method_image(s), (uint32_t)s.n,
                                             vexa_method_get_context(s.method), cfg->error);
  if (!fsig) {
    if (is_ok(cfg->error))
      return type_load_failure(s, cmethod->klass);
    return fail_with_error(s);
  }
  VexaMethodSignature* own_sig = fsig;
  if (fsig->pinvoke) {
    // Platform-invoke and internal-call methods are called like any other:
    // their wrapper is compiled when the call is first made. An internal
    // call is called with its native wrapper's signature.
    if (cmethod->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL) {
      fsig = mini_signature_copy(cfg, fsig);
      fsig->pinvoke = 0;
    } else {
      VexaMethod* wrapper = vexa_marshal_get_native_wrapper(cmethod, 1, 0);
      if (!wrapper)
        return not_supported(s);
      fsig = vexa_method_signature(wrapper);
    }
  }
  if (is_string_ctor(cmethod) && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE)
    return invalid_il(s, "a string constructor called as a method");
  if (vexa_class_get_generic_container(cmethod->klass))
    return invalid_il(s, "a method of a generic type definition");
  bool array_accessor = false;
  if (cmethod->klass->rank > 0 && !is_static(cmethod)) {
    if (strcmp(cmethod->name, "Get") && strcmp(cmethod->name, "Set") && strcmp(cmethod->name, "Address"))
      return invalid_il(s, "an array accessor other than Get, Set and Address");
    array_accessor = true;
  }
  VexaInst** args = pop_args(s, fsig);
  if (!args)
    return false;
  // A receiver of a known exact class: its implementation, called directly
  // after the receiver's null check.
  if (virtual_ && !constrained) {
    if (VexaMethod* impl = typed_receiver_target(args[0], cmethod)) {
      cmethod = impl;
      virtual_ = false;
      mini_emit_check_this(cfg, args[0]);
    }
  }
  if (gsharedvt_constrained) {
    if (!emit_gsharedvt_constrained_call(s, cmethod, fsig, args))
      return false;
    emit_seq_point_after(s);
    return true;
  }
  if (constrained && is_shared_inst_constrained_call(s, cmethod)) {
    VexaInst* ins = emit_shared_inst_constrained_call(s, cmethod, fsig, args);
    if (!ins) {
      s.failed = true;
      return false;
    }
    add_call_cost(s);
    s.constrained_class = nullptr;
    return finish_emitted_call(s, fsig, ins);
  }
  if (constrained && !handle_constrained_call(s, cmethod, fsig, args, &virtual_))
    return false;
  bool noreturn = never_returns(cmethod);
  if (noreturn)
    cfg->cbb->out_of_line = 1;
  if ((s.prefixes & kPrefixReadonly) && !(array_accessor && !strcmp(cmethod->name, "Address")))
    return invalid_il(s, "readonly. before a call other than an array's Address");
  if (array_accessor) {
    if (!emit_array_accessor(s, cmethod, fsig, args))
      return false;
    s.constrained_class = nullptr;
    emit_seq_point_after(s);
    return true;
  }
  // A new string of a given length: the collector's string allocator when it has one.
  if (is_fast_allocate_string(cmethod)) {
    if (VexaInst* str = emit_managed_string_alloc(s, args[0])) {
      add_call_cost(s);
      if (!push_result(s, fsig, str))
        return false;
      emit_seq_point_after(s);
      return true;
    }
  }
  bool typed = false;
  if (VexaInst* ins = mini_emit_inst_for_method(s, cmethod, own_sig, args, &typed)) {
    s.constrained_class = nullptr;
    if (typed || vexa_type_is_byref_internal(fsig->ret) || fsig->ret->type != VEXA_TYPE_VOID) {
      if (!typed)
        mini_type_to_eval_stack_type(cfg, fsig->ret, ins);
      if (!push(s, ins))
        return false;
    }
    emit_seq_point_after(s);
    return true;
  }
  if (is_object_get_type(cmethod) && fsig->param_count + fsig->hasthis == 1) {
    VexaInst* type = emit_get_type(s, args[0]);
    s.constrained_class = nullptr;
    if (!push(s, type))
      return false;
    emit_seq_point_after(s);
    return true;
  }
  if (try_inline(s, cmethod, fsig, args, virtual_, noreturn))
    return true;
  if (s.failed)
    return false;
  if (int context_used = mini_method_check_context_used(cfg, cmethod))
    return emit_shared_context_call(s, cmethod, fsig, args, virtual_, context_used);
  VexaInst* imt_arg = nullptr;
  // Generic virtual methods: an IMT call with the instantiated method in r10.
  if (virtual_ && is_virtual(cmethod) && !is_final(cmethod) && fsig->generic_param_count)
    imt_arg = emit_get_rgctx_method_constant(cfg, cmethod);
  add_call_cost(s);
  bool tailcall = !noreturn && may_tail_call(s, cmethod, fsig, virtual_,
                                             imt_arg != nullptr || vexa_class_is_interface(cmethod->klass));
  if (tailcall)
    mini_profiler_emit_tail_call(s, cmethod);
  VexaInst* ins = mini_emit_method_call_full(cfg, cmethod, fsig, tailcall, args, virtual_ ? args[0] : nullptr,
                                             imt_arg, body_rgctx);
  if (cfg->exception_type != VEXA_EXCEPTION_NONE) {
    s.failed = true;
    return false;
  }
  if (tailcall) {
    s.constrained_class = nullptr;
    end_with_tail_call(s);
    return true;
  }
  if (noreturn)
    append(s, vexa_inst_new(cfg, OP_NOT_REACHED));
  else
    ins = type_call_result(s, cmethod, ins);
  if (!push_result(s, fsig, ins))
    return false;
  s.constrained_class = nullptr;
  emit_seq_point_after(s);
  return true;
}

// Whether a signature names a type that depends on the generic context.
static bool signature_uses_context(VexaMethodSignature* sig) {
  if (sig->ret && vexa_class_check_context_used(vexa_class_from_vexa_type_internal(sig->ret)))
    return true;
  for (int i = 0; i < sig->param_count; ++i)
    if (vexa_class_check_context_used(vexa_class_from_vexa_type_internal(sig->params[i])))
      return true;
  return false;
}

// An unmanaged `calli`: a call of the signature's indirect wrapper, which
// takes the function pointer as its first argument and marshals the others.
static bool calli_through_native_wrapper(State& s, VexaMethodSignature* fsig, VexaInst* addr) {
  if (fsig->hasthis || fsig->explicit_this || fsig->has_type_parameters)
    return not_supported(s);
  VexaMethod* native = vexa_marshal_get_native_func_wrapper_indirect(s.method->klass, fsig, 0);
  if (!native)
    return not_supported(s);
  VexaMethodSignature* wsig = vexa_method_signature(native);
  VexaInst** params = pop_args(s, fsig);
  if (!params)
    return false;
  auto** args = (VexaInst**)vexa_mempool_alloc0(s.cfg->mempool,
                                                (uint32_t)(sizeof(VexaInst*) * (size_t)(wsig->param_count + 1)));
  args[0] = addr;
  for (int i = 0; i < fsig->param_count; i++)
    args[i + 1] = params[i];
  add_call_cost(s);
  VexaInst* ins = mini_emit_method_call_full(s.cfg, native, wsig, false, args, nullptr, nullptr, nullptr);
  return finish_emitted_call(s, wsig, ins);
}

// A function pointer holds code of the ordinary convention (an ldftn of
// gsharedvt code gives its in-transition), while gsharedvt code passes values
// of variable size by address: the call goes through the instantiation's
// out-transition for the signature, which takes the pointer in the context
// register. A pending tail prefix is not honoured.
static VexaInst* emit_gsharedvt_calli(State& s, VexaMethodSignature* fsig, VexaInst** args, VexaInst* addr) {
  VexaCompile* cfg = s.cfg;
  auto* subject = static_cast<VexaJumpInfo*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpInfo)));
  subject->type = VEXA_PATCH_INFO_SIGNATURE;
  subject->data.target = fsig;  // interned by the inflation, so it outlives the compile
  auto* entry = static_cast<VexaRgctxEntry*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaRgctxEntry)));
  entry->owner = cfg->method;
  entry->in_method_rgctx = 1;
  entry->subject = subject;
  entry->kind = VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI;
  int context_used = vexa_method_check_context_used(cfg->method);
  VexaInst* stub = emit_rgctx_fetch(cfg, context_used ? context_used : 1, entry);
  return mini_emit_calli_full(cfg, fsig, args, stub, nullptr, addr, 0);
}

static bool translate_calli(State& s) {
  VexaCompile* cfg = s.cfg;
  // The address is a native int (I8 is native width here), never a float or a reference.
  VexaInst* addr = pop_as(s, kPtr | kI8);
  if (!addr)
    return false;
  VexaMethodSignature* fsig;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE)
    fsig = wrapper_signature(s, (uint32_t)s.n);
  else
    fsig = vexa_metadata_parse_signature_checked(method_image(s), (uint32_t)s.n, cfg->error);
  // A signature naming the method's or its class's type parameters is read
  // with the instantiation's (in shared code, the shared) type arguments.
  VexaGenericContext* context = vexa_method_get_context(s.method);
  if (fsig && context && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE)
    fsig = vexa_inflate_generic_signature(fsig, context, cfg->error);
  if (!fsig) {
    if (is_ok(cfg->error))
      vexa_error_set_error(cfg->error, VEXA_ERROR_BAD_IMAGE, "Signature token 0x%08x not found", (uint32_t)s.n);
    return fail_with_error(s);
  }
  // A native signature over T cannot be marshalled by one body for every T.
  const bool gsharedvt_values = cfg->gsharedvt && has_gsharedvt_values(fsig);
  if (gsharedvt_values && fsig->pinvoke) {
    gsharedvt_failure(cfg, CEE_CALLI, __FILE__, __LINE__);
    s.failed = true;
    return false;
  }
  // Each instantiation marshals a native signature over T its own way (a
  // string as text, a formatted class as its fields): shared code leaves such
  // a call to a compile of the instantiation.
  if (fsig->pinvoke && cfg->gshared && signature_uses_context(fsig)) {
    gshared_failure(cfg, CEE_CALLI, __LINE__);
    s.failed = true;
    return false;
  }
  // A platform-invoke signature in ordinary or dynamic code goes through a
  // native wrapper; the other wrappers (internal-call wrappers among them)
  // call the native function directly.
  const int wrapper = vexa_method_wrapper_type(s.method);
  if (fsig->pinvoke && (wrapper == VEXA_WRAPPER_NONE || wrapper == VEXA_WRAPPER_DYNAMIC_METHOD))
    return calli_through_native_wrapper(s, fsig, addr);
  int n = fsig->param_count + (fsig->hasthis ? 1 : 0);
  if (fsig->call_convention == 3 /* thiscall */ && n == 0) {
    vexa_cfg_set_exception_invalid_program(cfg, "thiscall with 0 arguments");
    s.failed = true;
    return false;
  }
  VexaInst** args = pop_args(s, fsig);
  if (!args)
    return false;
  add_call_cost(s);
  if (gsharedvt_values)
    return finish_emitted_call(s, fsig, emit_gsharedvt_calli(s, fsig, args, addr));
  // A wrapper's platform call that keeps errno: cleared right before the
  // call, saved as the thread's last error right after it.
  const bool save_last_error = s.save_last_error;
  s.save_last_error = false;
  if (save_last_error)
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_marshal_clear_last_error, nullptr);
  bool tailcall = !save_last_error && may_tail_call(s, nullptr, fsig, false, true, true);
  if (tailcall)
    mini_profiler_emit_tail_call(s, nullptr);
  VexaInst* ins = mini_emit_calli_target(cfg, fsig, args, addr, tailcall);
  if (save_last_error && cfg->exception_type == VEXA_EXCEPTION_NONE)
    vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_marshal_set_last_error, nullptr);
  // A helper's constant address becomes a direct call, never a tail call.
  if (ins && ins->opcode == OP_TAILCALL_REG && cfg->exception_type == VEXA_EXCEPTION_NONE) {
    end_with_tail_call(s);
    return true;
  }
  return finish_emitted_call(s, fsig, ins);
}

// A call that carried the `tail.` prefix reports whether it became a tail
// call to the tail-call test hook.
static bool with_tail_call_test(State& s, bool (*translate)(State&)) {
  const bool tail_prefix = (s.prefix_flags & VEXA_INST_TAIL_PREFIX) != 0;
  s.tail_call_made = false;
  if (!translate(s))
    return false;
  if (tail_prefix)
    mini_test_tailcall(s.cfg, s.tail_call_made);
  return true;
}

bool op_call(State& s) { return with_tail_call_test(s, translate_call); }

bool op_calli(State& s) { return with_tail_call_test(s, translate_calli); }

}  // namespace vexa_front
