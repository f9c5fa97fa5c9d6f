// The underlying type of an enum: the type of its first instance field, read
// from the Field rows of the class (inflated for a generic instance).
#include "eglib/glib.h"
#include "metadata/types/class-internals.h"
#include "metadata/image/image.h"
#include "metadata/loader/signatures.h"
#include "utils/assert-text.h"

extern "C" {

// Walks the enum's Field rows in order and parses the signature of the first row whose static bit
// is clear. Parsing uses the generic definition's container, so the type may name type parameters;
// for a generic instance it is then inflated with the instance's context and copied into the
// class's image. An enum with no such row gets a type load error and null.
VexaType* vexa_class_find_enum_basetype(VexaClass* klass, VexaError* error) {
  error_init(error);
  vexa_assert_text(vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE), "m_class_is_enumtype (klass)");
  VexaClass* definition = vexa_class_get_generic_type_definition(klass);
  VexaGenericContainer* container = vexa_class_try_get_generic_container(definition);
  if (klass->class_kind == VEXA_CLASS_GINST) vexa_assert(container);
  VexaImage* image = klass->image;
  const uint32_t first = vexa_class_get_first_field_idx(klass);
  const uint32_t count = vexa_class_get_field_count(klass);
  const uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_FIELD);
  // The second bound stops at the end of the table when the class's range runs past it: first 8,
  // count 5 and 10 rows reads only rows 8 and 9.
  for (uint32_t i = first; i < first + count && i < rows; i++) {
    uint32_t cols[3];
    vexa_metadata_decode_table_row(image, VEXA_TABLE_FIELD, (int)i, cols, 3);
    if (cols[0] & 0x10) continue;  // static
    uint32_t length = 0;
    const char* blob = vexa_metadata_blob_heap_bounded(image, cols[2], &length);
    if (!blob || length == 0 || *blob != 0x06) {
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid field signature %x, expected 0x6 but got %x", cols[2],
                           blob && length ? (uint8_t)*blob : 0);
      return nullptr;
    }
    VexaType* type = vexa_metadata_parse_type_bounded(image, container, (short)cols[0], 0, blob + 1, blob + length,
                                                      nullptr, error);
    if (!type) return nullptr;
    if (klass->class_kind == VEXA_CLASS_GINST) {
      VexaType* inflated = vexa_class_inflate_generic_type_checked(type, vexa_class_get_context(klass), error);
      if (!inflated) return nullptr;
      // Inflation may hand back a shared record, so the field's flags are written to a copy made
      // for this enum.
      VexaType* own = vexa_metadata_type_dup(image, inflated);
      vexa_metadata_free_type(inflated);
      own->attrs = (uint16_t)cols[0];
      return own;
    }
    return type;
  }
  vexa_error_set_type_load_class(error, klass, "Could not find base type");
  return nullptr;
}

VexaType* vexa_class_enum_basetype(VexaClass* klass) { return vexa_class_enum_basetype_internal(klass); }

}  // extern "C"
