// Fixed-size buffers: the attribute read from the field's metadata and the
// IL that copies the buffer's elements between managed and native memory.
//
// The attribute's value blob comes from the image and is checked: its
// element type, a type name, is accepted only when it names one of the
// primitive types (the only element types a fixed buffer may have), and its
// length only when that many elements fit the field's managed size, so a
// copy never leaves the managed field whatever the blob claims. An attribute
// that fails a check counts as absent and the field converts as the
// structure it is declared as.
//
// The native layout and the conversion agree on the bytes one element takes
// (`vexa_marshal_fixed_buffer_native_element_size`): a blittable element
// keeps its size, a character of a non-Unicode buffer takes one byte, any
// other element its managed size.
#include "metadata/marshal/fixed-buffer.h"

#include <string.h>

#include <string_view>

#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/struct-conv.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/little-endian.h"

namespace {

constexpr uint32_t kFieldTable = 0x04000000u;
constexpr uint32_t kHasCustomAttributeField = 1;

struct FixedBufferValue {
  bool seen = false;
  VexaClass* element = nullptr;
  int32_t length = 0;
};

// The primitive class named by a serialized type name ("System.Char", with
// or without an assembly qualification), or null.
VexaClass* primitive_named(std::string_view name) {
  if (const size_t comma = name.find(','); comma != std::string_view::npos) name = name.substr(0, comma);
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  VexaClass* const candidates[] = {
      vexa_defaults.boolean_class, vexa_defaults.char_class,   vexa_defaults.sbyte_class,  vexa_defaults.byte_class,
      vexa_defaults.int16_class,   vexa_defaults.uint16_class, vexa_defaults.int32_class,  vexa_defaults.uint32_class,
      vexa_defaults.int64_class,   vexa_defaults.uint64_class, vexa_defaults.single_class, vexa_defaults.double_class,
  };
  for (VexaClass* klass : candidates) {
    if (!klass) continue;
    const std::string_view ns = klass->name_space, short_name = klass->name;
    if (name.size() == ns.size() + 1 + short_name.size() && name.substr(0, ns.size()) == ns &&
        name[ns.size()] == '.' && name.substr(ns.size() + 1) == short_name)
      return klass;
  }
  return nullptr;
}

// The value blob: prolog 0x0001, the element type as a serialized string
// (compressed length and UTF-8 text), the 32-bit length.
void decode_value(VexaImage* image, uint32_t blob_index, FixedBufferValue* out) {
  uint32_t size = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_index, &size);
  if (!blob || size < 2 || blob[0] != 1 || blob[1] != 0) return;
  const char* end = blob + size;
  uint32_t name_length = 0;
  const char* name = nullptr;
  if (!vexa_metadata_decode_value_bounded(blob + 2, end, &name_length, &name)) return;
  if (name_length > (uint32_t)(end - name) || (uint32_t)(end - name) - name_length < 4) return;
  out->element = primitive_named(std::string_view(name, name_length));
  out->length = (int32_t)vexa_read32(name + name_length);
}

int find_fixed_buffer(VexaImage* image, uint32_t, const char* nspace, const char* name, uint32_t, uint32_t* cols,
                      void* user_data) {
  if (!nspace || !name || strcmp(nspace, "System.Runtime.CompilerServices") != 0 ||
      strcmp(name, "FixedBufferAttribute") != 0)
    return 0;
  auto* found = static_cast<FixedBufferValue*>(user_data);
  found->seen = true;
  decode_value(image, cols[VEXA_CUSTOMATTRIBUTE_VALUE], found);
  return 1;
}

bool is_unicode(VexaType* type) {
  return vexa_class_test_flag(vexa_class_from_vexa_type_internal(type), VEXA_CLASS_UNICODE);
}

}  // namespace

extern "C" {

bool vexa_marshal_shared_get_fixed_buffer_attr(VexaClassField* field, VexaType** etype, int32_t* len) {
  VexaType* ftype = vexa_field_get_type_internal(field);
  if (ftype->byref__ || ftype->type != VEXA_TYPE_VALUETYPE) return false;
  VexaClass* def = vexa_class_get_generic_type_definition(vexa_field_parent(field));
  const uint32_t token = vexa_class_get_field_token(field);
  if (def->image->is_dynamic || (token & 0xFF000000u) != kFieldTable) return false;
  FixedBufferValue found;
  metadata_foreach_custom_attr_from_index(def->image, ((token & 0xFFFFFF) << 5) | kHasCustomAttributeField,
                                          find_fixed_buffer, &found);
  if (!found.seen || !found.element || found.length <= 0) return false;
  const int32_t esize = vexa_class_value_size(found.element, nullptr);
  if (esize <= 0 || found.length > vexa_class_value_size(ftype->data.klass, nullptr) / esize) return false;
  *etype = m_class_get_byval_arg(found.element);
  *len = found.length;
  return true;
}

int32_t vexa_marshal_fixed_buffer_native_element_size(VexaType* field_type, VexaType* etype) {
  VexaClass* eclass = vexa_class_from_vexa_type_internal(etype);
  const int32_t esize = vexa_class_native_size(eclass, nullptr);  // computes the blittable flag
  if (vexa_class_test_flag(eclass, VEXA_CLASS_BLITTABLE)) return esize;
  if (etype->type == VEXA_TYPE_CHAR && !is_unicode(field_type)) return 1;
  return vexa_class_value_size(eclass, nullptr);
}

void vexa_marshal_shared_emit_fixed_buf_conv(VexaMethodBuilder* mb, VexaType* type, VexaType* etype, int32_t len,
                                             int to_object, int32_t* usize) {
  VexaClass* eclass = vexa_class_from_vexa_type_internal(etype);
  const int32_t esize = vexa_class_native_size(eclass, nullptr);
  const int32_t msize = vexa_class_value_size(eclass, nullptr);
  if (vexa_class_test_flag(eclass, VEXA_CLASS_BLITTABLE)) {
    vexa_mb_emit_ldloc(mb, 1);
    vexa_mb_emit_ldloc(mb, 0);
    vexa_mb_emit_icon(mb, len * esize);
    vexa_marshal_emit_cpblk(mb);
    *usize = len * msize;
    return;
  }
  // One element at a time; a character of a non-Unicode buffer is one byte natively.
  const bool narrow_char = etype->type == VEXA_TYPE_CHAR && !is_unicode(type);
  const int32_t native_step = narrow_char ? 1 : msize;
  const int index = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int_class));
  vexa_mb_emit_byte(mb, CEE_LDC_I4_0);
  vexa_mb_emit_stloc(mb, (uint32_t)index);
  const uint32_t loop = vexa_mb_get_label(mb);
  vexa_mb_emit_ldloc(mb, (uint32_t)index);
  vexa_mb_emit_icon(mb, len);
  const uint32_t done = vexa_mb_emit_branch(mb, CEE_BGE);
  vexa_mb_emit_ldloc(mb, 1);
  vexa_mb_emit_ldloc(mb, 0);
  if (narrow_char) {
    vexa_mb_emit_byte(mb, to_object ? CEE_LDIND_U1 : CEE_LDIND_U2);
    vexa_mb_emit_byte(mb, to_object ? CEE_STIND_I2 : CEE_STIND_I1);
  } else {
    vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_ldind(etype));
    vexa_mb_emit_byte(mb, (uint8_t)vexa_type_to_stind(etype));
  }
  vexa_mb_emit_add_to_local(mb, 0, to_object ? native_step : msize);
  vexa_mb_emit_add_to_local(mb, 1, to_object ? msize : native_step);
  vexa_mb_emit_add_to_local(mb, (uint16_t)index, 1);
  vexa_mb_emit_branch_label(mb, CEE_BR, loop);
  vexa_mb_patch_branch(mb, done);
  *usize = len * native_step;
}

}  // extern "C"
