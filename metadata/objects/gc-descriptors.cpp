// Reference bitmaps of a class's instances or static area, one bit per
// 8-byte word (set where the word holds a managed reference), and the GC
// descriptor the collector builds from them. Nested value types contribute
// their own bitmap shifted to the field's place without their header words;
// the fields of an inline-array struct stand for all of its elements. The
// common case fills the caller's 256-bit buffer; larger objects get a new
// zero-filled bitmap that the caller frees. Fields typed by a generic
// parameter occur only in open classes and hold no references there, as the
// field layout counts them.
#include "metadata/objects/gc-descriptors.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

namespace {

constexpr int kWordSize = 8;
constexpr int kBitsPerWord = 64;
constexpr int kLargeInlineArray = 500;

struct Bitmap {
  uintptr_t* bits;
  int size;  // in bits
  int* max_set;
};

void set_reference(Bitmap& b, VexaClassField* field, uint32_t pos) {
  vexa_assert_text((field->offset % kWordSize) == 0, "(m_field_get_offset (field) % wordsize) == 0");
  vexa_assert_text(pos < (uint32_t)b.size, "pos < GINT_TO_UINT32(size) || pos <= GINT_TO_UINT32(max_size)");
  b.bits[pos / kBitsPerWord] |= (uintptr_t)1 << (pos % kBitsPerWord);
  if ((int)pos > *b.max_set) *b.max_set = (int)pos;
}

[[noreturn]] void invalid_field_type(VexaClassField* field, int code) {
  char* klass_name = vexa_type_get_full_name(vexa_field_parent(field));
  vexaeg_g_error("compute_class_bitmap: Invalid type %x for field %s:%s\n", code, klass_name, field->name);
  __builtin_unreachable();
}

bool is_open(VexaClass* klass) {
  return klass->class_kind == VEXA_CLASS_GTD ||
         (klass->class_kind == VEXA_CLASS_GINST && vexa_class_is_open_constructed_type(&klass->byval_arg));
}

void add_element(Bitmap& b, VexaClassField* field, VexaType* type, int32_t byte_offset, int word_offset) {
  const int pos = byte_offset / kWordSize + word_offset;
  type = vexa_type_get_underlying_type(type);
  switch (type->type) {
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_SZARRAY:
      set_reference(b, field, (uint32_t)pos);
      return;
    case VEXA_TYPE_GENERICINST:
      if (!vexa_class_is_valuetype(vexa_class_from_vexa_type_internal(type))) {
        set_reference(b, field, (uint32_t)pos);
        return;
      }
      [[fallthrough]];
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_TYPEDBYREF: {
      VexaClass* fclass = vexa_class_from_vexa_type_internal(type);
      if (vexa_class_test_flag2(fclass, VEXA_CLASS_HAS_REFERENCES)) {
        uintptr_t* nested = vexa_class_compute_bitmap(fclass, b.bits, b.size, pos - 2, b.max_set, 0);
        // A field class larger than its container (a damaged image) got a
        // bitmap of its own, which nothing reads.
        if (nested != b.bits) vexaeg_g_free(nested);
      }
      return;
    }
    case VEXA_TYPE_VAR:
    case VEXA_TYPE_MVAR:
      // Only an open class -- a generic definition, or an instance over a
      // parameter that a generic definition's field names -- has such fields.
      // Its instances are never allocated; the layout counts the fields as
      // holding no references, and so does its bitmap.
      if (is_open(vexa_field_parent(field))) return;
      invalid_field_type(field, type->type);
    default:
      if ((type->type >= VEXA_TYPE_BOOLEAN && type->type <= VEXA_TYPE_R8) || type->type == VEXA_TYPE_I ||
          type->type == VEXA_TYPE_U || type->type == VEXA_TYPE_PTR || type->type == VEXA_TYPE_FNPTR)
        return;
      invalid_field_type(field, type->type);
  }
}

bool counts(VexaClassField* field, VexaType* type, bool statics) {
  const uint16_t attrs = (uint16_t)type->attrs;
  const bool is_static = (attrs & (VEXA_FIELD_ATTR_STATIC | VEXA_FIELD_ATTR_HAS_FIELD_RVA)) != 0;
  if (!statics) return !is_static;
  if (!is_static || (attrs & VEXA_FIELD_ATTR_LITERAL)) return false;
  return field->offset != -1 && field->offset != -2;  // thread-static and collectible statics live elsewhere
}

// Visits one class's own fields; false when a by-reference field ended the visit.
void visit_fields(Bitmap& b, VexaClass* p, int word_offset, bool statics) {
  VexaClassField* fields = p->fields;
  const uint32_t count = fields ? vexa_class_get_field_count(p) : 0;
  for (uint32_t i = 0; i < count; i++) {
    VexaClassField* field = &fields[i];
    VexaType* type = field->type.load(std::memory_order_acquire);
    if (!type || !counts(field, type, statics)) continue;
    if (type->byref__) return;
    vexa_assert_text(vexa_class_test_flag2(vexa_field_parent(field), VEXA_CLASS_FIELDS_INITED),
                     "m_class_is_fields_inited (m_field_get_parent (field))");
    int elements = 1;
    int32_t element_size = 0;
    if (vexa_class_test_flag(p, VEXA_CLASS_IS_INLINEARRAY) && vexa_class_test_flag(p, VEXA_CLASS_VALUETYPE)) {
      elements = p->inlinearray_value;
      if (elements > kLargeInlineArray)
        vexaeg_g_warning("Large number of iterations detected when creating a GC bitmap, might affect performance.");
      uint32_t align = 0;
      element_size = vexa_type_is_reference(type) ? kWordSize
                                                  : vexa_class_value_size(vexa_class_from_vexa_type_internal(type), &align);
    }
    for (int k = 0; k < elements; k++) add_element(b, field, type, field->offset + k * element_size, word_offset);
  }
}

}  // namespace

extern "C" {

uintptr_t* vexa_class_compute_bitmap(VexaClass* klass, uintptr_t* bitmap, int size, int offset, int* max_set,
                                     int static_fields) {
  const int max_size = (static_fields ? klass->sizes.class_size : klass->instance_size) / kWordSize;
  if (max_size > size) {
    vexa_assert_text(offset <= 0, "offset <= 0");
    bitmap = vexaeg_new0(uintptr_t, (max_size + kBitsPerWord - 1) / kBitsPerWord);
    size = max_size;
  }
  if (!static_fields && vexa_gc_is_moving() && klass->image == vexa_defaults.corlib &&
      strcmp(klass->name, "Ephemeron") == 0) {
    memset(bitmap, 0, (size_t)((size + kBitsPerWord - 1) / kBitsPerWord) * sizeof(uintptr_t));
    *max_set = 0;
    return bitmap;
  }
  Bitmap b{bitmap, size, max_set};
  for (VexaClass* p = klass; p; p = static_fields ? nullptr : p->parent) visit_fields(b, p, offset, static_fields != 0);
  return bitmap;
}

void vexa_class_compute_gc_descriptor(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_INITED)) vexa_class_init_internal(klass);
  if (vexa_class_test_flag2(klass, VEXA_CLASS_GC_DESCR_INITED)) return;
  uintptr_t buffer[kVexaBitmapBufferWords] = {};
  uintptr_t* bitmap = buffer;
  int max_set = 0;
  void* descr;
  if (klass == vexa_defaults.string_class) {
    descr = vexa_gc_make_descr_for_string(buffer, 2);
  } else if (klass->rank) {
    VexaClass* element = klass->element_class;
    vexa_class_compute_gc_descriptor(element);
    const int vector = klass->byval_arg.type == VEXA_TYPE_SZARRAY;
    if (!vexa_class_is_valuetype(element)) {
      buffer[0] = 1;
      descr = vexa_gc_make_descr_for_array(vector, buffer, 1, kWordSize);
    } else {
      const int32_t element_size = vexa_array_element_size(klass);
      bitmap = vexa_class_compute_bitmap(element, buffer, kVexaBitmapBufferBits, -2, &max_set, 0);
      descr = vexa_gc_make_descr_for_array(vector, bitmap, element_size / kWordSize, (size_t)element_size);
    }
  } else {
    bitmap = vexa_class_compute_bitmap(klass, buffer, kVexaBitmapBufferBits, 0, &max_set, 0);
    descr = vexa_gc_make_descr_for_object(bitmap, max_set + 1, (size_t)klass->instance_size);
  }
  if (bitmap != buffer) vexaeg_g_free(bitmap);
  vexa_class_publish_gc_descriptor(klass, reinterpret_cast<uintptr_t>(descr));
}

}  // extern "C"
