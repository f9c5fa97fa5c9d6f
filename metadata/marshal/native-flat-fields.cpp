// The scalar fields of a class's native layout, flattened with their native
// offsets from the start of the outermost structure: what the x86-64 call
// planner classifies when a platform call passes or returns a structure by
// value. Nested structures are flattened in place; inline character buffers
// and arrays count as one integer field, or as one field per element when
// the elements are floating point.
#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"

namespace {

struct Collector {
  VexaNativeFlatField* out;
  int32_t capacity;
  int32_t count;

  void add(VexaClass* klass, uint32_t size, uint32_t offset) {
    if (count < capacity) out[count] = {m_class_get_byval_arg(klass), size, offset};
    count++;
  }
};

// A scalar native type: its class and size, or null for the others.
VexaClass* scalar_class(uint32_t native, uint32_t* size) {
  switch (native) {
    case VEXA_NATIVE_BOOLEAN: case VEXA_NATIVE_I4: case VEXA_NATIVE_U4: case 0x2D:  // the error code
      *size = 4;
      return vexa_defaults.int32_class;
    case VEXA_NATIVE_I1: case VEXA_NATIVE_U1: *size = 1; return vexa_defaults.byte_class;
    case VEXA_NATIVE_I2: case VEXA_NATIVE_U2: case VEXA_NATIVE_VARIANTBOOL: *size = 2; return vexa_defaults.int16_class;
    case VEXA_NATIVE_I8: case VEXA_NATIVE_U8: *size = 8; return vexa_defaults.int64_class;
    case VEXA_NATIVE_R4: *size = 4; return vexa_defaults.single_class;
    case VEXA_NATIVE_R8: *size = 8; return vexa_defaults.double_class;
    default: return nullptr;
  }
}

void collect(VexaClass* klass, uint32_t base, Collector& c);

void collect_field(const VexaMarshalField& entry, uint32_t base, int unicode, Collector& c) {
  VexaType* type = vexa_field_get_type_internal(entry.field);
  VexaMarshalConv conv = VEXA_MARSHAL_CONV_NONE;
  uint32_t native = vexa_type_to_unmanaged(type, entry.mspec, 1, unicode, &conv);
  uint32_t offset = base + entry.offset;
  uint32_t size = 0;
  if (VexaClass* scalar = scalar_class(native, &size)) {
    c.add(scalar, size, offset);
    return;
  }
  uint32_t align = 0;
  switch (native) {
    case VEXA_NATIVE_STRUCT:
      collect(vexa_class_from_vexa_type_internal(type), offset, c);
      return;
    case VEXA_NATIVE_BYVALARRAY: {
      size = (uint32_t)vexa_marshal_type_size(type, entry.mspec, &align, 1, unicode);
      VexaClass* element = type->type == VEXA_TYPE_SZARRAY ? type->data.klass : nullptr;
      if (element == vexa_defaults.single_class || element == vexa_defaults.double_class) {
        uint32_t esize = element == vexa_defaults.single_class ? 4 : 8;
        for (uint32_t at = 0; at + esize <= size; at += esize) c.add(element, esize, offset + at);
        return;
      }
      if (size) c.add(vexa_defaults.byte_class, size, offset);
      return;
    }
    case VEXA_NATIVE_BYVALTSTR:
      size = (uint32_t)vexa_marshal_type_size(type, entry.mspec, &align, 1, unicode);
      if (size) c.add(vexa_defaults.byte_class, size, offset);
      return;
    default:
      // Pointers: strings, delegates, arrays, handles, native ints.
      c.add(vexa_defaults.int_class, 8, offset);
      return;
  }
}

void collect(VexaClass* klass, uint32_t base, Collector& c) {
  // A formatted class's parent fields come first, at their own offsets.
  if (!vexa_class_is_valuetype(klass) && klass->parent && klass->parent != vexa_defaults.object_class)
    collect(klass->parent, base, c);
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  const int unicode = vexa_class_test_flag(klass, VEXA_CLASS_UNICODE);
  for (int i = 0; i < info->num_fields; i++) collect_field(info->fields[i], base, unicode, c);
}

}  // namespace

extern "C" int32_t vexa_marshal_native_flat_fields(VexaClass* klass, VexaNativeFlatField* out, int32_t capacity) {
  Collector c{out, capacity, 0};
  collect(klass, 0, c);
  return c.count;
}
