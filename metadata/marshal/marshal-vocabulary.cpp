// The indirect load and store of a type, by element type after unwrapping
// enums (their underlying type) and generic instances (their definition's
// type), repeatedly. Types outside the table are an internal error: the
// emitters pass only the types it lists.
#include "metadata/marshal/marshal-vocabulary.h"

#include "eglib/glib.h"
#include "metadata/image/opcodes.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"

namespace {

enum class Access { Load, Store };

// The type whose element type decides: byref stays as is.
VexaType* underlying(VexaType* type) {
  for (;;) {
    if (type->byref__) return type;
    if (type->type == VEXA_TYPE_VALUETYPE && vexa_class_enum_basetype_internal(type->data.klass)) {
      type = vexa_class_enum_basetype_internal(type->data.klass);
    } else if (type->type == VEXA_TYPE_GENERICINST) {
      type = m_class_get_byval_arg(type->data.generic_class->container_class);
    } else {
      return type;
    }
  }
}

int indirect(VexaType* type, Access access) {
  bool load = access == Access::Load;
  type = underlying(type);
  if (type->byref__) {
    if (load) return CEE_LDIND_I;
    VexaType target = *type;
    target.byref__ = 0;
    return vexa_type_is_reference(&target) ? CEE_STIND_REF : CEE_STIND_I;
  }
  switch (type->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_U1: return load ? CEE_LDIND_U1 : CEE_STIND_I1;
    case VEXA_TYPE_I1: return load ? CEE_LDIND_I1 : CEE_STIND_I1;
    case VEXA_TYPE_CHAR: case VEXA_TYPE_U2: return load ? CEE_LDIND_U2 : CEE_STIND_I2;
    case VEXA_TYPE_I2: return load ? CEE_LDIND_I2 : CEE_STIND_I2;
    case VEXA_TYPE_I4: return load ? CEE_LDIND_I4 : CEE_STIND_I4;
    case VEXA_TYPE_U4: return load ? CEE_LDIND_U4 : CEE_STIND_I4;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: return load ? CEE_LDIND_I8 : CEE_STIND_I8;
    case VEXA_TYPE_R4: return load ? CEE_LDIND_R4 : CEE_STIND_R4;
    case VEXA_TYPE_R8: return load ? CEE_LDIND_R8 : CEE_STIND_R8;
    case VEXA_TYPE_STRING: case VEXA_TYPE_CLASS: case VEXA_TYPE_ARRAY: case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY: return load ? CEE_LDIND_REF : CEE_STIND_REF;
    case VEXA_TYPE_PTR: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_FNPTR:
      return load ? CEE_LDIND_I : CEE_STIND_I;
    case VEXA_TYPE_VALUETYPE: case VEXA_TYPE_TYPEDBYREF: return load ? CEE_LDOBJ : CEE_STOBJ;
    default:
      vexaeg_g_error(load ? "unknown type 0x%02x in type_to_ldind" : "unknown type 0x%02x in type_to_stind",
                     type->type);
  }
}

}  // namespace

extern "C" {

int vexa_type_to_ldind(VexaType* type) { return indirect(type, Access::Load); }
int vexa_type_to_stind(VexaType* type) { return indirect(type, Access::Store); }

}  // extern "C"
