// Generic-sharing context access: the one place where the front end asks for
// a value that depends on the instantiation of the shared code it translates
// (a class, a vtable, a method's code, a cast cache ...).
//
// The scheme is eager. Every distinct (kind, subject) a shared method asks
// for gets a fixed index in the unit's table (`rgctx_template`); the request
// becomes a load from that slot of the method rgctx the caller passed in the
// hidden rgctx register (inline slots 0-5, then the overflow array). At entry
// the method calls mini_init_method_rgctx once per method rgctx, which fills
// every slot of the table. In unshared code the same operations produce
// constants.
//
// A shared compile abandons sharing (and the driver compiles the
// instantiation itself) at any opcode that would need an instantiation-
// dependent value the translators do not yet fetch from the context: the
// context gates below allow only the opcodes that do.
#include "mini/front/generic-context.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "mini/front/runtime-state.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-tooling.h"
#include "mini/ir/ir.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/assert-text.h"
#include "utils/type-system-names.h"

namespace {

constexpr int kInitialCapacity = 16;

VexaType* native_int() { return &vexa_defaults.int_class->byval_arg; }

VexaInst* add(VexaCompile* cfg, VexaInst* ins) {
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

VexaInst* load_membase(VexaCompile* cfg, int base, int32_t offset) {
  VexaInst* ins = vexa_inst_new(cfg, OP_LOAD_MEMBASE);
  ins->type = STACK_PTR;
  ins->dreg = vexa_alloc_preg(cfg);
  ins->inst_basereg = base;
  ins->inst_offset = offset;
  return add(cfg, ins);
}

VexaMethodRgctxInfo* new_table(VexaCompile* cfg) {
  auto* info = static_cast<VexaMethodRgctxInfo*>(
      vexa_mem_manager_alloc0(cfg->mem_manager, sizeof(VexaMethodRgctxInfo)));
  info->method = cfg->method;
  info->count_entries = kInitialCapacity;
  info->entries = static_cast<VexaRgctxTemplateEntry*>(
      vexa_mempool_alloc0(cfg->mempool, (uint32_t)(kInitialCapacity * sizeof(VexaRgctxTemplateEntry))));
  return info;
}

VexaInst* ensure_rgctx_var(VexaCompile* cfg) {
  if (!cfg->rgctx_var) {
    cfg->rgctx_var = vexa_compile_create_var(cfg, native_int(), OP_LOCAL);
    cfg->rgctx_var->flags |= VEXA_INST_VOLATILE;
  }
  return cfg->rgctx_var;
}

// The subject's template datum: a class's own type, the data of the others.
void* template_datum(VexaJumpInfo* subject) {
  switch (subject->type) {
    case VEXA_PATCH_INFO_CLASS:
      return &static_cast<VexaClass*>(const_cast<void*>(subject->data.target))->byval_arg;
    case VEXA_PATCH_INFO_METHODCONST:
    case VEXA_PATCH_INFO_FIELD:
    case VEXA_PATCH_INFO_DELEGATE_INFO:
    case VEXA_PATCH_INFO_SIGNATURE:
    case VEXA_PATCH_INFO_GSHAREDVT_CALL:
    case VEXA_PATCH_INFO_GSHAREDVT_METHOD:
    case VEXA_PATCH_INFO_VIRT_METHOD:
      vexa_assert_text(subject->data.target, "data");
      return const_cast<void*>(subject->data.target);
    default:
      vexaeg_g_error("%s", "should not be reached");
  }
}

VexaRgctxEntry* new_entry(VexaCompile* cfg, int patch_type, const void* data, int kind) {
  auto* subject = static_cast<VexaJumpInfo*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaJumpInfo)));
  subject->type = patch_type;
  subject->data.target = data;
  auto* entry = static_cast<VexaRgctxEntry*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaRgctxEntry)));
  entry->owner = cfg->method;
  entry->in_method_rgctx = 1;
  entry->subject = subject;
  entry->kind = kind;
  return entry;
}

// A kind a context entry cannot have (outside the table of kinds, or one no
// shared code asks for) fails the compile with a message: the method then
// raises the error when it is called instead of stopping the process.
bool defined_entry_kind(int kind) {
  return kind >= 0 && kind < VEXA_RGCTX_INFO_COUNT && kind != VEXA_RGCTX_INFO_REMOTING_INVOKE_WITH_CHECK;
}

VexaInst* entry_kind_failure(VexaCompile* cfg, int kind, const char* subject) {
  if (cfg->exception_type == VEXA_EXCEPTION_NONE) {
    char* name = vexa_method_full_name(cfg->current_method ? cfg->current_method : cfg->method, true);
    vexa_error_set_execution_engine(cfg->error, "The generic context of %s has no %s entry of kind %d", name, subject,
                                    kind);
    vexaeg_g_free(name);
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
  }
  VexaInst* zero = vexa_inst_new(cfg, OP_I8CONST);
  zero->type = STACK_PTR;
  zero->dreg = vexa_alloc_preg(cfg);
  zero->inst_c0 = 0;
  return add(cfg, zero);
}

const char* method_name_part(VexaMethod* m, int part) {
  switch (part) {
    case 0: return m->klass->name_space;
    case 1: return m->klass->name;
    default: return m->name;
  }
}

// The index of (kind, datum) in a table of entries, appended when new; a
// local's offset (kind 24) is never shared between two locals.
int table_slot(VexaCompile* cfg, VexaMethodRgctxInfo* info, int kind, void* datum) {
  vexa_assert_text(info, "info");
  for (int i = 0; i < info->num_entries; ++i)
    if (kind != VEXA_RGCTX_INFO_LOCAL_OFFSET && info->entries[i].info_type == kind && info->entries[i].data == datum)
      return i;
  if (info->num_entries == info->count_entries) {
    int capacity = info->count_entries ? info->count_entries * 2 : kInitialCapacity;
    auto* grown = static_cast<VexaRgctxTemplateEntry*>(
        vexa_mempool_alloc0(cfg->mempool, (uint32_t)(capacity * sizeof(VexaRgctxTemplateEntry))));
    if (info->num_entries)
      memcpy(grown, info->entries, info->num_entries * sizeof(VexaRgctxTemplateEntry));
    info->entries = grown;
    info->count_entries = capacity;
  }
  info->entries[info->num_entries].info_type = kind;
  info->entries[info->num_entries].data = datum;
  return info->num_entries++;
}

// The method rgctx part of a shared method's entry: the unit's table, the
// rgctx variable and the call that fills the method rgctx on first entry.
void emit_method_rgctx_setup(VexaCompile* cfg) {
  cfg->rgctx_template = new_table(cfg);
  VexaInst* var = ensure_rgctx_var(cfg);
  VexaInst* table = vexa_inst_new(cfg, OP_I8CONST);
  table->type = STACK_PTR;
  table->dreg = vexa_alloc_preg(cfg);
  table->inst_p0 = cfg->rgctx_template;
  add(cfg, table);
  vexa_ir_annotate_patch(cfg, table, VEXA_PATCH_INFO_GSHARED_METHOD_INFO, cfg->rgctx_template);
  cfg->rgctx_template_const = table;
  VexaInst* mrgctx = vexa_inst_new(cfg, OP_MOVE);
  mrgctx->type = STACK_PTR;
  mrgctx->dreg = vexa_alloc_preg(cfg);
  mrgctx->sreg1 = var->dreg;
  add(cfg, mrgctx);
  VexaInst* args[2] = {mrgctx, table};
  cfg->init_method_rgctx_ins = &vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_mini_init_method_rgctx, args)->inst;
}

// The gsharedvt part of the entry: the unit's gsharedvt table, the runtime
// information of the instantiation (read from the method rgctx) and the area
// for locals whose size varies with it.
void emit_gsharedvt_setup(VexaCompile* cfg) {
  // The record outlives the compile (the method rgctx entry names it); its
  // entries move out of the compile's pool once the locals are laid out.
  VexaGsharedvtInfo* info = new_table(cfg);
  cfg->gsharedvt_template = info;
  // Both variables are read by code the back end adds after liveness (the
  // addresses of gsharedvt locals): they keep frame slots of their own.
  cfg->gsharedvt_runtime_info_var = vexa_compile_create_var(cfg, native_int(), OP_LOCAL);
  cfg->gsharedvt_runtime_info_var->flags |= VEXA_INST_VOLATILE;
  int context_used = mini_method_check_context_used(cfg, cfg->method);
  VexaInst* runtime_info = emit_rgctx_fetch(
      cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_GSHAREDVT_METHOD, info, VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO));
  VexaInst* move = vexa_inst_new(cfg, OP_MOVE);
  move->type = STACK_PTR;
  move->dreg = cfg->gsharedvt_runtime_info_var->dreg;
  move->sreg1 = runtime_info->dreg;
  add(cfg, move);

  cfg->gsharedvt_area_var = vexa_compile_create_var(cfg, native_int(), OP_LOCAL);
  cfg->gsharedvt_area_var->flags |= VEXA_INST_VOLATILE;
  VexaInst* size = vexa_inst_new(cfg, OP_LOADI4_MEMBASE);
  size->type = STACK_I4;
  size->dreg = vexa_alloc_preg(cfg);
  size->inst_basereg = cfg->gsharedvt_runtime_info_var->dreg;
  size->inst_offset = (int32_t)offsetof(VexaGsharedvtRuntimeInfo, locals_size);
  add(cfg, size);
  VexaInst* area = vexa_inst_new(cfg, OP_LOCALLOC);
  area->type = STACK_PTR;
  area->dreg = cfg->gsharedvt_area_var->dreg;
  area->sreg1 = size->dreg;
  add(cfg, area);
  cfg->gsharedvt_area_alloc = area;
  cfg->flags |= VEXA_CFG_FLAG_ALLOCA;
}

}  // namespace

extern "C" {

int mini_rgctx_table_slot(VexaCompile* cfg, int kind, void* datum) {
  return table_slot(cfg, static_cast<VexaMethodRgctxInfo*>(cfg->rgctx_template), kind, datum);
}

int get_gsharedvt_info_slot(VexaCompile* cfg, void* datum, int kind) {
  return table_slot(cfg, static_cast<VexaGsharedvtInfo*>(cfg->gsharedvt_template), kind, datum);
}

void mini_emit_rgctx_setup(VexaCompile* cfg) {
  if (cfg->gshared && cfg->rgctx_access == VEXA_RGCTX_ACCESS_MRGCTX)
    emit_method_rgctx_setup(cfg);
  if (cfg->gsharedvt)
    emit_gsharedvt_setup(cfg);
}

VexaInst* mini_emit_get_gsharedvt_info(VexaCompile* cfg, void* datum, int kind) {
  vexa_assert_text(cfg->gsharedvt_runtime_info_var, "cfg->gsharedvt_runtime_info_var");
  int slot = get_gsharedvt_info_slot(cfg, datum, kind);
  return load_membase(cfg, cfg->gsharedvt_runtime_info_var->dreg,
                      (int32_t)(offsetof(VexaGsharedvtRuntimeInfo, entries) + slot * sizeof(void*)));
}

VexaInst* mini_emit_get_gsharedvt_info_klass(VexaCompile* cfg, VexaClass* klass, int kind) {
  return mini_emit_get_gsharedvt_info(cfg, &klass->byval_arg, kind);
}

void vexa_allocate_gsharedvt_vars(VexaCompile* cfg) {
  int32_t vregs = cfg->vreg_counter > 0 ? cfg->vreg_counter : 1;
  cfg->gsharedvt_vreg_slot = static_cast<int32_t*>(vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(int32_t) * vregs)));
  for (int32_t i = 0; i < cfg->var_count; ++i) {
    VexaInst* ins = cfg->var_table[i];
    if (!ins || !ins->inst_vtype || !mini_is_gsharedvt_variable_type(ins->inst_vtype))
      continue;
    bool in_range = ins->dreg >= 0 && ins->dreg < vregs;
    if (i < cfg->first_local_index) {
      // An argument arrives by address: its frame slot holds the address.
      if (in_range)
        cfg->gsharedvt_vreg_slot[ins->dreg] = -1;
      ins->opcode = OP_GSHAREDVT_ARG_REGOFFSET;
    } else {
      // The entry outlives the compile: a local's own type may belong to the
      // method header, freed with the unit, so the entry names its class's type.
      VexaType* type = m_class_get_byval_arg(vexa_class_from_vexa_type_internal(ins->inst_vtype));
      int slot = get_gsharedvt_info_slot(cfg, type, VEXA_RGCTX_INFO_LOCAL_OFFSET);
      if (in_range)
        cfg->gsharedvt_vreg_slot[ins->dreg] = slot + 1;
      ins->opcode = OP_GSHAREDVT_LOCAL;
      ins->inst_c0 = slot;
    }
  }
}

VexaInst* emit_get_rgctx(VexaCompile* cfg, int context_used) {
  vexa_assert_text(cfg->gshared, "cfg->gshared");
  vexa_assert_text(cfg->rgctx_access == VEXA_RGCTX_ACCESS_MRGCTX, "cfg->rgctx_access == VEXA_RGCTX_ACCESS_MRGCTX");
  VexaInst* var = ensure_rgctx_var(cfg);
  vexa_assert_text(var->flags & VEXA_INST_VOLATILE, "mrgctx_loc->flags & VEXA_INST_VOLATILE");
  VexaInst* ins = vexa_inst_new(cfg, OP_MOVE);
  ins->type = STACK_PTR;
  ins->dreg = vexa_alloc_preg(cfg);
  ins->sreg1 = var->dreg;
  add(cfg, ins);
  if (!context_used && !cfg->rgctx_template)
    return load_membase(cfg, ins->dreg, 0);  // the class vtable
  return ins;
}

VexaInst* emit_rgctx_fetch(VexaCompile* cfg, int context_used, VexaRgctxEntry* entry) {
  // A local's offset is a gsharedvt-table entry only; never a slot of its own.
  if (!defined_entry_kind(entry->kind) || entry->kind == VEXA_RGCTX_INFO_LOCAL_OFFSET)
    return entry_kind_failure(cfg, entry->kind, "shared");
  VexaInst* rgctx = emit_get_rgctx(cfg, context_used);
  vexa_assert_text(cfg->rgctx_template, "cfg->rgctx_template");
  vexa_assert_text(cfg->init_method_rgctx_ins, "cfg->init_method_rgctx_ins");
  int slot = mini_rgctx_table_slot(cfg, entry->kind, template_datum(entry->subject));
  if (slot < VEXA_MRGCTX_INLINE_ENTRIES)
    return load_membase(cfg, rgctx->dreg, (int32_t)(offsetof(VexaMethodRgctx, infos) + slot * sizeof(void*)));
  VexaInst* overflow = load_membase(cfg, rgctx->dreg, (int32_t)offsetof(VexaMethodRgctx, entries));
  return load_membase(cfg, overflow->dreg, (int32_t)((slot - VEXA_MRGCTX_INLINE_ENTRIES) * sizeof(void*)));
}

VexaInst* mini_emit_get_rgctx_klass(VexaCompile* cfg, int context_used, VexaClass* klass, int kind) {
  if (context_used)
    return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_CLASS, klass, kind));
  switch (kind) {
    case VEXA_RGCTX_INFO_KLASS:
      return mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_CLASS, klass, klass);
    case VEXA_RGCTX_INFO_VTABLE:
      return mini_emit_vtable_constant(cfg, klass);
    default:
      return entry_kind_failure(cfg, kind, "unshared class");
  }
}

VexaInst* emit_get_rgctx_method(VexaCompile* cfg, int context_used, VexaMethod* method, int kind) {
  if (context_used == -1)
    context_used = mini_method_check_context_used(cfg, method);
  if (context_used)
    return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_METHODCONST, method, kind));
  switch (kind) {
    case VEXA_RGCTX_INFO_METHOD:
      return mini_emit_pointer_constant(cfg, VEXA_PATCH_INFO_METHODCONST, method, method);
    case VEXA_RGCTX_INFO_METHOD_RGCTX:
      return mini_emit_runtime_constant(cfg, VEXA_PATCH_INFO_METHOD_RGCTX, method);
    default:
      return entry_kind_failure(cfg, kind, "unshared method");
  }
}

VexaInst* mini_emit_get_rgctx_method(VexaCompile* cfg, int context_used, VexaMethod* method, int kind) {
  return emit_get_rgctx_method(cfg, context_used, method, kind);
}

VexaInst* mini_emit_get_rgctx_field(VexaCompile* cfg, int context_used, VexaClassField* field, int kind) {
  return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_FIELD, field, kind));
}

VexaInst* mini_emit_get_rgctx_virt_method(VexaCompile* cfg, int context_used, VexaClass* klass, VexaMethod* method,
                                          int kind) {
  // One entry per (kind, class, method); a new subject is the table entry's
  // datum, which outlives the compile.
  if (auto* info = static_cast<VexaMethodRgctxInfo*>(cfg->rgctx_template))
    for (int i = 0; i < info->num_entries; ++i) {
      auto* known = static_cast<VexaVirtMethodSubject*>(info->entries[i].data);
      if (info->entries[i].info_type == kind && known->klass == klass && known->method == method)
        return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_VIRT_METHOD, known, kind));
    }
  auto* subject = static_cast<VexaVirtMethodSubject*>(
      vexa_mem_manager_alloc0(cfg->mem_manager, (uint32_t)sizeof(VexaVirtMethodSubject)));
  subject->klass = klass;
  subject->method = method;
  return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_VIRT_METHOD, subject, kind));
}

VexaInst* mini_emit_get_gsharedvt_out_code(VexaCompile* cfg, int context_used, VexaMethodSignature* sig,
                                           VexaMethod* method) {
  return mini_emit_get_gsharedvt_out_stub(cfg, context_used, sig, method,
                                          VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE);
}

VexaInst* mini_emit_get_gsharedvt_out_stub(VexaCompile* cfg, int context_used, VexaMethodSignature* sig,
                                           VexaMethod* method, int kind) {
  // The record is the entry's datum and outlives the compile.
  auto* call = static_cast<VexaGSharedVtCall*>(vexa_mem_manager_alloc0(cfg->mem_manager, (uint32_t)sizeof(VexaGSharedVtCall)));
  call->sig = sig;
  call->method = method;
  return emit_rgctx_fetch(cfg, context_used, new_entry(cfg, VEXA_PATCH_INFO_GSHAREDVT_CALL, call, kind));
}

bool need_mrgctx_arg(VexaCompile* cfg, VexaMethod* method) {
  VexaClass* klass = method->klass;
  // Sharable with type variables, partial sharing and gsharedvt allowed
  // (each still only where its switch is on).
  const bool sharable = vexa_method_is_generic_sharable_full(method, 1, 1, 1) != 0;
  VexaGenericContext* context = vexa_method_get_context(method);
  const bool static_like = (method->flags & VEXA_METHOD_ATTR_STATIC) || m_class_is_valuetype(klass);
  const bool generic_class = klass->class_kind == VEXA_CLASS_GTD || klass->class_kind == VEXA_CLASS_GINST;
  const bool by_class = static_like && generic_class && sharable && !(context && context->method_inst);
  if (!mini_method_needs_mrgctx(method))
    return by_class;
  if (sharable)
    return true;
  if (cfg->gsharedvt)
    return mini_is_gsharedvt_signature(vexa_method_signature(method)) != 0;
  return by_class;
}

void gshared_failure(VexaCompile* cfg, int opcode, int line) {
  if (cfg->verbosity > 2) {
    VexaMethod* m = cfg->current_method ? cfg->current_method : cfg->method;
    vexaeg_g_print("sharing failed for method %s.%s.%s/%d opcode %s line %d\n", method_name_part(m, 0),
                   method_name_part(m, 1), method_name_part(m, 2), vexa_method_signature(m)->param_count,
                   vexa_opcode_name(opcode), line);
  }
  cfg->exception_type = VEXA_EXCEPTION_GENERIC_SHARING_FAILED;
}

}  // extern "C"

namespace vexa_front {

bool context_gate(State& s, int context_used, bool handled) {
  if (!s.cfg->gshared || !context_used || handled)
    return true;
  gshared_failure(s.cfg, s.cil_op, __LINE__);
  s.failed = true;
  return false;
}

bool class_context_gate(State& s, VexaClass* klass) {
  if (!s.cfg->gshared)
    return true;
  int used = vexa_class_check_context_used(klass);
  bool handled = false;
  switch (s.cil_op) {
    case CEE_NEWARR:
    case CEE_CASTCLASS:
    case CEE_ISINST:
    case CEE_SIZEOF:
      handled = true;
      break;
    case CEE_BOX:
    case CEE_UNBOX_ANY:
    case CEE_LDELEM:
    case CEE_STELEM:
    case CEE_LDOBJ:
    case CEE_STOBJ:
    case CEE_CPOBJ:
    case CEE_INITOBJ:
    case CEE_CONSTRAINED:
      // A reference type's box is the reference itself and its unbox a cast;
      // its values are references whatever the instantiation (array stores
      // keep the array's own type check), and a constrained. call on it an
      // ordinary virtual call.
      // A parameter that stands for a primitive or a generic struct
      // (partial sharing) has that type's layout whatever the
      // instantiation: its loads and stores are that type's, its box and
      // unbox take the instantiation's class from the context
      // (partial-sharing.cpp), and a constrained. call the instantiation's
      // implementation (gshare-constrained.cpp).
      handled = vexa_type_is_reference(mini_get_underlying_type(&klass->byval_arg)) != 0 ||
                shared_value_class(s, klass) != nullptr;
      // A struct over T keeps its layout in every sharing instantiation:
      // its box and unbox take the class from the context (gshare-boxing.cpp).
      if ((s.cil_op == CEE_BOX || s.cil_op == CEE_UNBOX_ANY) && shared_struct_class(s, klass))
        handled = true;
      // A constrained. call on a struct over T whose layout every
      // instantiation shares (Wrap<T> of reference types) calls the struct's
      // own method directly; the call decides whether it needs a box.
      if (s.cil_op == CEE_CONSTRAINED && m_class_is_valuetype(klass) && !mini_is_gsharedvt_variable_type(&klass->byval_arg) &&
          klass->byval_arg.type != VEXA_TYPE_VAR && klass->byval_arg.type != VEXA_TYPE_MVAR)
        handled = true;
      break;
    case CEE_UNBOX:
    case CEE_LDELEMA:
    case CEE_LDLOCA:
    case CEE_LDLOCA_S:
      // The address in a box, element addresses and the initialisation of a
      // local (ldloca fused with initobj) are those of the primitive or
      // struct a parameter stands for. A local of a reference type is
      // initialised to null whatever the instantiation.
      handled = shared_value_class(s, klass) != nullptr ||
                (s.cil_op == CEE_UNBOX && shared_struct_class(s, klass) != nullptr) ||
                (s.cil_op != CEE_UNBOX && s.cil_op != CEE_LDELEMA &&
                 vexa_type_is_reference(mini_get_underlying_type(&klass->byval_arg)));
      break;
    default:
      break;
  }
  // A gsharedvt value is zeroed, loaded, stored and indexed by the size its
  // instantiation gives, and boxed and unboxed by its box kind.
  // A constrained. call on it goes through its constrained-call record.
  bool boxing = s.cil_op == CEE_BOX || s.cil_op == CEE_UNBOX || s.cil_op == CEE_UNBOX_ANY;
  bool constrained = s.cil_op == CEE_CONSTRAINED;
  if ((boxing || constrained || accesses_value_by_layout(s.cil_op)) && s.cfg->gsharedvt &&
      mini_is_gsharedvt_variable_type(&klass->byval_arg))
    handled = true;
  return context_gate(s, used, handled);
}

bool method_context_gate(State& s, VexaMethod* method) {
  if (!s.cfg->gshared)
    return true;
  int used = vexa_method_check_context_used(method);
  bool handled = s.cil_op == CEE_CALL || s.cil_op == CEE_CALLVIRT || s.cil_op == CEE_NEWOBJ || s.cil_op == CEE_LDFTN ||
                 s.cil_op == CEE_LDVIRTFTN;
  return context_gate(s, used, handled);
}

bool field_context_gate(State& s, VexaClassField* field, VexaClass* klass) {
  if (!s.cfg->gshared)
    return true;
  (void)field;
  int used = vexa_class_check_context_used(klass);
  switch (s.cil_op) {
    case CEE_LDFLD:
    case CEE_STFLD:
    case CEE_LDFLDA:
      // Instance fields sit at the same offset in every instantiation over
      // reference types.
      return true;
    case CEE_LDSFLD:
    case CEE_STSFLD:
    case CEE_LDSFLDA:
      return context_gate(s, used, true);
    default:
      return context_gate(s, used, false);
  }
}

}  // namespace vexa_front
