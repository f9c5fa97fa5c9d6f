// Metadata types to interpreter types: by-reference values and every 64-bit
// or pointer-sized scalar are I8, references O, enums their underlying type,
// generic instances the type of their definition, and the remaining value
// types (typed references among them) VT.
#include "mini/interp/interp-types.h"

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "mini/interp/interp-records.h"

extern "C" {

// Indexed by VintType, so the entries must stay in that enum's order. The length is VINT_TYPE_VOID
// itself, which leaves void without an entry: callers must rule out void before indexing. The five
// integer types of 32 bits or fewer share I4.
const unsigned char vexa_vint_stack_type[VINT_TYPE_VOID] = {
    STACK_TYPE_I4, STACK_TYPE_I4, STACK_TYPE_I4, STACK_TYPE_I4, STACK_TYPE_I4,
    STACK_TYPE_I8, STACK_TYPE_R4, STACK_TYPE_R8, STACK_TYPE_O,  STACK_TYPE_VT,
};

const char* vexa_interp_stack_type_name(int stack_type) {
  // In StackType order, each name padded to two characters so that dumps line up.
  static const char* const names[] = {"I4", "I8", "R4", "R8", "O ", "VT", "MP", "F "};
  return stack_type >= 0 && stack_type <= STACK_TYPE_F ? names[stack_type] : "??";
}

int vexa_vint_type(VexaType* type) {
  // Tested first because type->type describes the referenced type: an int32 by reference would
  // otherwise come out as I4 and lose half its pointer.
  if (vexa_type_is_byref_internal(type)) return VINT_TYPE_I8;
  switch (type->type) {
    case VEXA_TYPE_VOID: return VINT_TYPE_VOID;
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_U1: return VINT_TYPE_U1;
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_U2: return VINT_TYPE_U2;
    case VEXA_TYPE_I1: return VINT_TYPE_I1;
    case VEXA_TYPE_I2: return VINT_TYPE_I2;
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4: return VINT_TYPE_I4;
    case VEXA_TYPE_R4: return VINT_TYPE_R4;
    case VEXA_TYPE_R8: return VINT_TYPE_R8;
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY: return VINT_TYPE_O;
    case VEXA_TYPE_VALUETYPE: {
      VexaClass* klass = type->data.klass;
      // Recursing on the underlying type keeps its width and sign, so an enum over byte gives U1.
      if (m_class_is_enumtype(klass)) return vexa_vint_type(vexa_class_enum_basetype_internal(klass));
      return VINT_TYPE_VT;
    }
    case VEXA_TYPE_GENERICINST:
      // The definition's own type is a class or a value type, so one more pass settles it as O, VT
      // or an enum's underlying type.
      return vexa_vint_type(m_class_get_byval_arg(type->data.generic_class->container_class));
    case VEXA_TYPE_TYPEDBYREF: return VINT_TYPE_VT;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_FNPTR: return VINT_TYPE_I8;
    default: vexaeg_g_error("got type 0x%02x", type->type);
  }
}

// Expects `vint_type` to be what vexa_vint_type gives for `type`; only VT looks at the class.
int vexa_interp_type_size(VexaType* type, int vint_type, int* align) {
  if (vint_type == VINT_TYPE_VT) {
    VexaClass* klass = vexa_class_from_vexa_type_internal(type);
    uint32_t value_align = 0;
    int size = vexa_class_value_size(klass, &value_align);
    *align = m_class_is_simd_type(klass) ? VINT_STACK_ALIGNMENT : VINT_STACK_SLOT_SIZE;
    // Not rounded to slots: a 12-byte struct returns 12, and a caller laying out consecutive
    // values has to round it to 16.
    return size;
  }
  *align = VINT_STACK_SLOT_SIZE;
  return VINT_STACK_SLOT_SIZE;
}
}
