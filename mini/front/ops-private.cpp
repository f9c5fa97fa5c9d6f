// The runtime-private opcodes (prefix byte 0xF0) of the IL the runtime
// generates for its own wrappers: JIT icall calls by number, raw runtime
// pointers and constants, the wrapper's data, barriers, the dynamic call of
// the dynamic runtime-invoke wrapper. The pre-pass has already refused them
// outside the runtime's wrappers. Their 32-bit operand is a JIT icall id, a
// plain number, or an index into the wrapper's data array, which is checked
// against the array's count.
//
// A native structure's value is copied into a local of its class; when the
// native form is larger than the managed one the local's back-end word keeps
// the native size, which its stack slot and its copies honour. A native
// structure returned by a native-to-managed wrapper is copied, native size,
// into the caller's return buffer or the return variable. The thread
// detach call is an ordinary icall call (the front end emits no profiler
// hooks).
#include <string>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/types/class-internals.h"
#include "metadata/services/icall.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/front-internal.h"
#include "mini/front/memory-access.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"

namespace vexa_front {

namespace {

constexpr int kDelegateMethodPtrOffset = 16;

VexaInst* push_new(State& s, int op, int type, bool* ok) {
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->type = (uint8_t)type;
  ins->dreg = vexa_alloc_dreg(s.cfg, type);
  append(s, ins);
  *ok = push(s, ins);
  return ins;
}

// The wrapper's datum `id`, or null (the IL is then invalid).
void* wrapper_datum(State& s, uint32_t id) {
  void** data = reinterpret_cast<VexaMethodWrapper*>(s.method)->method_data;
  if (!data || id == 0 || id > (uint32_t)(uintptr_t)data[0]) {
    invalid_il(s, "wrapper data index out of range");
    return nullptr;
  }
  return data[id];
}

// A pointer constant, its patch kind kept in the second data word and named in dumps.
bool push_constant(State& s, const void* value, int patch_kind, const void* named) {
  bool ok;
  VexaInst* ins = push_new(s, OP_I8CONST, STACK_PTR, &ok);
  ins->inst_p0 = const_cast<void*>(value);
  ins->inst_c1 = patch_kind;
  vexa_ir_annotate_patch(s.cfg, ins, patch_kind, named);
  return ok;
}

// The runtime constant an `ldptr` opcode loads.
int runtime_constant_kind(int op) {
  switch (op) {
    case CEE_VEXA_LDPTR_INT_REQ_FLAG: return VEXA_PATCH_INFO_INTERRUPTION_REQUEST_FLAG;
    case CEE_VEXA_LDPTR_CARD_TABLE: return VEXA_PATCH_INFO_GC_CARD_TABLE_ADDR;
    case CEE_VEXA_LDPTR_NURSERY_START: return VEXA_PATCH_INFO_GC_NURSERY_START;
    case CEE_VEXA_LDPTR_NURSERY_BITS: return VEXA_PATCH_INFO_GC_NURSERY_BITS;
    default: return VEXA_PATCH_INFO_PROFILER_ALLOCATION_COUNT;
  }
}

// The address of a new local of type `type`.
bool push_local_address(State& s, VexaInst* var) {
  var->flags |= VEXA_INST_ADDRESS_TAKEN;
  bool ok;
  VexaInst* addr = push_new(s, OP_LDADDR, STACK_MP, &ok);
  addr->inst_p0 = var;
  addr->klass = var->klass;
  return ok;
}

VexaType* native_int_type() { return m_class_get_byval_arg(vexa_defaults.int_class); }

// After the thread-attach call the thread runs managed code: the block
// ends there, and the locals are initialised between it and the next one,
// except the local the call wrote its cookie to.
bool attach_ends_block(State& s, uint32_t id, VexaInst** args) {
  if (id != VEXA_JIT_ICALL_vexa_threads_attach_coop)
    return true;
  if (args[1] && args[1]->opcode == OP_LDADDR)
    s.attach_slot = (VexaInst*)args[1]->inst_p0;
  s.attach_block = s.cfg->cbb;
  start(s, new_block(s), true);
  return true;
}

bool op_icall(State& s) {
  uint32_t id = (uint32_t)s.n;
  VexaJitICallInfo* info = id < VEXA_JIT_ICALL_count ? &vexa_jit_icall_info[id] : nullptr;
  if (!info || !info->sig)
    return invalid_il(s, "unknown JIT icall");
  VexaMethodSignature* sig = info->sig;
  int n = sig->param_count;
  if (depth(s) < n)
    return invalid_il(s, "stack underflow");
  auto** args = (VexaInst**)vexa_mempool_alloc0(s.cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(n + 1)));
  for (int i = 0; i < n; i++)
    args[i] = peek(s, n - 1 - i);
  drop(s, n);
  bool has_result = sig->ret->type != VEXA_TYPE_VOID || vexa_type_is_byref_internal(sig->ret);
  if (!has_result) {
    vexa_emit_jit_icall_id(s.cfg, (int)id, args);
    s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
    return attach_ends_block(s, id, args);
  }
  VexaInst probe{};
  mini_type_to_eval_stack_type(s.cfg, sig->ret, &probe);
  return push(s, emit_icall_value(s, (int)id, args, probe.type)) && attach_ends_block(s, id, args);
}

bool op_dyn_call(State& s) {
  VexaCompile* cfg = s.cfg;
  if (!cfg->dyn_call_var) {
    cfg->dyn_call_var = vexa_compile_create_var(cfg, native_int_type(), OP_LOCAL);
    cfg->dyn_call_var->flags |= VEXA_INST_VOLATILE;
  }
  VexaInst* b = pop_as(s, kAny);
  VexaInst* a = b ? pop_as(s, kAny) : nullptr;
  if (!a)
    return false;
  VexaCallInst* call = vexa_call_inst_new(cfg, OP_DYN_CALL);
  call->inst.sreg1 = a->dreg;
  call->inst.sreg2 = b->dreg;
  append(s, &call->inst);
  cfg->flags |= VEXA_CFG_FLAG_ALLOCA | VEXA_CFG_FLAG_CALLS;
  return true;
}

// The value of a native structure at the address on the stack, pushed as a
// value of its class for a platform call, which passes it in its native
// layout.
bool op_ldnativeobj(State& s) {
  VexaCompile* cfg = s.cfg;
  auto* klass = (VexaClass*)wrapper_datum(s, (uint32_t)s.n);
  if (!klass)
    return false;
  vexa_assert_text(m_class_is_valuetype(klass), "m_class_is_valuetype (klass)");
  if (!vexa_class_init_internal(klass) || vexa_class_has_failure(klass))
    return not_supported(s);
  VexaInst* src = pop_as(s, kPtr | kMp);
  if (!src)
    return false;
  int32_t native = vexa_class_native_size(klass, nullptr);
  if (native <= 0)
    return not_supported(s);
  VexaType* type = m_class_get_byval_arg(klass);
  VexaInst* var = vexa_compile_create_var(cfg, type, OP_LOCAL);
  // A native form larger than the managed one: the variable (and every copy
  // of it) is given the native size, kept in its back-end word.
  if (native > vexa_class_value_size(klass, nullptr))
    var->backend = (native + 7) & ~7;
  VexaInst* dest = emit_ldaddr(cfg, var);
  VexaInst* size = vexa_inst_new(cfg, OP_ICONST);
  size->type = STACK_I4;
  size->dreg = vexa_alloc_dreg(cfg, STACK_I4);
  size->inst_c0 = native;
  append(s, size);
  mini_emit_memory_copy_bytes(cfg, dest, src, size, 0);
  s.inline_cost += 10;
  return push(s, emit_move_from_var(s, var, type));
}

// The native structure at the address on the stack becomes the method's
// result: copied in its native layout into the caller's return buffer, or
// into the return variable when the structure comes back in registers (a
// platform-invoke signature lays both out by the native form), then the
// method returns.
bool op_retobj(State& s) {
  VexaCompile* cfg = s.cfg;
  auto* klass = (VexaClass*)wrapper_datum(s, (uint32_t)s.n);
  if (!klass)
    return false;
  vexa_assert_text(cfg->ret != nullptr, "cfg->ret");
  vexa_assert_text(vexa_method_signature(s.method)->pinvoke, "vexa_method_signature_internal (method)->pinvoke");
  if (!s.root)
    return not_supported(s);
  if (!vexa_class_init_internal(klass) || vexa_class_has_failure(klass))
    return not_supported(s);
  int32_t native = vexa_class_native_size(klass, nullptr);
  if (native <= 0)
    return not_supported(s);
  VexaInst* src = pop_as(s, kPtr | kMp);
  if (!src)
    return false;
  if (depth(s))
    return invalid_il(s, "values left on the stack at vexa_retobj");
  VexaInst* dest;
  if (VexaInst* vret = vexa_arch_vret_addr_var(cfg)) {
    dest = vexa_inst_new(cfg, OP_MOVE);
    dest->type = STACK_MP;
    dest->klass = cfg->ret->klass;
    dest->dreg = vexa_alloc_preg(cfg);
    dest->sreg1 = vret->dreg;
    append(s, dest);
  } else {
    vexa_assert_text(cfg->ret_var_is_local, "cfg->ret_var_is_local");
    dest = emit_ldaddr(cfg, cfg->ret);
  }
  VexaInst* size = vexa_inst_new(cfg, OP_ICONST);
  size->type = STACK_I4;
  size->dreg = vexa_alloc_dreg(cfg, STACK_I4);
  size->inst_c0 = native;
  append(s, size);
  mini_emit_memory_copy_bytes(cfg, dest, src, size, 0);
  if (cfg->lmf_var && cfg->cbb->in_count)
    emit_pop_lmf(cfg);
  VexaInst* br = vexa_inst_new(cfg, OP_BR);
  br->inst_target_bb = s.end_bblock;
  append(s, br);
  vexa_link_bblock(cfg, cfg->cbb, s.end_bblock);
  s.block_end_state = 1;
  s.tblock = nullptr;
  return true;
}

}  // namespace

bool op_private(State& s) {
  VexaCompile* cfg = s.cfg;
  bool ok = true;
  switch (s.cil_op) {
    case CEE_VEXA_ICALL:
      s.inline_cost += 10;
      return op_icall(s);
    case CEE_VEXA_OBJADDR: {
      VexaInst* obj = pop_as(s, kObj);
      if (!obj)
        return false;
      push_new(s, OP_MOVE, STACK_MP, &ok)->sreg1 = obj->dreg;
      return ok;
    }
    case CEE_VEXA_LDPTR: {
      void* datum = wrapper_datum(s, (uint32_t)s.n);
      s.inline_cost += 10;
      return datum && push_constant(s, datum, VEXA_PATCH_INFO_NONE, nullptr);
    }
    case CEE_VEXA_VTADDR: {
      VexaInst* v = pop_as(s, kVtype);
      if (!v)
        return false;
      VexaType* type = v->klass ? m_class_get_byval_arg(v->klass) : nullptr;
      if (!type)
        return invalid_il(s, "value of no class");
      // The value's own variable when it has one (a call's result buffer).
      VexaInst* var = v->dreg >= 0 && v->dreg < cfg->vreg_to_var_len ? cfg->vreg_to_var[v->dreg] : nullptr;
      return push_local_address(s, var ? var : vexa_compile_create_var_for_vreg(cfg, type, OP_LOCAL, v->dreg));
    }
    case CEE_VEXA_NEWOBJ: {
      auto* klass = (VexaClass*)wrapper_datum(s, (uint32_t)s.n);
      if (!klass)
        return false;
      VexaInst* k = vexa_inst_new(cfg, OP_I8CONST);
      k->type = STACK_PTR;
      k->dreg = vexa_alloc_dreg(cfg, STACK_PTR);
      k->inst_p0 = klass;
      k->inst_c1 = VEXA_PATCH_INFO_CLASS;
      vexa_ir_annotate_patch(cfg, k, VEXA_PATCH_INFO_CLASS, klass);
      append(s, k);
      VexaInst* obj = emit_icall_value(s, VEXA_JIT_ICALL_ves_icall_object_new, &k, STACK_OBJ);
      obj->klass = klass;
      s.inline_cost += 10;
      return push(s, obj);
    }
    case CEE_VEXA_SAVE_LMF:
    case CEE_VEXA_RESTORE_LMF:
      return true;
    case CEE_VEXA_CLASSCONST: {
      void* klass = wrapper_datum(s, (uint32_t)s.n);
      s.inline_cost += 10;
      return klass && push_constant(s, klass, VEXA_PATCH_INFO_CLASS, klass);
    }
    case CEE_VEXA_METHODCONST: {
      void* method = wrapper_datum(s, (uint32_t)s.n);
      return method && push_constant(s, method, VEXA_PATCH_INFO_METHODCONST, method);
    }
    case CEE_VEXA_NOT_TAKEN:
      cfg->cbb->out_of_line = 1;
      return true;
    case CEE_VEXA_DYN_CALL:
      s.inline_cost += 10;
      return op_dyn_call(s);
    case CEE_VEXA_MEMORY_BARRIER: {
      VexaInst* barrier = vexa_inst_new(cfg, OP_MEMORY_BARRIER);
      barrier->backend = s.n;
      append(s, barrier);
      return true;
    }
    case CEE_VEXA_JIT_ICALL_ADDR: {
      if ((uint32_t)s.n >= VEXA_JIT_ICALL_count)
        return invalid_il(s, "unknown JIT icall");
      s.inline_cost += 10;
      return push_constant(s, (void*)(intptr_t)s.n, VEXA_PATCH_INFO_JIT_ICALL_ADDR, (void*)(intptr_t)s.n);
    }
    case CEE_VEXA_LDPTR_INT_REQ_FLAG:
    case CEE_VEXA_LDPTR_CARD_TABLE:
    case CEE_VEXA_LDPTR_NURSERY_START:
    case CEE_VEXA_LDPTR_NURSERY_BITS:
    case CEE_VEXA_LDPTR_PROFILER_ALLOCATION_COUNT:
      s.inline_cost += 10;
      return push(s, mini_emit_runtime_constant(cfg, runtime_constant_kind(s.cil_op), nullptr));
    case CEE_VEXA_TLS:
      if (s.n < 0 || s.n >= VEXA_TLS_KEY_COUNT)
        return invalid_il(s, "unknown thread-local key");
      s.inline_cost += 10;
      return push(s, vexa_create_tls_get(cfg, (int)s.n));
    case CEE_VEXA_LDDOMAIN:
      return push_constant(s, vexa_get_root_domain(), VEXA_PATCH_INFO_NONE, nullptr);
    case CEE_VEXA_ATOMIC_STORE_I4: {
      VexaInst* value = pop_as(s, kI4);
      VexaInst* addr = value ? pop_as(s, kPtr | kMp) : nullptr;
      if (!addr)
        return false;
      VexaInst* store = vexa_inst_new(cfg, OP_ATOMIC_STORE_I4);
      store->dreg = addr->dreg;
      store->sreg1 = value->dreg;
      store->backend = s.n;
      append(s, store);
      return true;
    }
    case CEE_VEXA_SAVE_LAST_ERROR:
      s.save_last_error = true;
      return true;
    case CEE_VEXA_GET_RGCTX_ARG: {
      if (!cfg->rgctx_var) {
        cfg->rgctx_var = vexa_compile_create_var(cfg, native_int_type(), OP_LOCAL);
        cfg->rgctx_var->flags |= VEXA_INST_VOLATILE;
      }
      push_new(s, OP_MOVE, STACK_PTR, &ok)->sreg1 = cfg->rgctx_var->dreg;
      return ok;
    }
    case CEE_VEXA_LD_DELEGATE_METHOD_PTR: {
      VexaInst* d = pop_as(s, kObj);
      if (!d)
        return false;
      // The method pointer is a native int, whatever width an int32 would have.
      VexaInst* load = push_new(s, OP_LOAD_MEMBASE, STACK_PTR, &ok);
      load->sreg1 = d->dreg;
      load->inst_offset = kDelegateMethodPtrOffset;
      return ok;
    }
    case CEE_VEXA_GET_SP:
      return push_local_address(s, vexa_compile_create_var(cfg, native_int_type(), OP_LOCAL));
    case CEE_VEXA_ICALL_ADDR: {
      // The internal call's native function, looked up now: the wrapper that
      // names it exists only because the call is registered.
      auto* icall = (VexaMethod*)wrapper_datum(s, (uint32_t)s.n);
      if (!icall)
        return false;
      const void* ptr = vexa_lookup_internal_call(icall);
      vexa_assert_text(ptr, "ptr");
      VexaInst* ins = push_new(s, OP_I8CONST, STACK_PTR, &ok);
      ins->inst_p0 = const_cast<void*>(ptr);
      if (cfg->ir_annotations) {
        char* name = vexa_method_full_name(icall, true);
        vexa_ir_annotate(cfg, ins, (std::string("internal call ") + name).c_str());
        vexaeg_g_free(name);
      }
      return ok;
    }
    case CEE_VEXA_PINVOKE_ADDR_CACHE: {
      if (!wrapper_datum(s, (uint32_t)s.n))
        return false;
      if (!cfg->mem_manager)
        return not_supported(s);
      void* slot = vexa_mem_manager_alloc0(cfg->mem_manager, sizeof(void*));
      return push_constant(s, slot, VEXA_PATCH_INFO_NONE, nullptr);
    }
    case CEE_VEXA_REMAP_OVF_EXC: {
      auto* name = (const char*)wrapper_datum(s, (uint32_t)s.n);
      s.ovf_exception_name = name;
      return name != nullptr;
    }
    case CEE_VEXA_CISINST:
    case CEE_VEXA_CCASTCLASS:
      if (cfg->verbosity > 0)
        vexaeg_g_printf("opcode 0x%02x not handled\n", s.cil_op - CEE_VEXA_ICALL);
      return invalid_il(s, "private opcode without an operation");
    case CEE_VEXA_LDNATIVEOBJ:
      return op_ldnativeobj(s);
    case CEE_VEXA_RETOBJ:
      return op_retobj(s);
    default:
      return not_supported(s);
  }
}

}  // namespace vexa_front
