// Delegates built in line. Compilers create a delegate as `ldftn m; newobj
// D::.ctor(object, native int)` (a virtual one as `dup; ldvirtftn m;
// newobj`); when both lie in one block, the front end allocates the
// delegate and fills it itself instead of calling the runtime constructor:
// the target, the method, the engine's record of {D, m, virtual}, the invoke
// code the record holds and, for a non-virtual delegate, the target code the
// record caches. The record's invoke code is the delegate trampoline until a
// first invocation binds the fast code, which later delegates of the same
// site then start with; a virtual delegate starts with the thunk that calls
// through the target's vtable or IMT slot and is marked as virtual.
#include "mini/front/delegate-ctor.h"

#include <atomic>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/managed-wrappers.h"
#include "metadata/objects/delegate-object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/base/debug-options.h"
#include "mini/front/front-internal.h"
#include "mini/front/memory-access.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-tooling.h"
#include "mini/ir/rgctx-records.h"

namespace {

std::atomic<void* (*)(VexaClass*, VexaMethod*, int)> create_info{nullptr};
std::atomic<void* (*)(VexaMethodSignature*, VexaMethod*)> virtual_invoke_impl{nullptr};

constexpr unsigned char kNewobjByte = 0x73;
constexpr unsigned char kDupByte = 0x25;
constexpr int kNewobjSize = 5;
constexpr int kLdvirtftnSize = 2;

using vexa_front::State;

void emit_store(State& s, int op, int base, int32_t offset, int value) {
  VexaInst* store = vexa_inst_new(s.cfg, op);
  store->dreg = base;
  store->inst_offset = offset;
  store->sreg1 = value;
  vexa_front::append(s, store);
}

VexaInst* emit_load(State& s, int base, int32_t offset) {
  VexaInst* load = vexa_front::emit_op(s, OP_LOAD_MEMBASE, STACK_PTR, base);
  load->inst_offset = offset;
  return load;
}

void emit_null_check(State& s, VexaInst* value, const char* exception) {
  vexa_front::emit_op(s, OP_COMPARE_IMM, STACK_INV, value->dreg)->inst_imm = 0;
  vexa_front::emit_op(s, OP_COND_EXC_EQ, STACK_INV)->inst_p1 = (void*)exception;
}

bool is_instance(VexaMethod* m) { return !(m->flags & VEXA_METHOD_ATTR_STATIC); }

// The delegate constructor a `newobj` at `at` names, or null: a constructor
// of a class whose direct parent is MulticastDelegate.
VexaMethod* delegate_ctor_at(State& s, const unsigned char* at) {
  if (s.end - at < kNewobjSize || at[0] != kNewobjByte)
    return nullptr;
  uint32_t token;
  memcpy(&token, at + 1, 4);
  VexaMethod* ctor = vexa_front::method_of_token_quietly(s, token);
  if (!ctor || strcmp(ctor->name, ".ctor") != 0 || !is_instance(ctor))
    return nullptr;
  VexaClass* klass = ctor->klass;
  return klass->parent == vexa_defaults.multicastdelegate_class ? ctor : nullptr;
}

// Stores the target at the delegate's `target`, published after a release
// barrier and recorded for the collector.
void store_target(State& s, VexaInst* obj, VexaInst* target) {
  VexaCompile* cfg = s.cfg;
  if (!mini_debug_options.weak_memory_model)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  emit_store(s, OP_STORE_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, target), target->dreg);
  if (cfg->gen_write_barriers) {
    VexaInst* field = vexa_front::emit_op(s, OP_LADD_IMM, STACK_MP, obj->dreg);
    field->inst_imm = offsetof(VexaDelegate, target);
    mini_emit_write_barrier(cfg, field, target);
  }
}

// Whether the engine gives what a delegate of `klass` over `method` built
// in line starts with: its record and, for a virtual one, the code that
// calls through the target's vtable or IMT slot.
void* engine_record(VexaClass* klass, VexaMethodSignature* invoke_sig, VexaMethod* method, bool virtual_) {
  auto info_of = create_info.load(std::memory_order_acquire);
  if (!info_of)
    return nullptr;
  if (virtual_) {
    auto impl_of = virtual_invoke_impl.load(std::memory_order_acquire);
    if (!impl_of || !impl_of(invoke_sig, method))
      return nullptr;
  }
  return info_of(klass, method, virtual_ ? 1 : 0);
}

// The delegate of class `klass` over `target` and `method`, built in line
// from the engine's record `info`; null after a recorded failure.
VexaInst* handle_delegate_ctor(State& s, VexaClass* klass, VexaInst* target, VexaMethod* method, bool virtual_,
                               void* info) {
  VexaInst* obj = vexa_front::handle_alloc(s, klass);
  if (!obj)
    return nullptr;
  if (!vexa_front::is_null_constant(target)) {
    if (is_instance(method))
      emit_null_check(s, target, "NullReferenceException");
    store_target(s, obj, target);
  }
  // The constant names the record by its key, as its patch does.
  auto* pair = static_cast<VexaDelegateClassMethodPair*>(
      vexa_mempool_alloc0(s.cfg->mempool, sizeof(VexaDelegateClassMethodPair)));
  pair->klass = klass;
  pair->method = method;
  pair->is_virtual = virtual_ ? 1 : 0;
  VexaInst* info_reg = mini_emit_pointer_constant(s.cfg, VEXA_PATCH_INFO_DELEGATE_INFO, pair, info);
  emit_store(s, OP_STORE_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, tramp_info), info_reg->dreg);
  VexaInst* method_reg = emit_get_rgctx_method_constant(s.cfg, method);
  emit_store(s, OP_STORE_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, method), method_reg->dreg);
  VexaInst* invoke_code = emit_load(s, info_reg->dreg, VEXA_DELEGATE_TRAMP_INFO_INVOKE_IMPL_OFFSET);
  emit_store(s, OP_STORE_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, invoke_impl), invoke_code->dreg);
  if (virtual_) {
    VexaInst* one = vexa_front::emit_op(s, OP_ICONST, STACK_I4);
    one->inst_c0 = 1;
    emit_store(s, OP_STOREI1_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, method_is_virtual), one->dreg);
  } else {
    VexaInst* code = emit_load(s, info_reg->dreg, VEXA_DELEGATE_TRAMP_INFO_METHOD_PTR_OFFSET);
    emit_store(s, OP_STORE_MEMBASE_REG, obj->dreg, offsetof(VexaDelegate, method_ptr), code->dreg);
  }
  return obj;
}

}  // namespace

extern "C" void vexa_front_install_delegate_hooks(const VexaFrontDelegateHooks* hooks) {
  create_info.store(hooks ? hooks->create_trampoline_info : nullptr, std::memory_order_release);
  virtual_invoke_impl.store(hooks ? hooks->virtual_invoke_impl : nullptr, std::memory_order_release);
}

namespace vexa_front {

int delegate_ctor_pattern(State& s, VexaMethod* method, bool virtual_form) {
  const unsigned char* newobj = s.next_ip;
  // `dup` right before `ldvirtftn`, all of it in this block: the object and
  // its copy are the two top values.
  const unsigned char* from = s.ip;
  if (virtual_form) {
    from = s.ip - 1;
    if (from < s.code || *from != kDupByte || !is_instruction_start(s, from) || depth(s) < 2)
      return 0;
  }
  if (depth(s) < 1 || !range_in_current_block(s, from, newobj + kNewobjSize))
    return 0;
  VexaMethod* ctor = delegate_ctor_at(s, newobj);
  if (!ctor)
    return 0;
  if (!virtual_form && vexa_method_has_unmanaged_callers_only_attribute(method)) {
    vexa_error_set_not_supported(s.cfg->error, "Cannot create delegate from method with UnmanagedCallersOnlyAttribute");
    fail_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return -1;
  }
  VexaClass* klass = ctor->klass;
  VexaMethod* invoke = vexa_get_delegate_invoke_internal(klass);
  VexaMethodSignature* invoke_sig = invoke ? vexa_method_signature(invoke) : nullptr;
  if (!invoke_sig) {
    fail_with(s, VEXA_EXCEPTION_CLASS_LOAD, klass);
    return -1;
  }
  VexaInst* target = peek(s, 0);
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (target->type != STACK_OBJ || !sig)
    return 0;  // the constructor call reports what is wrong
  bool virtual_ = virtual_form && (method->flags & VEXA_METHOD_ATTR_VIRTUAL);
  void* info = engine_record(klass, invoke_sig, method, virtual_);
  if (!info)
    return 0;
  // An instance method closed over its target needs one: a null one is
  // refused as the runtime constructor refuses it.
  if (!virtual_form && is_instance(method) && invoke_sig->param_count == sig->param_count)
    emit_null_check(s, target, "ArgumentException");
  if (s.cfg->verbosity > 3) {
    char* text = vexa_disasm_code_one(nullptr, s.method, newobj, nullptr);
    vexaeg_g_print("converting (in B%d: stack: %d) %s", s.cfg->cbb->block_number, depth(s), text);
    vexaeg_g_free(text);
  }
  VexaInst* delegate = handle_delegate_ctor(s, klass, target, method, virtual_, info);
  if (!delegate)
    return -1;
  drop(s, virtual_form ? 2 : 1);
  s.next_ip = newobj + kNewobjSize;
  s.inline_cost += 5;
  return push(s, delegate) ? 1 : -1;
}

}  // namespace vexa_front
