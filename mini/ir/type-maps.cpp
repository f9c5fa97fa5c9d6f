// From a metadata type to what the IR needs of it: the register move, the
// zero value, the evaluation-stack type, the memory load and store opcodes,
// and back from a stack type to a type for temporaries.
//
// Every mapper first reduces enums to their base type. Boolean and char are
// mapped as the 1- and 2-byte unsigned integers they are stored as; a type
// code outside the handled set is a broken invariant and fatal.
#include "eglib/glib.h"
#include "metadata/type-system.h"
#include "metadata/domain.h"
#include "mini/engine-services.h"
#include "mini/ir/ir-services.h"

namespace {

// The base type of an enum (also an enum nested in a generic type), repeatedly.
VexaType* underlying_enum(VexaType* type) {
  while (!vexa_type_is_byref_internal(type)) {
    VexaClass* klass = nullptr;
    if (type->type == VEXA_TYPE_VALUETYPE)
      klass = type->data.klass;
    else if (type->type == VEXA_TYPE_GENERICINST)
      klass = type->data.generic_class->container_class;
    if (!klass || !m_class_is_enumtype(klass))
      break;
    VexaType* base = vexa_class_enum_basetype_internal(klass);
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
  return klass && m_class_is_simd_type(klass) && vexa_class_value_size(klass, nullptr) == 16;
}

VexaType* container_type(VexaType* type) {
  return m_class_get_byval_arg(type->data.generic_class->container_class);
}

bool generic_inst_is_valuetype(VexaType* type) {
  return m_class_is_valuetype(type->data.generic_class->container_class);
}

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
    switch (type->type) {
      case VEXA_TYPE_BOOLEAN:
      case VEXA_TYPE_CHAR:
      case VEXA_TYPE_I1:
      case VEXA_TYPE_U1:
      case VEXA_TYPE_I2:
      case VEXA_TYPE_U2:
      case VEXA_TYPE_I4:
      case VEXA_TYPE_U4:
      case VEXA_TYPE_I:
      case VEXA_TYPE_U:
      case VEXA_TYPE_PTR:
      case VEXA_TYPE_FNPTR:
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_STRING:
      case VEXA_TYPE_OBJECT:
      case VEXA_TYPE_SZARRAY:
      case VEXA_TYPE_ARRAY:
      case VEXA_TYPE_I8:
      case VEXA_TYPE_U8:
        return OP_MOVE;
      case VEXA_TYPE_R4:
        return cfg->r4_float32 ? OP_RMOVE : OP_FMOVE;
      case VEXA_TYPE_R8:
        return OP_FMOVE;
      case VEXA_TYPE_VALUETYPE:
        return is_simd_vtype(cfg, type) ? OP_XMOVE : OP_VMOVE;
      case VEXA_TYPE_TYPEDBYREF:
        return OP_VMOVE;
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
        return vexa_type_to_regmove(cfg, mini_get_underlying_type(type));
      default:
        vexaeg_g_error("unknown type 0x%02x in type_to_regstore", type->type);
    }
  }
}

void mini_emit_init_rvar(VexaCompile* cfg, int dreg, VexaType* type) {
  VexaInst* ins;
  VexaType* t = vexa_type_is_byref_internal(type) ? type : underlying_enum(type);
  if (!vexa_type_is_byref_internal(t) && (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR) && cfg->gshared &&
      !mini_type_var_is_vt(t))
    t = mini_get_underlying_type(t);
  int code = vexa_type_is_byref_internal(t) ? -1 : t->type;
  bool vtype = code == VEXA_TYPE_VALUETYPE || code == VEXA_TYPE_TYPEDBYREF ||
               ((code == VEXA_TYPE_VAR || code == VEXA_TYPE_MVAR) && mini_type_var_is_vt(t)) ||
               (code == VEXA_TYPE_GENERICINST && generic_inst_is_valuetype(t));
  if (code >= VEXA_TYPE_BOOLEAN && code <= VEXA_TYPE_U4) {
    ins = vexa_inst_new(cfg, OP_ICONST);
    ins->type = STACK_I4;
  } else if (code == VEXA_TYPE_I8 || code == VEXA_TYPE_U8) {
    ins = vexa_inst_new(cfg, OP_I8CONST);
    ins->type = STACK_I8;
  } else if (code == VEXA_TYPE_R4 && cfg->r4_float32) {
    ins = vexa_inst_new(cfg, OP_R4CONST);
    ins->type = STACK_R4;
    ins->inst_p0 = (void*)&kZeroR4;
  } else if (code == VEXA_TYPE_R4 || code == VEXA_TYPE_R8) {
    ins = vexa_inst_new(cfg, OP_R8CONST);
    ins->type = STACK_R8;
    ins->inst_p0 = (void*)&kZeroR8;
  } else if (vtype) {
    ins = vexa_inst_new(cfg, is_simd_vtype(cfg, t) ? OP_XZERO : OP_VZERO);
    ins->type = STACK_VTYPE;
    ins->klass = vexa_class_from_vexa_type_internal(t);
  } else {
    ins = vexa_inst_new(cfg, OP_I8CONST);
    ins->type = STACK_PTR;
  }
  ins->dreg = dreg;
  vexa_bblock_add_inst(cfg->cbb, ins);
}

void mini_type_to_eval_stack_type(VexaCompile* cfg, VexaType* type, VexaInst* inst) {
  inst->klass = vexa_class_from_vexa_type_internal(type);
  if (vexa_type_is_byref_internal(type)) {
    inst->type = STACK_MP;
    return;
  }
  for (;;) {
    switch (type->type) {
      case VEXA_TYPE_VOID:
        inst->type = STACK_INV;
        return;
      case VEXA_TYPE_BOOLEAN:
      case VEXA_TYPE_CHAR:
      case VEXA_TYPE_I1:
      case VEXA_TYPE_U1:
      case VEXA_TYPE_I2:
      case VEXA_TYPE_U2:
      case VEXA_TYPE_I4:
      case VEXA_TYPE_U4:
        inst->type = STACK_I4;
        return;
      case VEXA_TYPE_I8:
      case VEXA_TYPE_U8:
        inst->type = STACK_I8;
        return;
      case VEXA_TYPE_R4:
        inst->type = (uint8_t)cfg->float32_stack_type;
        return;
      case VEXA_TYPE_R8:
        inst->type = STACK_R8;
        return;
      case VEXA_TYPE_STRING:
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_SZARRAY:
      case VEXA_TYPE_ARRAY:
      case VEXA_TYPE_OBJECT:
        inst->type = STACK_OBJ;
        return;
      case VEXA_TYPE_PTR:
      case VEXA_TYPE_I:
      case VEXA_TYPE_U:
      case VEXA_TYPE_FNPTR:
        inst->type = STACK_PTR;
        return;
      case VEXA_TYPE_VALUETYPE:
        if (m_class_is_enumtype(type->data.klass) && vexa_class_enum_basetype_internal(type->data.klass)) {
          type = vexa_class_enum_basetype_internal(type->data.klass);
          continue;
        }
        inst->type = STACK_VTYPE;
        return;
      case VEXA_TYPE_TYPEDBYREF:
        inst->klass = vexa_defaults.typed_reference_class;
        inst->type = STACK_VTYPE;
        return;
      case VEXA_TYPE_GENERICINST:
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
        inst->klass = vexa_class_from_vexa_type_internal(type);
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
    switch (type->type) {
      case VEXA_TYPE_VOID:
        return STACK_INV;
      case VEXA_TYPE_BOOLEAN:
      case VEXA_TYPE_CHAR:
      case VEXA_TYPE_I1:
      case VEXA_TYPE_U1:
      case VEXA_TYPE_I2:
      case VEXA_TYPE_U2:
      case VEXA_TYPE_I4:
      case VEXA_TYPE_U4:
        return STACK_I4;
      case VEXA_TYPE_I8:
      case VEXA_TYPE_U8:
        return STACK_I8;
      case VEXA_TYPE_R4:
        return cfg->float32_stack_type;
      case VEXA_TYPE_R8:
        return STACK_R8;
      case VEXA_TYPE_STRING:
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_SZARRAY:
      case VEXA_TYPE_ARRAY:
      case VEXA_TYPE_OBJECT:
        return STACK_OBJ;
      case VEXA_TYPE_PTR:
      case VEXA_TYPE_I:
      case VEXA_TYPE_U:
      case VEXA_TYPE_FNPTR:
        return STACK_PTR;
      case VEXA_TYPE_VALUETYPE:
        if (m_class_is_enumtype(type->data.klass) && vexa_class_enum_basetype_internal(type->data.klass)) {
          type = vexa_class_enum_basetype_internal(type->data.klass);
          continue;
        }
        return STACK_VTYPE;
      case VEXA_TYPE_TYPEDBYREF:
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
        type = mini_get_underlying_type(type);
        if (vexa_type_is_byref_internal(type))
          return STACK_MP;
        continue;
      default:
        vexa_assert_not_reached();
    }
  }
}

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
  type = underlying_enum(mini_get_underlying_type(type));
  switch (type->type) {
    case VEXA_TYPE_I1: return OP_LOADI1_MEMBASE;
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_U1: return OP_LOADU1_MEMBASE;
    case VEXA_TYPE_I2: return OP_LOADI2_MEMBASE;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_U2: return OP_LOADU2_MEMBASE;
    case VEXA_TYPE_I4: return OP_LOADI4_MEMBASE;
    case VEXA_TYPE_U4: return OP_LOADU4_MEMBASE;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8: return OP_LOADI8_MEMBASE;
    case VEXA_TYPE_R4: return OP_LOADR4_MEMBASE;
    case VEXA_TYPE_R8: return OP_LOADR8_MEMBASE;
    case VEXA_TYPE_VALUETYPE: return is_simd_vtype(cfg, type) ? OP_LOADX_MEMBASE : OP_LOADV_MEMBASE;
    case VEXA_TYPE_TYPEDBYREF: return OP_LOADV_MEMBASE;
    case VEXA_TYPE_GENERICINST:
      if (is_simd_vtype(cfg, type))
        return OP_LOADX_MEMBASE;
      return generic_inst_is_valuetype(type) ? OP_LOADV_MEMBASE : OP_LOAD_MEMBASE;
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      vexa_assert(cfg->gshared);
      vexa_assert(mini_type_var_is_vt(type));
      return OP_LOADV_MEMBASE;
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY:
    case VEXA_TYPE_ARRAY:
      return OP_LOAD_MEMBASE;
    default:
      vexaeg_g_error("unknown type 0x%02x in type_to_load_membase", type->type);
  }
}

int vexa_type_to_store_membase(VexaCompile* cfg, VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return OP_STORE_MEMBASE_REG;
  type = underlying_enum(mini_get_underlying_type(type));
  for (;;) {
    switch (type->type) {
      case VEXA_TYPE_BOOLEAN:
      case VEXA_TYPE_I1:
      case VEXA_TYPE_U1: return OP_STOREI1_MEMBASE_REG;
      case VEXA_TYPE_CHAR:
      case VEXA_TYPE_I2:
      case VEXA_TYPE_U2: return OP_STOREI2_MEMBASE_REG;
      case VEXA_TYPE_I4:
      case VEXA_TYPE_U4: return OP_STOREI4_MEMBASE_REG;
      case VEXA_TYPE_I8:
      case VEXA_TYPE_U8: return OP_STOREI8_MEMBASE_REG;
      case VEXA_TYPE_R4: return OP_STORER4_MEMBASE_REG;
      case VEXA_TYPE_R8: return OP_STORER8_MEMBASE_REG;
      case VEXA_TYPE_VALUETYPE: return is_simd_vtype(cfg, type) ? OP_STOREX_MEMBASE : OP_STOREV_MEMBASE;
      case VEXA_TYPE_GENERICINST:
        if (is_simd_vtype(cfg, type))
          return OP_STOREX_MEMBASE;
        type = container_type(type);
        continue;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR:
        vexa_assert(mini_type_var_is_vt(type));
        return OP_STOREV_MEMBASE;
      case VEXA_TYPE_TYPEDBYREF: return OP_STOREV_MEMBASE;
      case VEXA_TYPE_I:
      case VEXA_TYPE_U:
      case VEXA_TYPE_PTR:
      case VEXA_TYPE_FNPTR:
      case VEXA_TYPE_CLASS:
      case VEXA_TYPE_STRING:
      case VEXA_TYPE_OBJECT:
      case VEXA_TYPE_SZARRAY:
      case VEXA_TYPE_ARRAY:
        return OP_STORE_MEMBASE_REG;
      default:
        vexaeg_g_error("unknown type 0x%02x in type_to_store_membase", type->type);
    }
  }
}

}  // extern "C"
