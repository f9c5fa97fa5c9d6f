// Field opcodes (`ldfld`, `ldflda`, `stfld`, `ldsfld`, `ldsflda`, `stsfld`)
// and `ldstr`.
//
// An instance field is one load or store at the object plus the field's
// offset (inside an unboxed value the offset less the object header); the
// load or store itself is the null check unless the offset lies beyond the
// first page or null checks are explicit. A static field is addressed
// through a constant pointer into the class's static storage, once the
// class's static constructor is known to have run: it is run at compile time
// when the rules allow (at most eight such runs nested on one thread), and
// otherwise, or when it fails, the code checks at run time. Stores convert
// and check the value like every store, and a reference stored into an
// object gets the write barrier.
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-intern.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/threads/internal-thread.h"
#include "metadata/types/access-checks.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/base/optimization-flags.h"
#include "mini/front/call-emission.h"
#include "mini/front/front-internal.h"
#include "mini/front/generic-context.h"
#include "mini/front/memory-access.h"
#include "mini/front/runtime-state.h"
#include "mini/front/simd-intrinsics.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"
#include "utils/error.h"
#include "utils/type-system-names.h"

namespace vexa_front {

namespace {

// Static constructors run at compile time, nested on one thread, before the
// compile emits the run-time check instead.
constexpr int kMaxNestedCctorRuns = 8;
thread_local int nested_cctor_runs;

struct ClassNode {
  VexaClass* klass;
  ClassNode* next;
};

VexaInst* add(State& s, VexaInst* ins) { return append(s, ins); }

bool failed_with(State& s, int kind) {
  s.cfg->exception_type = kind;
  s.failed = true;
  return false;
}

// Resolves the field token; null with the failure recorded.
VexaClassField* resolve_field(State& s, VexaClass** klass_out) {
  VexaCompile* cfg = s.cfg;
  VexaClassField* field;
  VexaClass* klass = nullptr;
  if (vexa_method_wrapper_type(s.method) != VEXA_WRAPPER_NONE) {
    field = (VexaClassField*)vexa_method_get_wrapper_data(s.method, (uint32_t)s.n);
    klass = field ? vexa_field_parent(field) : nullptr;
  } else {
    field = vexa_field_from_token_checked(m_class_get_image(s.method->klass), (uint32_t)s.n, &klass,
                                          vexa_method_get_context(s.method), cfg->error);
  }
  if (!field) {
    if (!is_ok(cfg->error)) {
      failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    } else {
      cfg->exception_class = klass;
      failed_with(s, VEXA_EXCEPTION_CLASS_LOAD);
    }
    return nullptr;
  }
  if (!cfg->skip_visibility && vexa_method_wrapper_type(s.method) == VEXA_WRAPPER_NONE &&
      !vexa_method_can_access_field(s.method, field)) {
    char* method_name = vexa_method_full_name(s.method, true);
    vexa_error_set_generic_error(cfg->error, "System", "FieldAccessException",
                                 "Field `%s' is inaccessible from method `%s'\n", field->name, method_name);
    vexaeg_g_free(method_name);
    failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
    return nullptr;
  }
  klass = vexa_field_parent(field);
  vexa_class_init_internal(klass);
  vexa_class_setup_fields(klass);
  if (vexa_class_has_failure(klass)) {
    cfg->exception_class = klass;
    failed_with(s, VEXA_EXCEPTION_CLASS_LOAD);
    return nullptr;
  }
  if (!field_context_gate(s, field, klass))
    return nullptr;
  *klass_out = klass;
  return field;
}

VexaType* field_type(VexaClassField* field) { return vexa_field_get_type_internal(field); }
bool is_static_field(VexaClassField* field) { return field_type(field)->attrs & VEXA_FIELD_ATTR_STATIC; }
bool is_reference_type(VexaType* t) {
  return !vexa_type_is_byref_internal(t) && vexa_type_is_reference(mini_get_underlying_type(t));
}

void null_check(VexaCompile* cfg, VexaInst* obj) {
  if (cfg->explicit_null_checks)
    mini_emit_explicit_null_check(cfg, obj->dreg);
  else
    mini_emit_check_this(cfg, obj);
}

// A store of a value whose size varies with the instantiation.
bool is_gsharedvt_value_store(VexaCompile* cfg, VexaType* ftype) {
  return cfg->gsharedvt && mini_is_gsharedvt_variable_type(ftype);
}

VexaInst* address_of_field(State& s, VexaInst* obj, int32_t foffset, VexaClass* klass) {
  VexaInst* a = vexa_inst_new(s.cfg, OP_LADD_IMM);
  a->sreg1 = obj->dreg;
  a->inst_imm = foffset;
  a->type = STACK_MP;
  a->klass = klass;
  a->dreg = vexa_alloc_preg(s.cfg);
  vexa_mark_vreg_as_mp(s.cfg, a->dreg);
  return add(s, a);
}

// In gsharedvt code the fields of a class over a value type of variable size
// move with the instantiation: their offsets come from the instantiation's
// gsharedvt information.
bool is_gsharedvt_class(State& s, VexaClass* klass) {
  return s.cfg->gsharedvt && mini_is_gsharedvt_type(&klass->byval_arg);
}

// base + the field's offset in the instantiation (the information holds the
// offset plus one, zero meaning not filled), as a managed pointer.
VexaInst* gsharedvt_field_address(State& s, VexaInst* base, VexaClassField* field, VexaClass* value_class) {
  VexaCompile* cfg = s.cfg;
  VexaInst* stored = mini_emit_get_gsharedvt_info(cfg, field, VEXA_RGCTX_INFO_FIELD_OFFSET);
  VexaInst* offset = vexa_inst_new(cfg, OP_LADD_IMM);
  offset->sreg1 = stored->dreg;
  offset->inst_imm = -1;
  offset->type = STACK_PTR;
  offset->dreg = vexa_alloc_preg(cfg);
  add(s, offset);
  VexaInst* a = vexa_inst_new(cfg, OP_LADD);
  a->sreg1 = base->dreg;
  a->sreg2 = offset->dreg;
  a->type = base->type == STACK_PTR ? STACK_PTR : STACK_MP;
  a->klass = value_class;
  a->dreg = vexa_alloc_preg(cfg);
  if (a->type == STACK_MP)
    vexa_mark_vreg_as_mp(cfg, a->dreg);
  return add(s, a);
}

// The object operand: references, managed pointers, native ints, and for
// `ldfld` a value of the field's declaring class (or the address of a
// struct variable loaded in its place).
VexaInst* pop_object(State& s, VexaClass* klass, bool value_ok) {
  VexaInst* obj = pop_as(s, kObj | kMp | kPtr | (value_ok ? kVtype : 0u));
  if (obj && (obj->type == STACK_VTYPE || obj == s.struct_address) && obj->klass != klass) {
    invalid_il(s, "a value of another class as the field's object");
    return nullptr;
  }
  return obj;
}

bool class_init_emitted(State& s, VexaClass* klass) {
  for (auto* n = (ClassNode*)s.class_inits; n; n = n->next)
    if (n->klass == klass)
      return true;
  auto* node = (ClassNode*)vexa_mempool_alloc0(s.cfg->mempool, sizeof(ClassNode));
  node->klass = klass;
  node->next = (ClassNode*)s.class_inits;
  s.class_inits = node;
  return false;
}

bool emit_class_init_once(State& s, VexaClass* klass) {
  if (!class_init_emitted(s, klass))
    emit_class_init(s.cfg, klass, 1);
  return s.cfg->exception_type == VEXA_EXCEPTION_NONE || (s.failed = true, false);
}

// Makes sure the class's static constructor has run before its static
// storage is used: now, at compile time, or by a run-time check.
bool ensure_class_initialised(State& s, VexaClass* klass, VexaVTable* vtable, VexaClassField* field) {
  VexaCompile* cfg = s.cfg;
  if (vtable->initialized)
    return true;
  bool before_field_init = (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_BEFORE_FIELD_INIT) != 0;
  bool is_static_method = (s.method->flags & VEXA_METHOD_ATTR_STATIC) != 0;
  bool needed = (!before_field_init || s.method != cfg->method) && vexa_class_needs_cctor_run(klass, s.method) &&
                (is_static_method || klass != s.method->klass);
  if (needed) {
    if (cfg->verbosity > 2)
      vexaeg_g_printf("class %s.%s needs init call for %s\n", m_class_get_name_space(klass), m_class_get_name(klass),
                      field->name);
    return emit_class_init_once(s, klass);
  }
  if (!cfg->run_cctors)
    return true;
  // Constructors run at compile time compile and run code of their own: past
  // a few nested runs, or when one fails, the code checks at run time and
  // raises the failure where the access executes.
  if (nested_cctor_runs >= kMaxNestedCctorRuns)
    return emit_class_init_once(s, klass);
  VexaError error;
  error_init(&error);
  nested_cctor_runs++;
  bool ok = vexa_runtime_class_init_full(vtable, &error);
  nested_cctor_runs--;
  vexa_error_cleanup(&error);
  return ok || emit_class_init_once(s, klass);
}

// An initialised read-only static of a primitive type as a constant, or null.
VexaInst* fold_readonly_static(State& s, VexaClassField* field, VexaVTable* vtable, void* addr) {
  VexaType* t = field_type(field);
  if (!(t->attrs & VEXA_FIELD_ATTR_INIT_ONLY) || !vtable->initialized || vexa_type_is_byref_internal(t))
    return nullptr;
  t = underlying(t);
  int64_t v;
  int op = OP_ICONST, st = STACK_I4;
  switch (t->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_U1: v = *(uint8_t*)addr; break;
    case VEXA_TYPE_I1: v = *(int8_t*)addr; break;
    case VEXA_TYPE_CHAR: case VEXA_TYPE_U2: v = *(uint16_t*)addr; break;
    case VEXA_TYPE_I2: v = *(int16_t*)addr; break;
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: v = *(int32_t*)addr; break;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: v = *(int64_t*)addr; op = OP_I8CONST; st = STACK_I8; break;
    case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_PTR: case VEXA_TYPE_FNPTR:
      v = *(intptr_t*)addr; op = OP_I8CONST; st = STACK_PTR; break;
    default: return nullptr;  // floats, value types; references move with the collector
  }
  VexaInst* ins = vexa_inst_new(s.cfg, op);
  ins->inst_c0 = v;
  ins->type = (uint8_t)st;
  ins->dreg = vexa_alloc_dreg(s.cfg, st);
  return add(s, ins);
}

// The address of a thread-static field of the current thread: its block in
// the thread's static-data array, plus the offset inside the block. An
// offset with bit 31 set is found by the runtime's helper instead.
VexaInst* thread_static_address(State& s, uint32_t offset) {
  VexaCompile* cfg = s.cfg;
  if (offset & 0x80000000u) {
    VexaInst* args[1] = {vexa_inst_new(cfg, OP_ICONST)};
    args[0]->inst_c0 = (int32_t)offset;
    args[0]->type = STACK_I4;
    args[0]->dreg = vexa_alloc_ireg(cfg);
    add(s, args[0]);
    return &vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_get_special_static_data, args)->inst;
  }
  VexaInst* thread = vexa_create_tls_get(cfg, VEXA_TLS_KEY_THREAD);
  auto load = [&](int base, int32_t disp) {
    VexaInst* ins = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
    ins->sreg1 = base;
    ins->inst_offset = disp;
    ins->type = STACK_PTR;
    ins->dreg = vexa_alloc_preg(cfg);
    return add(s, ins);
  };
  VexaInst* slots = load(thread->dreg, (int32_t)offsetof(VexaInternalThread, static_slots));
  VexaInst* block = load(slots->dreg, (int32_t)(sizeof(void*) * (offset & 0x3f)));
  VexaInst* addr = vexa_inst_new(cfg, OP_ADD_IMM);
  addr->sreg1 = block->dreg;
  addr->inst_imm = (offset >> 6) & 0x1ffffff;
  addr->type = STACK_PTR;
  addr->dreg = vexa_alloc_preg(cfg);
  return add(s, addr);
}

// The address of a static field of a class that depends on the
// instantiation of shared code: the class's static storage from the context,
// after the class initialisation check when the class has a static
// constructor.
VexaInst* shared_static_address(State& s, int context_used, VexaClassField* field, VexaClass* klass) {
  VexaCompile* cfg = s.cfg;
  if (vexa_class_test_flag2(klass, VEXA_CLASS_HAS_CCTOR)) {
    VexaInst* vtable = mini_emit_get_rgctx_klass(cfg, context_used, klass, VEXA_RGCTX_INFO_VTABLE);
    VexaInst* init = vexa_inst_new(cfg, OP_GENERIC_CLASS_INIT);
    init->sreg1 = vtable->dreg;
    add(s, init);
  }
  VexaInst* data = mini_emit_get_rgctx_klass(cfg, context_used, klass, VEXA_RGCTX_INFO_STATIC_DATA);
  if (is_gsharedvt_class(s, klass))
    return gsharedvt_field_address(s, data, field, nullptr);
  VexaInst* addr = vexa_inst_new(cfg, OP_ADD_IMM);
  addr->sreg1 = data->dreg;
  addr->inst_imm = field->offset;
  addr->type = STACK_PTR;
  addr->dreg = vexa_alloc_preg(cfg);
  return add(s, addr);
}

bool static_field(State& s, int op, VexaClassField* field, VexaClass* klass) {
  VexaCompile* cfg = s.cfg;
  VexaType* ftype = field_type(field);
  if (ftype->attrs & VEXA_FIELD_ATTR_LITERAL) {
    vexa_error_set_error(cfg->error, VEXA_ERROR_MISSING_FIELD, "Using static instructions with literal field");
    return failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  }
  int context_used = mini_class_check_context_used(cfg, klass);
  if (context_used && vexa_class_field_is_special_static(field))
    return context_gate(s, context_used, false);
  VexaVTable* vtable = nullptr;
  if (!context_used && !(vtable = vexa_class_vtable_checked(klass, cfg->error)))
    return failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  VexaInst* value = nullptr;
  if (op == CEE_STSFLD) {
    value = pop_as(s, kAny);
    if (!value || !(value = check_store(s, ftype, value)))
      return false;
  }
  VexaInst* addr;
  void* static_addr = nullptr;
  if (context_used) {
    addr = shared_static_address(s, context_used, field, klass);
  } else if (vexa_class_field_is_special_static(field)) {
    addr = thread_static_address(s, vexa_special_static_field_get_offset(field));
  } else {
    if (!ensure_class_initialised(s, klass, vtable, field))
      return false;
    static_addr = vexa_static_field_get_addr(vtable, field);
    if (!static_addr) {
      cfg->exception_class = klass;
      return failed_with(s, VEXA_EXCEPTION_CLASS_LOAD);
    }
    if (op == CEE_LDSFLD)
      if (VexaInst* folded = fold_readonly_static(s, field, vtable, static_addr))
        return push(s, folded);
    addr = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_SFLDA, field, static_addr);
  }
  switch (op) {
    case CEE_LDSFLDA:
      addr->klass = vexa_class_from_vexa_type_internal(ftype);
      return push(s, addr);
    case CEE_STSFLD: {
      if ((s.prefixes & kPrefixVolatile) || (!mini_weak_memory_model() && is_reference_type(ftype)))
        mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
      VexaInst* store = vexa_inst_new(cfg, vexa_type_to_store_membase(cfg, ftype));
      store->dreg = addr->dreg;
      store->sreg1 = value->dreg;
      mini_type_to_eval_stack_type(cfg, ftype, store);
      store->flags |= (uint8_t)memory_flags(s);
      add(s, store);
      return true;
    }
    default: {
      VexaInst* load = vexa_inst_new(cfg, vexa_type_to_load_membase(cfg, ftype));
      load->sreg1 = addr->dreg;
      mini_type_to_eval_stack_type(cfg, ftype, load);
      load->dreg = vexa_alloc_dreg(cfg, load->type);
      load->flags |= (uint8_t)memory_flags(s);
      add(s, load);
      if (s.prefixes & kPrefixVolatile)
        mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_ACQ);
      return push(s, load);
    }
  }
}

}  // namespace

VexaInst* value_variable(State& s, VexaInst* value, VexaClass* klass) {
  VexaCompile* cfg = s.cfg;
  if (value->dreg < cfg->vreg_to_var_len && cfg->vreg_to_var[value->dreg])
    return cfg->vreg_to_var[value->dreg];
  return vexa_compile_create_var_for_vreg(cfg, m_class_get_byval_arg(klass), OP_LOCAL, value->dreg);
}

bool op_static_field(State& s) {
  VexaClass* klass;
  VexaClassField* field = resolve_field(s, &klass);
  if (!field)
    return false;
  if (!is_static_field(field))
    return invalid_il(s, "a static field opcode on an instance field");
  if (s.cil_op == CEE_LDSFLD)
    if (VexaInst* constant = mini_emit_inst_for_field_load(s, field))
      return push(s, constant);
  return static_field(s, s.cil_op, field, klass);
}

bool op_ldfld(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaClass* klass;
  VexaClassField* field = resolve_field(s, &klass);
  if (!field)
    return false;
  bool address = s.cil_op == CEE_LDFLDA;
  VexaInst* obj = pop_object(s, klass, !address);
  if (!obj)
    return false;
  if (is_static_field(field))
    return static_field(s, address ? CEE_LDSFLDA : CEE_LDSFLD, field, klass);
  bool gsharedvt = is_gsharedvt_class(s, klass);
  if (!field->offset && !gsharedvt)
    return invalid_il(s, "an instance field without an offset");
  int32_t foffset = m_class_is_valuetype(klass) ? field->offset - VEXA_OBJECT_HEADER_SIZE : field->offset;
  VexaType* ftype = field_type(field);
  VexaClass* fclass = vexa_class_from_vexa_type_internal(ftype);
  if (address) {
    if (obj->type == STACK_OBJ || obj->type == STACK_PTR)
      null_check(cfg, obj);
    return push(s, gsharedvt ? gsharedvt_field_address(s, obj, field, fclass)
                             : address_of_field(s, obj, foffset, fclass));
  }
  if (obj->type == STACK_VTYPE)
    obj = emit_ldaddr(cfg, value_variable(s, obj, klass));
  bool frame_value = obj->opcode == OP_LDADDR;
  if (frame_value && m_class_is_simd_type(klass) && (cfg->opt & VEXA_OPT_SIMD)) {
    if (VexaInst* lane = vexa_emit_simd_field_load(cfg, field, obj))
      return push(s, lane);
  }
  if (gsharedvt) {
    // The offset is not known here: the object is checked before it is moved.
    if (!frame_value)
      mini_emit_explicit_null_check(cfg, obj->dreg);
    obj = gsharedvt_field_address(s, obj, field, fclass);
    foffset = 0;
  } else if (cfg->explicit_null_checks || foffset > vexa_target_pagesize()) {
    mini_emit_explicit_null_check(cfg, obj->dreg);
  }
  VexaInst* load = mini_emit_memory_load(cfg, ftype, obj, foffset, (int)memory_flags(s));
  if (!frame_value)
    load->flags |= VEXA_INST_FAULTING_LOAD;
  if (!push(s, load))
    return false;
  if (s.prefixes & kPrefixVolatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_ACQ);
  return true;
}

bool op_stfld(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaClass* klass;
  VexaClassField* field = resolve_field(s, &klass);
  if (!field)
    return false;
  VexaType* ftype = field_type(field);
  VexaInst* value = pop_as(s, kAny);
  if (!value)
    return false;
  VexaInst* obj = pop_object(s, klass, false);
  if (!obj)
    return false;
  if (is_static_field(field)) {
    s.sp++;  // the value goes back for the static store
    s.sp[-1] = value;
    return static_field(s, CEE_STSFLD, field, klass);
  }
  bool gsharedvt = is_gsharedvt_class(s, klass);
  if (!field->offset && !gsharedvt)
    return invalid_il(s, "an instance field without an offset");
  value = check_store(s, ftype, value);
  if (!value)
    return false;
  int32_t foffset = m_class_is_valuetype(klass) ? field->offset - VEXA_OBJECT_HEADER_SIZE : field->offset;
  if (gsharedvt || cfg->explicit_null_checks || foffset > vexa_target_pagesize())
    mini_emit_explicit_null_check(cfg, obj->dreg);
  if (s.prefixes & kPrefixVolatile)
    mini_emit_memory_barrier(cfg, VEXA_MEMORY_BARRIER_REL);
  bool null_value = value->opcode == OP_I8CONST && value->inst_c0 == 0;
  VexaClass* fclass = vexa_class_from_vexa_type_internal(ftype);
  uint32_t flags = memory_flags(s);
  if (gsharedvt) {
    // The field's address in the instantiation (null-checked above); a value
    // of variable size is copied there with the barriers its class needs.
    obj = gsharedvt_field_address(s, obj, field, fclass);
    foffset = 0;
    if (is_gsharedvt_value_store(cfg, ftype)) {
      emit_gsharedvt_heap_store(s, fclass, obj, value);
      return true;
    }
  }
  if (cfg->gen_write_barriers && is_reference_type(ftype) && !null_value) {
    mini_emit_storing_write_barrier(cfg, address_of_field(s, obj, foffset, fclass), value);
    return true;
  }
  if (vexa_type_is_struct(ftype) && !gsharedvt) {
    flags |= VEXA_INST_KNOWN_NON_NULL;
    null_check(cfg, obj);
  }
  VexaInst* store = vexa_inst_new(cfg, vexa_type_to_store_membase(cfg, ftype));
  store->dreg = obj->dreg;
  store->sreg1 = value->dreg;
  store->inst_offset = foffset;
  mini_type_to_eval_stack_type(cfg, ftype, store);
  store->flags |= (uint8_t)((obj->opcode != OP_LDADDR && !gsharedvt ? VEXA_INST_FAULTING_LOAD : 0) | flags);
  add(s, store);
  return true;
}

bool op_ldstr(State& s) {
  VexaCompile* cfg = s.cfg;
  int wrapper = vexa_method_wrapper_type(s.method);
  if (wrapper == VEXA_WRAPPER_DYNAMIC_METHOD) {
    void* str = vexa_method_get_wrapper_data(s.method, (uint32_t)s.n);
    VexaInst* ins = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_LDSTR, str, str);
    ins->type = STACK_OBJ;
    return push(s, ins);
  }
  if (wrapper != VEXA_WRAPPER_NONE) {
    auto* text = (const char*)vexa_method_get_wrapper_data(s.method, (uint32_t)s.n);
    VexaInst* args[1] = {mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_LDSTR_LIT, text, text)};
    return push(s, &vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_string_new_wrapper_internal, args)->inst);
  }
  VexaImage* image = m_class_get_image(s.method->klass);
  uint32_t index = (uint32_t)s.n & 0xffffff;
  if (cfg->cbb->out_of_line) {
    // Cold code looks the string up when it runs.
    VexaInst* idx = vexa_inst_new(cfg, OP_ICONST);
    idx->inst_c0 = (int32_t)index;
    idx->type = STACK_I4;
    idx->dreg = vexa_alloc_ireg(cfg);
    if (image == vexa_defaults.corlib) {
      add(s, idx);
      VexaInst* args[1] = {idx};
      return push(s, &vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_helper_ldstr_vandilet, args)->inst);
    }
    VexaInst* img = mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_IMAGE, image, image);
    add(s, idx);
    VexaInst* args[2] = {img, idx};
    return push(s, &vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_helper_ldstr, args)->inst);
  }
  VexaString* str = vexa_ldstr_checked(image, index, cfg->error);
  if (!is_ok(cfg->error))
    return failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  if (!str) {
    vexa_error_set_out_of_memory(cfg->error, "%s", "");
    return failed_with(s, VEXA_EXCEPTION_ERROR_RECORD);
  }
  VexaInst* ins = vexa_inst_new(cfg, OP_I8CONST);
  ins->inst_p0 = str;
  ins->type = STACK_OBJ;
  ins->klass = vexa_defaults.string_class;
  ins->dreg = vexa_alloc_ireg_ref(cfg);
  add(s, ins);
  if (cfg->ir_annotations) {
    char note[32];
    snprintf(note, sizeof note, "LDSTR 0x%06x", index);
    vexa_ir_annotate(cfg, ins, note);
  }
  return push(s, ins);
}

}  // namespace vexa_front
