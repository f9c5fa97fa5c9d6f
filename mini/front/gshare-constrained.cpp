// `constrained. T callvirt M` where T is a type parameter of partially shared
// code that stands for a generic struct (T_INST).
//
// Wrap<int32> and Wrap<Color> share one body, but each has its own
// implementation of M, and that implementation may be the struct's own
// method (which takes the receiver by address and may change it in place)
// or one a reference class provides (ValueType's, Object's or an interface's
// default method, which takes a box). The context gives the implementation's
// code and its box kind for the instantiation; an abstract method of a
// generic interface is always implemented by the struct itself, so it is
// called by address with no test. Otherwise the code branches on the box
// kind and calls with the address or with a box of the value.
#include "metadata/loader/domain.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"

namespace vexa_front {

namespace {

// The box kind VIRT_METHOD_BOX_TYPE answers for an implementation in a reference class.
constexpr int kBoxReference = 2;

bool is_object_like(VexaClass* klass) {
  return klass == vexa_defaults.object_class || klass == m_class_get_parent(vexa_defaults.enum_class) ||
         klass == vexa_defaults.enum_class;
}

void goto_block(State& s, VexaBasicBlock* target) {
  VexaInst* br = vexa_inst_new(s.cfg, OP_BR);
  br->inst_target_bb = target;
  append(s, br);
  vexa_link_bblock(s.cfg, s.cfg->cbb, target);
}

bool returns_value(VexaMethodSignature* fsig) {
  return fsig->ret && (fsig->ret->byref__ || fsig->ret->type != VEXA_TYPE_VOID);
}

}  // namespace

bool is_shared_inst_constrained_call(State& s, VexaMethod* cmethod) {
  if (!s.constrained_class || !shared_inst_class(s, s.constrained_class))
    return false;
  if (cmethod->flags & VEXA_METHOD_ATTR_STATIC)
    return false;
  // A non-virtual method of Object, ValueType or Enum (GetType) takes a box
  // whatever the instantiation (handle_constrained_call boxes it).
  return (cmethod->flags & VEXA_METHOD_ATTR_VIRTUAL) || !is_object_like(cmethod->klass);
}

VexaInst* emit_shared_inst_constrained_call(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig,
                                            VexaInst** args) {
  VexaCompile* cfg = s.cfg;
  VexaClass* k = s.constrained_class;
  if (args[0]->type != STACK_MP) {
    invalid_il(s, "the receiver of a constrained call is not a managed pointer");
    return nullptr;
  }
  int context_used = mini_class_check_context_used(cfg, k) | mini_method_check_context_used(cfg, cmethod);
  VexaInst* code = mini_emit_get_rgctx_virt_method(cfg, context_used, k, cmethod, VEXA_RGCTX_INFO_VIRT_METHOD_CODE);
  bool by_address_only = vexa_class_is_interface(cmethod->klass) &&
                         vexa_class_try_get_generic_class(cmethod->klass) &&
                         (cmethod->flags & VEXA_METHOD_ATTR_ABSTRACT);
  if (by_address_only)
    return mini_emit_calli(cfg, fsig, args, code, nullptr, nullptr);

  // Both calls leave their result in one variable.
  VexaInst* result = returns_value(fsig) ? vexa_compile_create_var(cfg, fsig->ret, OP_LOCAL) : nullptr;
  VexaBasicBlock* on_box = new_block(s);
  VexaBasicBlock* end = new_block(s);
  VexaInst* kind = mini_emit_get_rgctx_virt_method(cfg, context_used, k, cmethod, VEXA_RGCTX_INFO_VIRT_METHOD_BOX_TYPE);
  branch_on_imm(s, kind->dreg, kBoxReference, OP_LBEQ, on_box);
  VexaInst* call = mini_emit_calli(cfg, fsig, args, code, nullptr, nullptr);
  if (result)
    emit_move_to_var(s, result, call);
  goto_block(s, end);

  start(s, on_box, false);
  int count = fsig->param_count + 1;
  auto** boxed_args = static_cast<VexaInst**>(vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * count)));
  for (int i = 0; i < count; ++i)
    boxed_args[i] = args[i];
  shared_constrained_receiver(s, &boxed_args[0], shared_inst_class(s, k));
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return nullptr;
  call = mini_emit_calli(cfg, fsig, boxed_args, code, nullptr, nullptr);
  if (result)
    emit_move_to_var(s, result, call);
  goto_block(s, end);

  start(s, end, false);
  return result ? emit_move_from_var(s, result, fsig->ret) : call;
}

}  // namespace vexa_front
