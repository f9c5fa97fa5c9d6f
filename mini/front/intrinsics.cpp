// Intrinsic method recognition: before a call, a constructor call or a
// static field load is emitted, the front end asks whether the target is a
// core-library member whose effect it can write directly in IR. The method
// query tries the families in a fixed order (the common classes first, each
// matched by pointer before any name is compared); a family that owns the
// class either expands the call or, for the classes whose every rule it
// holds, ends the query so that the call stays a call. What no family takes
// goes through the fall-back chain, whose last step is the back end's own
// recogniser (the Math operations it has instructions for).
#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/types.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-queries.h"
#include "mini/base/optimization-flags.h"
#include "mini/front/intrinsics-internal.h"
#include "mini/front/method-to-ir.h"
#include "mini/front/simd-intrinsics.h"
#include "mini/ir/engine-services.h"

namespace vexa_front {
namespace {

// A class looked up by name in the core library once per process; the class
// pointer is published before the word that says the look-up happened.
struct ClassCache {
  const char* name_space;
  const char* name;
  std::atomic<VexaClass*> klass;
  std::atomic<bool> looked_up;

  VexaClass* get() {
    if (!looked_up.load(std::memory_order_acquire)) {
      klass.store(vexa_class_try_load_from_name(vexa_defaults.corlib, name_space, name), std::memory_order_relaxed);
      looked_up.store(true, std::memory_order_release);
    }
    return klass.load(std::memory_order_relaxed);
  }
};

ClassCache runtime_helpers{"System.Runtime.CompilerServices", "RuntimeHelpers", {}, {}};
ClassCache math{"System", "Math", {}, {}};
ClassCache memory_marshal{"System.Runtime.InteropServices", "MemoryMarshal", {}, {}};

bool in_corlib(VexaClass* k) { return k->image == vexa_defaults.corlib; }

// A nested class is matched by the namespace of the class that encloses it.
const char* match_namespace(VexaClass* k) {
  const char* ns = k->nested_in ? k->nested_in->name_space : k->name_space;
  return ns ? ns : "";
}

bool named(VexaClass* k, const char* ns, const char* name) {
  return !strcmp(match_namespace(k), ns) && !strcmp(k->name, name);
}

VexaInst* int_constant(State& s, int32_t value) {
  VexaInst* c = emit_op(s, OP_ICONST, STACK_I4);
  c->inst_c0 = value;
  return c;
}

// The primitive element types for which the vector throw helpers never throw.
bool is_vector_base_type(VexaType* t) {
  if (vexa_type_is_byref_internal(t))
    return false;
  switch (t->type) {
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2: case VEXA_TYPE_U2:
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8:
    case VEXA_TYPE_R4: case VEXA_TYPE_R8: case VEXA_TYPE_I: case VEXA_TYPE_U:
      return true;
    default:
      return false;
  }
}

bool is_vector_throw_helper(const char* name) {
  return !strcmp(name, "ThrowForUnsupportedNumericsVectorBaseType") ||
         !strcmp(name, "ThrowForUnsupportedIntrinsicsVector64BaseType") ||
         !strcmp(name, "ThrowForUnsupportedIntrinsicsVector128BaseType") ||
         !strcmp(name, "ThrowForUnsupportedIntrinsicsVector256BaseType");
}

// What no family took: the vector queries answered "not accelerated" (this
// JIT has no SIMD recogniser), the vector throw helpers dropped for the
// element types they accept, and last the back end's recogniser.
VexaInst* fall_back(IntrinsicCall& c) {
  VexaClass* k = c.cmethod->klass;
  VexaCompile* cfg = c.s.cfg;
  if (!in_corlib(k))
    return vexa_arch_emit_inst_for_method(cfg, c.cmethod, c.fsig, c.args);
  const char* name = c.cmethod->name;
  if (!strcmp(name, "get_IsHardwareAccelerated") &&
      (named(k, "System.Numerics", "Vector") || !strncmp(match_namespace(k), "System.Runtime.Intrinsics", 25)))
    return int_constant(c.s, 0);
  if (!strcmp(match_namespace(k), "System") && !strcmp(k->name, "ThrowHelper") && is_vector_throw_helper(name)) {
    VexaGenericContext* ctx = vexa_method_get_context(c.cmethod);
    if (ctx && ctx->method_inst && ctx->method_inst->type_argc >= 1 &&
        is_vector_base_type(ctx->method_inst->type_argv[0]))
      return emit_op(c.s, OP_NOP, STACK_INV);
  }
  return vexa_arch_emit_inst_for_method(cfg, c.cmethod, c.fsig, c.args);
}

// Debugger.Break: a user breakpoint where the engine's break policy wants
// one in the method being compiled, nothing otherwise.
VexaInst* emit_debugger_intrinsic(IntrinsicCall& c) {
  if (strcmp(c.cmethod->name, "Break") || c.fsig->param_count != 0)
    return nullptr;
  if (!mini_should_insert_breakpoint(c.s.cfg->method))
    return emit_op(c.s, OP_NOP, STACK_INV);
  VexaCallInst* call = vexa_emit_jit_icall_id(c.s.cfg, VEXA_JIT_ICALL_vexa_debugger_agent_user_break, nullptr);
  c.s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
  return &call->inst;
}

// The families in their order of lookup. A family that owns its class
// outright answers alone (its decline keeps the call); the others pass what
// they decline to the fall-back chain.
VexaInst* recognise(IntrinsicCall& c) {
  VexaClass* k = c.cmethod->klass;
  runtime_helpers.get();
  if (k == vexa_defaults.string_class)
    return emit_string_intrinsic(c);
  if (k == vexa_defaults.object_class)
    return emit_object_intrinsic(c);
  if (k == vexa_defaults.array_class)
    return emit_array_intrinsic(c);
  if (k == runtime_helpers.get())
    return emit_runtime_helpers_intrinsic(c);  // InitializeArray is matched with its `newarr`
  if (k == memory_marshal.get()) {
    if (VexaInst* r = emit_memory_marshal_intrinsic(c))
      return r;
  } else if (k == vexa_defaults.monitor_class) {
    if (VexaInst* r = emit_monitor_intrinsic(c))
      return r;
  } else if (k == vexa_defaults.thread_class) {
    if (VexaInst* r = emit_thread_intrinsic(c))
      return r;
  } else if (in_corlib(k) && !strcmp(match_namespace(k), "System.Threading") &&
             (!strcmp(k->name, "Interlocked") || !strcmp(k->name, "Volatile"))) {
    VexaInst* r = k->name[0] == 'I' ? emit_interlocked_intrinsic(c) : emit_volatile_intrinsic(c);
    if (r || c.stop)
      return r;
  } else if (in_corlib(k) && named(k, "System.Diagnostics", "Debugger")) {
    if (VexaInst* r = emit_debugger_intrinsic(c))
      return r;
  } else if (k == math.get()) {
    if (VexaInst* r = emit_math_folding(c))
      return r;
  }
  if (k == vexa_defaults.systemtype_class) {
    VexaInst* r = emit_type_intrinsic(c);
    if (r || c.stop)
      return r;
  }
  if (in_corlib(k) && named(k, "System.Runtime.InteropServices", "Marshal")) {
    if (VexaInst* r = emit_marshal_intrinsic(c))
      return r;
    return fall_back(c);
  }
  if (k == vexa_defaults.enum_class) {
    if (VexaInst* r = emit_enum_intrinsic(c))
      return r;
  }
  if (!in_corlib(k))
    return fall_back(c);
  if (named(k, "System", "Span`1") || named(k, "System", "ReadOnlySpan`1"))
    return emit_span_intrinsic(c);
  if (named(k, "System.Runtime.CompilerServices", "Unsafe"))
    return emit_unsafe_intrinsic(c);
  if (named(k, "System.Runtime.CompilerServices", "JitHelpers"))
    return emit_jit_helpers_intrinsic(c);
  if (named(k, "System", "Activator")) {
    if (VexaInst* r = emit_activator_intrinsic(c))
      return r;
  }
  if (VexaInst* r = vexa_emit_simd_intrinsics(c))
    return r;
  if (VexaInst* r = vexa_emit_common_intrinsics(c.s.cfg, c.cmethod, c.fsig, c.args))
    return r;
  return fall_back(c);
}

}  // namespace

void emit_explicit_null_check_if_asked(State& s, int reg) {
  if (!s.cfg->explicit_null_checks)
    return;
  VexaInst* cmp = emit_op(s, OP_COMPARE_IMM, STACK_INV, reg);
  cmp->inst_imm = 0;
  emit_op(s, OP_COND_EXC_EQ, STACK_INV)->inst_p1 = (void*)"NullReferenceException";
}

void neutralise(VexaInst* ins) {
  ins->opcode = OP_NOP;
  ins->dreg = ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
}

VexaInst* emit_raw(State& s, int op, int dreg, int sreg1, int sreg2, int stack_type) {
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  ins->sreg2 = sreg2;
  ins->type = (uint8_t)stack_type;
  return append(s, ins);
}

VexaInst* mini_emit_inst_for_method(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args,
                                    bool* typed) {
  *typed = false;
  if (!(s.cfg->opt & VEXA_OPT_INTRINS))
    return nullptr;
  IntrinsicCall c{s, cmethod, fsig, args, false, false};
  VexaInst* r = recognise(c);
  *typed = c.typed;
  return r;
}

VexaInst* mini_emit_inst_for_ctor(State& s, VexaMethod* cmethod, VexaMethodSignature* fsig, VexaInst** args) {
  if (!(s.cfg->opt & VEXA_OPT_INTRINS))
    return nullptr;
  IntrinsicCall c{s, cmethod, fsig, args, false, false};
  if (VexaInst* r = vexa_emit_simd_intrinsics(c))
    return r;
  return vexa_emit_common_intrinsics(s.cfg, cmethod, fsig, args);
}

VexaInst* mini_emit_inst_for_field_load(State& s, VexaClassField* field) {
  VexaClass* k = vexa_field_get_parent(field);
  if (in_corlib(k) && named(k, "System", "BitConverter") && !strcmp(field->name, "IsLittleEndian"))
    return int_constant(s, 1);
  if ((k == vexa_defaults.int_class || k == vexa_defaults.uint_class) && !strcmp(field->name, "Zero")) {
    VexaInst* zero = emit_op(s, OP_I8CONST, STACK_PTR);
    zero->inst_c0 = 0;
    return zero;
  }
  return nullptr;
}

}  // namespace vexa_front
