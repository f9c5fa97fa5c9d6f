// From a metadata type to what the IR needs of it: the register move, the
// zero value, the evaluation-stack type, the memory load and store opcodes,
// and back from a stack type to a type for temporaries.
//
// Every mapper first reduces enums to their base type. Element types whose
// values have a fixed form take their opcodes from mini/ir/type-opcodes.def
// and their stack type from the kind in metadata/loader/element-types.def; only
// value types, generic instances and type variables are resolved here. A type
// code outside the handled set is a broken invariant and fatal.
#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/element-types.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/type-opcodes.h"

namespace {

// The base type of an enum (also an enum nested in a generic type), repeatedly.
VexaType* underlying_enum(VexaType* type) {
  // A byref stops the loop at once, because its value is a pointer whatever it points at. The test
  // runs again on each base type found.
  while (!vexa_type_is_byref_internal(type)) {
    VexaClass* klass = nullptr;
    if (type->type == VEXA_TYPE_VALUETYPE)
      klass = type->data.klass;
    else if (type->type == VEXA_TYPE_GENERICINST)
      klass = type->data.generic_class->container_class;
    // Any other element type leaves klass null, so it comes back unchanged, as does a value type
    // that is not an enum.
    if (!klass || !m_class_is_enumtype(klass))
      break;
    VexaType* base = vexa_class_enum_basetype_internal(klass);
    // An enum with no base type yet is returned as it stands, and the callers then treat it as a
    // plain value type.
    if (!base)
      break;
    type = base;
  }
  return type;
}

// A 16-byte SIMD value type moved in an XMM register (with the simd optimisation).
bool is_simd_vtype(VexaCompile* cfg, VexaType* type) {
  if (!(cfg->opt & VEXA_OPT_SIMD))
    return false;
  VexaClass* klass = vexa_class_from_vexa_type_internal(type);
  // The size must be exactly 16 bytes. A SIMD class of another size, or any SIMD class with the
  // optimisation off, goes through the ordinary value-type opcodes.
  return klass && m_class_is_simd_type(klass) && vexa_class_value_size(klass, nullptr) == 16;
}

VexaType* container_type(VexaType* type) {
  // The result is the type of the generic definition, so the instance's arguments are lost.
  // Anything that depends on the instance, such as the SIMD test, has to be asked first.
  return m_class_get_byval_arg(type->data.generic_class->container_class);
}

bool generic_inst_is_valuetype(VexaType* type) {
  return m_class_is_valuetype(type->data.generic_class->container_class);
}

// The evaluation-stack type of a value of fixed form (kind not COMPOSITE).
int stack_type_of_kind(VexaCompile* cfg, VexaElementKind kind) {
  switch (kind) {
    case VEXA_ELEMENT_VOID: return STACK_INV;
    case VEXA_ELEMENT_INT32: return STACK_I4;
    case VEXA_ELEMENT_INT64: return STACK_I8;
    // The compile decides whether a float32 sits on the stack as such or widened, so this is the
    // one kind whose answer is not constant.
    case VEXA_ELEMENT_FLOAT32: return cfg->float32_stack_type;
    case VEXA_ELEMENT_FLOAT64: return STACK_R8;
    case VEXA_ELEMENT_NATIVE: return STACK_PTR;
    case VEXA_ELEMENT_REF: return STACK_OBJ;
    case VEXA_ELEMENT_VALUE: return STACK_VTYPE;
    default: return STACK_INV;
  }
}

// VOID counts as fixed and yields STACK_INV. NONE and COMPOSITE send the callers to their own
// switch on the element type.
bool has_fixed_form(VexaElementKind kind) { return kind != VEXA_ELEMENT_NONE && kind != VEXA_ELEMENT_COMPOSITE; }

// The zero constants r4const and r8const point at.
const float kZeroR4 = 0.0f;
const double kZeroR8 = 0.0;

}  // namespace

extern "C" {

int vexa_type_to_regmove(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return OP_MOVE;
  type = underlying_enum(type);
  for (;;) {
    // A zero move opcode means the table has no answer. The table's move for R4 is replaced only
    // when the compile keeps float32 values in their own form.
    if (int move = mini_type_opcodes(type->type).move)
      return type->type == VEXA_TYPE_R4 && cfg->r4_float32 ? OP_RMOVE : move;
    switch (type->type) {
      case VEXA_TYPE_VALUETYPE:
        return is_simd_vtype(cfg, type) ? OP_XMOVE : OP_VMOVE;
      case VEXA_TYPE_GENERICINST:
        if (is_simd_vtype(cfg, type))
          return OP_XMOVE;
        type = container_type(type);
        continue;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        vexa_assert(cfg->gshared);
        if (mini_type_var_is_vt(type))
          return OP_VMOVE;
        // This recurses instead of looping because the type behind the variable may be a byref or
        // an enum, and both are handled only at the top of the function.
        return vexa_type_to_regmove(cfg, mini_get_underlying_type(type));
      default:
        vexaeg_g_error("unknown type 0x%02x in type_to_regstore", type->type);
    }
  }
}

void mini_emit_init_rvar(VexaCompile* cfg, int dreg, VexaType* type) {
  VexaInst* ins;
  VexaType* t = vexa_type_is_byref_internal(type) ? type : underlying_enum(type);
  // A type variable not held as a value type is swapped for its underlying type before any kind is
  // computed, so the choices below see the concrete form.
  if (!vexa_type_is_byref_internal(t) && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR) && cfg->gshared &&
      !mini_type_var_is_vt(t))
    t = mini_get_underlying_type(t);
  // -1 matches no element type. A byref therefore gets kind NATIVE, fails the vtype test and ends
  // in the last branch as a null pointer.
  int code = vexa_type_is_byref_internal(t) ? -1 : t->type;
  VexaElementKind kind = code < 0 ? VEXA_ELEMENT_NATIVE : vexa_element_kind((uint32_t)code);
  // A generic instance of a reference class is not a vtype here, so it falls through to the
  // pointer-sized zero.
  bool vtype = code == VEXA_TYPE_VALUETYPE || kind == VEXA_ELEMENT_VALUE ||
               ((code == VEXA_TYPE_VAR || code == VEXA_TYPE_MVAR) && mini_type_var_is_vt(t)) ||
               (code == VEXA_TYPE_GENERICINST && generic_inst_is_valuetype(t));
  if (kind == VEXA_ELEMENT_INT32) {
    ins = vexa_inst_new(cfg, OP_ICONST);
    ins->type = STACK_I4;
  } else if (kind == VEXA_ELEMENT_INT64) {
    ins = vexa_inst_new(cfg, OP_I8CONST);
    ins->type = STACK_I8;
  } else if (kind == VEXA_ELEMENT_FLOAT32 && cfg->r4_float32) {
    ins = vexa_inst_new(cfg, OP_R4CONST);
    ins->type = STACK_R4;
    // The instruction holds the address of the constant, not its value, so the constant must
    // outlive the instruction. Static storage ensures that.
    ins->inst_p0 = (void*)&kZeroR4;
  } else if (kind == VEXA_ELEMENT_FLOAT32 || kind == VEXA_ELEMENT_FLOAT64) {
    // A float32 also lands here when r4_float32 is off, since it is then handled as a double.
    ins = vexa_inst_new(cfg, OP_R8CONST);
    ins->type = STACK_R8;
    ins->inst_p0 = (void*)&kZeroR8;
  } else if (vtype) {
    // Only the opcode differs for SIMD. The stack type is STACK_VTYPE either way, and the class
    // tells the value's real type.
    ins = vexa_inst_new(cfg, is_simd_vtype(cfg, t) ? OP_XZERO : OP_VZERO);
    ins->type = STACK_VTYPE;
    ins->klass = vexa_class_from_vexa_type_internal(t);
  } else {
    // Object references share this branch with native integers and byrefs, so their zero is typed
    // STACK_PTR, not STACK_OBJ.
    ins = vexa_inst_new(cfg, OP_I8CONST);
    ins->type = STACK_PTR;
  }
  ins->dreg = dreg;
  // The instruction goes at the end of the current block, so cfg->cbb must already be the block
  // where the variable is to be initialised.
  vexa_bblock_add_inst(cfg->cbb, ins);
}

void mini_type_to_eval_stack_type(VexaCompile* cfg, VexaType* type, VexaInst* inst) {
  // The class is taken before any reduction. For an enum over int32, inst->klass stays the enum's
  // class while inst->type becomes STACK_I4.
  inst->klass = vexa_class_from_vexa_type_internal(type);
  if (vexa_type_is_byref_internal(type)) {
    inst->type = STACK_MP;
    return;
  }
  for (;;) {
    VexaElementKind kind = vexa_element_kind(type->type);
    if (has_fixed_form(kind)) {
      if (type->type == VEXA_TYPE_TYPEDBYREF)
        inst->klass = vexa_defaults.typed_reference_class;
      inst->type = (uint8_t)stack_type_of_kind(cfg, kind);
      return;
    }
    switch (type->type) {
      case VEXA_TYPE_VALUETYPE:
        if (m_class_is_enumtype(type->data.klass) && vexa_class_enum_basetype_internal(type->data.klass)) {
          type = vexa_class_enum_basetype_internal(type->data.klass);
          continue;
        }
        inst->type = STACK_VTYPE;
        return;
      case VEXA_TYPE_GENERICINST:
        // Only the stack type is decided from the definition; inst->klass keeps the class of the
        // instance.
        type = container_type(type);
        continue;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        vexa_assert(cfg->gshared);
        if (mini_is_gsharedvt_variable_type(type)) {
          vexa_assert(cfg->gsharedvt);
          inst->type = STACK_VTYPE;
          return;
        }
        type = mini_get_underlying_type(type);
        // Unlike the enum and generic instance steps, this one replaces the class too, so a shared
        // variable is described by its underlying type.
        inst->klass = vexa_class_from_vexa_type_internal(type);
        // The byref test at the top ran on the variable itself, so it must be repeated for what
        // the variable resolved to.
        if (vexa_type_is_byref_internal(type)) {
          inst->type = STACK_MP;
          return;
        }
        continue;
      default:
        vexaeg_g_error("unknown type 0x%02x in eval stack type", type->type);
    }
  }
}

int mini_type_to_stack_type(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return STACK_MP;
  for (;;) {
    VexaElementKind kind = vexa_element_kind(type->type);
    if (has_fixed_form(kind))
      return stack_type_of_kind(cfg, kind);
    switch (type->type) {
      case VEXA_TYPE_VALUETYPE:
        if (m_class_is_enumtype(type->data.klass) && vexa_class_enum_basetype_internal(type->data.klass)) {
          type = vexa_class_enum_basetype_internal(type->data.klass);
          continue;
        }
        return STACK_VTYPE;
      case VEXA_TYPE_GENERICINST:
        return generic_inst_is_valuetype(type) ? STACK_VTYPE : STACK_OBJ;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        vexa_assert(cfg->gshared);
        if (mini_is_gsharedvt_variable_type(type)) {
          vexa_assert(cfg->gsharedvt);
          return STACK_VTYPE;
        }
        // Enums and generic instances behind the variable are resolved on the next pass; a byref
        // has to be caught here, as the loop never tests for one.
        type = mini_get_underlying_type(type);
        if (vexa_type_is_byref_internal(type))
          return STACK_MP;
        continue;
      default:
        vexa_assert_not_reached();
    }
  }
}

// The way back loses detail: every STACK_OBJ becomes object, whatever its class was. STACK_MP and
// STACK_VTYPE read ins->klass, which must therefore be set. STACK_INV has no type and is fatal.
VexaType* mini_stack_type_to_type(VexaCompile* cfg, VexaInst* ins) {
  (void)cfg;
  switch (ins->type) {
    case STACK_I4: return m_class_get_byval_arg(vexa_defaults.int32_class);
    case STACK_I8: return m_class_get_byval_arg(vexa_defaults.int64_class);
    case STACK_PTR: return m_class_get_byval_arg(vexa_defaults.int_class);
    case STACK_R8: return m_class_get_byval_arg(vexa_defaults.double_class);
    case STACK_R4: return m_class_get_byval_arg(vexa_defaults.single_class);
    case STACK_MP: return m_class_get_this_arg(ins->klass);
    case STACK_OBJ: return m_class_get_byval_arg(vexa_defaults.object_class);
    case STACK_VTYPE: return m_class_get_byval_arg(ins->klass);
    default: vexaeg_g_error("stack type %d to vexatype not handled\n", ins->type);
  }
}

int vexa_type_to_load_membase(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return OP_LOAD_MEMBASE;
  // The order matters: a type variable may resolve to an enum, which underlying_enum then reduces.
  // The other way round, that enum would be loaded as a value type.
  type = underlying_enum(mini_get_underlying_type(type));
  if (int load = mini_type_opcodes(type->type).load)
    return load;
  switch (type->type) {
    case VEXA_TYPE_VALUETYPE: return is_simd_vtype(cfg, type) ? OP_LOADX_MEMBASE : OP_LOADV_MEMBASE;
    case VEXA_TYPE_GENERICINST:
      if (is_simd_vtype(cfg, type))
        return OP_LOADX_MEMBASE;
      // A reference instance is loaded as a plain pointer, so its definition need not be looked
      // up.
      return generic_inst_is_valuetype(type) ? OP_LOADV_MEMBASE : OP_LOAD_MEMBASE;
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      vexa_assert(cfg->gshared);
      // Other variables were already replaced by mini_get_underlying_type, so one that is left
      // must be held as a value type.
      vexa_assert(mini_type_var_is_vt(type));
      return OP_LOADV_MEMBASE;
    default:
      vexaeg_g_error("unknown type 0x%02x in type_to_load_membase", type->type);
  }
}

int vexa_type_to_store_membase(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return OP_STORE_MEMBASE_REG;
  type = underlying_enum(mini_get_underlying_type(type));
  for (;;) {
    if (int store = mini_type_opcodes(type->type).store)
      return store;
    switch (type->type) {
      case VEXA_TYPE_VALUETYPE: return is_simd_vtype(cfg, type) ? OP_STOREX_MEMBASE : OP_STOREV_MEMBASE;
      case VEXA_TYPE_GENERICINST:
        if (is_simd_vtype(cfg, type))
          return OP_STOREX_MEMBASE;
        // The next pass settles it: a value-type definition reaches OP_STOREV_MEMBASE, and a class
        // takes its store opcode from the table.
        type = container_type(type);
        continue;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        vexa_assert(mini_type_var_is_vt(type));
        return OP_STOREV_MEMBASE;
      default:
        vexaeg_g_error("unknown type 0x%02x in type_to_store_membase", type->type);
    }
  }
}

}  // extern "C"
