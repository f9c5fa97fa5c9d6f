// Member and size queries of a class: sizes, fields by token, name and
// iteration with lazily resolved types, default values and RVA data,
// properties and events, nested types, enums and the plain accessors of the
// embedding interface. Each query sets up only what it needs.
//
// Field types, default values and RVA data are published lock-free: the
// data first, a barrier, then the pointer readers test. RVA data and
// constant blobs are read only within the section and blob that hold them;
// a field whose data would run past them (a blob shorter than its constant's
// type) answers null.
#include <string.h>

#include <atomic>
#include <string>

#include "eglib/glib.h"
#include "metadata/types/class-create-shared.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/element-types.h"
#include "metadata/loader/generic-instances.h"
#include "metadata/image/image.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

// Copies the g-allocated name into a std::string and frees the original, so callers need no
// cleanup; a null name becomes an empty string. The error paths pass the temporary's c_str()
// straight into a call, which works because the temporary lives until that call returns.
std::string reflection_name(VexaClass* k) {
  char* s = vexa_type_get_name_full(&k->byval_arg, VEXA_TYPE_NAME_FORMAT_REFLECTION);
  std::string r = s ? s : "";
  vexaeg_g_free(s);
  return r;
}

// Pointer subtraction gives the zero-based position, so `field` must point into its parent's
// `fields` array. A copy of the struct made elsewhere would give a meaningless index.
int32_t field_index(VexaClassField* field) {
  VexaClass* parent = vexa_field_parent(field);
  return (int32_t)(field - parent->fields);
}

// The release store orders the type's construction before the pointer.
void publish_type(VexaClassField* field, VexaType* type) { field->type.store(type, std::memory_order_release); }

// The default-value table of a class for a swizzle (tag 7 for 1), created on first use.
VexaFieldDefaultValue* def_values(VexaClass* klass, int swizzle) {
  void* table = swizzle == 1 ? vexa_class_get_field_def_values(klass)
                             : vexa_class_get_field_def_values_with_swizzle(klass, swizzle);
  // A table that already exists is reused, which keeps entries filled by earlier lookups.
  if (table) return static_cast<VexaFieldDefaultValue*>(table);
  uint32_t count = vexa_class_get_field_count(klass);
  // Zeroed memory matters: a null `data` in an entry means "not loaded yet". A class with no
  // fields still gets room for one entry, so the size asked for is not zero.
  void* fresh = vexa_class_alloc0(klass, (count ? count : 1) * (uint32_t)sizeof(VexaFieldDefaultValue));
  table = swizzle == 1 ? vexa_class_set_field_def_values(klass, fresh)
                       : vexa_class_set_field_def_values_with_swizzle(klass, fresh, swizzle);
  // Return what the setter handed back rather than `fresh`, so that callers index the table the
  // class reports as its own.
  return static_cast<VexaFieldDefaultValue*>(table);
}

// The Constant row `row` (1-based) of `image`: its element type and value
// blob (with the length prefix the constant readers expect), or null when the
// blob is shorter than a value of that type.
const char* constant_blob(VexaImage* image, uint32_t row, uint32_t* def_type) {
  uint32_t cols[VEXA_CONSTANT_SIZE];
  // Constant rows are numbered from 1 while the decoder counts from 0, hence the subtraction.
  vexa_metadata_decode_table_row(image, VEXA_TABLE_CONSTANT, (int)row - 1, cols, VEXA_CONSTANT_SIZE);
  uint32_t length = 0;
  // This lookup supplies the payload length and the bounds check. Its pointer is dropped, because
  // callers need the blob with its prefix, which the second lookup at the end fetches.
  if (!vexa_metadata_blob_heap_bounded(image, cols[VEXA_CONSTANT_VALUE], &length)) return nullptr;
  // A number holds its own size; a null class constant is a 4-byte zero; a
  // string may be empty.
  uint32_t needed = 0;
  // For an element type of size 4, a blob of length 2 fails the test below and gives null, while
  // length 4 passes. Types outside these two cases keep `needed` at 0, so even an empty blob is
  // accepted for them.
  VexaElementTypeInfo info = vexa_element_type_info(cols[VEXA_CONSTANT_TYPE]);
  if (info.kind >= VEXA_ELEMENT_INT32 && info.kind <= VEXA_ELEMENT_FLOAT64)
    needed = info.size;
  else if (cols[VEXA_CONSTANT_TYPE] == VEXA_TYPE_CLASS)
    needed = 4;
  // `*def_type` is written after this check, so a null result leaves the caller's variable as it
  // was.
  if (length < needed) return nullptr;
  *def_type = cols[VEXA_CONSTANT_TYPE];
  return vexa_metadata_blob_heap(image, cols[VEXA_CONSTANT_VALUE]);
}

// Rows belong to the generic definition, so an instance's field gets the token of the field at the
// same position there. The first field index counts from 0 and token rows from 1: with a first
// index of 10, the field at position 2 gets 0x0400000D. The index is not translated here, unlike
// in vexa_class_get_field_token.
uint32_t field_token_of(VexaClassField* field) {
  VexaClass* parent = vexa_field_parent(field);
  VexaClass* def = vexa_class_get_generic_type_definition(parent);
  return 0x04000000u | (vexa_class_get_first_field_idx(def) + (uint32_t)field_index(field) + 1);
}

// The result can be null, which the iterators and token lookups test before they touch the array.
VexaClassPropertyInfo* property_info(VexaClass* k) {
  return reinterpret_cast<VexaClassPropertyInfo*>(vexa_class_get_property_info(k));
}
VexaClassEventInfo* event_info(VexaClass* k) { return reinterpret_cast<VexaClassEventInfo*>(vexa_class_get_event_info(k)); }

}  // namespace

extern "C" {

// ---------------------------------------------------------------------------
// Sizes.

int32_t vexa_class_instance_size(VexaClass* klass) {
  // Initialization runs on demand: `instance_size` is read after the flag test, so a caller need
  // not have initialized the class.
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_init_internal(klass);
  return klass->instance_size;
}

int32_t vexa_class_min_align(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_SIZE_INITED)) vexa_class_init_internal(klass);
  return klass->min_align;
}

// Needs both the class initialization and the field setup, tested separately because they are
// tracked by separate flags. An array answers 0: for a class with a rank, `sizes` is read as the
// element size, as vexa_array_element_size does.
int32_t vexa_class_data_size(VexaClass* klass) {
  if (!vexa_class_test_flag(klass, VEXA_CLASS_INITED)) vexa_class_init_internal(klass);
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_FIELDS_INITED)) vexa_class_setup_fields(klass);
  return klass->rank ? 0 : klass->sizes.class_size;
}

// Takes the array class itself, unlike vexa_class_array_element_size, which takes the class of the
// element.
int32_t vexa_array_element_size(VexaClass* ac) {
  vexa_assert_text(ac->rank != 0, "m_class_get_rank (ac)");
  if (!vexa_class_test_flag(ac, VEXA_CLASS_SIZE_INITED)) vexa_class_setup_fields(ac);
  return ac->sizes.element_size;
}

// Answers how many bytes one element of type `klass` takes inside an array. The loop peels the
// type until its size is known: an enum is replaced by its underlying type and a generic instance
// by its container's type. For an enum over a 16-bit integer, the first pass steps to the element
// class and the second returns 2.
int32_t vexa_class_array_element_size(VexaClass* klass) {
  VexaType* type = &klass->byval_arg;
  // The bound stops a chain of types that does not come to an end; running out of passes gives 0.
  for (int guard = 0; guard < 64; guard++) {
    VexaElementKind kind = vexa_element_kind(type->type);
    // Kinds with a fixed size are answered from the element type table. The three excluded kinds
    // depend on the class or type behind them and go on to the switch.
    if (kind != VEXA_ELEMENT_NONE && kind != VEXA_ELEMENT_VALUE && kind != VEXA_ELEMENT_COMPOSITE)
      return vexa_element_type_info(type->type).size;
    switch (type->type) {
      case VEXA_TYPE_VALUETYPE:
        if (vexa_class_test_flag(type->data.klass, VEXA_CLASS_ENUMTYPE)) {
          VexaClass* element = type->data.klass->element_class;
          // An enum whose element class is itself (a failed load) has no element size.
          if (!element || element == type->data.klass) return 0;
          type = &element->byval_arg;
          continue;
        }
        // Measures `klass`, the class asked about, and not the type the loop has reached.
        return vexa_class_value_size(klass, nullptr);
      case VEXA_TYPE_GENERICINST:
        // The container is used to tell what sort of type the instance is, not to measure it. A
        // generic struct is measured through `klass`, because its size can depend on the type
        // arguments; a generic enum goes round the loop again to reach its underlying type.
        type = &type->data.generic_class->container_class->byval_arg;
        if (type->type == VEXA_TYPE_VALUETYPE && !vexa_class_test_flag(type->data.klass, VEXA_CLASS_ENUMTYPE))
          return vexa_class_value_size(klass, nullptr);
        // A generic reference type is stored in the array as an 8-byte pointer, whatever the size
        // of its objects.
        if (type->type != VEXA_TYPE_VALUETYPE) return 8;
        continue;
      case VEXA_TYPE_VAR:
      case VEXA_TYPE_MVAR: {
        // vexa_type_size reports the alignment through this variable; the value is not used here.
        int align = 1;
        return vexa_type_size(type, &align);
      }
      default: vexaeg_g_error("unknown type 0x%02x in vexa_class_array_element_size", type->type);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Fields.

void vexa_field_resolve_type(VexaClassField* field, VexaError* error) {
  // The result is delivered through `field->type`, not returned. Failure leaves that pointer null
  // and records the reason both in `error` and, as a load failure, on the class.
  error_init(error);
  VexaClass* klass = vexa_field_parent(field);
  const int32_t idx = field_index(field);
  // An instance does not decode a signature of its own. It takes the type of the field at the same
  // index in the generic definition and substitutes its own type arguments through the class
  // context.
  if (klass->class_kind == VEXA_CLASS_GINST) {
    vexa_assert_text(!vexa_field_is_from_update(field), "field_idx != -1");
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    // The definition's `fields` array has to exist before it is indexed. Its field types may still
    // be null afterwards, which is why the pointer is tested next.
    vexa_class_setup_basic_field_info(gtd);
    VexaClassField* gfield = &gtd->fields[idx];
    VexaType* gtype = gfield->type.load(std::memory_order_acquire);
    if (!gtype) {
      // Resolving on the definition stores the type there, so other instances of the same
      // definition can reuse it.
      vexa_field_resolve_type(gfield, error);
      gtype = gfield->type.load(std::memory_order_acquire);
      if (!gtype) {
        vexa_class_set_type_load_failure(klass, "Could not load generic type of field '%s:%s' (%d) due to: %s",
                                         reflection_name(gtd).c_str(), field->name, idx,
                                         is_ok(error) ? "" : vexa_error_get_message(error));
        return;
      }
    }
    VexaType* inflated = vexa_class_inflate_generic_type_with_mempool(klass->image, gtype, vexa_class_get_context(klass), error);
    if (!is_ok(error)) {
      vexa_class_set_type_load_failure(klass, "Could not load instantiated type of field '%s:%s' (%d) due to: %s",
                                       reflection_name(klass).c_str(), field->name, idx, vexa_error_get_message(error));
      // Null also means "not resolved", so a later request for this type tries again.
      publish_type(field, nullptr);
      return;
    }
    // When inflation succeeds but yields no new type, the definition's type is used as it stands.
    publish_type(field, inflated ? inflated : gtype);
    return;
  }
  VexaImage* image = klass->image;
  vexa_assert_text(!image->is_dynamic, "!image_is_dynamic (image)");
  // A generic definition supplies its container so that type parameters in the signature can be
  // bound to it; other classes pass null.
  VexaGenericContainer* container = klass->class_kind == VEXA_CLASS_GTD ? vexa_class_get_generic_container(klass) : nullptr;
  uint32_t cols[VEXA_FIELD_SIZE];
  // The decoder takes a zero-based row, so the first field index plus the position is used without
  // adding 1.
  vexa_metadata_decode_table_row(image, VEXA_TABLE_FIELD, (int)(vexa_class_get_first_field_idx(klass) + idx), cols,
                                 VEXA_FIELD_SIZE);
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, cols[VEXA_FIELD_SIGNATURE], &length);
  VexaType* type = nullptr;
  // A usable signature is present, not empty and begins with the byte 0x06. The type itself starts
  // at the next byte, and `blob + length` marks where the parser has to stop.
  if (!blob || !length || *blob != 0x06) {
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Invalid field signature %x", cols[VEXA_FIELD_SIGNATURE]);
  } else {
    // The field's flags go into the parser so that they end up in the type's `attrs`, which the
    // rest of the code tests for static, default value and RVA.
    type = vexa_metadata_parse_type_bounded(image, container, (short)cols[VEXA_FIELD_FLAGS], 0, blob + 1, blob + length,
                                            nullptr, error);
  }
  if (!type) {
    vexa_class_set_type_load_failure(klass, "Could not load type of field '%s:%s' (%d) due to: %s",
                                     reflection_name(klass).c_str(), field->name, idx, vexa_error_get_message(error));
  }
  publish_type(field, type);
}

// The first load is the fast path for a type already published. Otherwise the field is resolved
// and the pointer read again, since resolving reports through the field. On failure the result is
// null and the caller owns the filled `error`.
VexaType* vexa_field_get_type_checked(VexaClassField* field, VexaError* error) {
  error_init(error);
  VexaType* type = field->type.load(std::memory_order_acquire);
  if (!type) {
    vexa_field_resolve_type(field, error);
    type = field->type.load(std::memory_order_acquire);
  }
  return type;
}

// For callers without an error to fill: a failure is logged and cleaned up here, and they see just
// a null type.
VexaType* vexa_field_get_type_internal(VexaClassField* field) {
  VexaError error;
  VexaType* type = vexa_field_get_type_checked(field, &error);
  if (!is_ok(&error)) {
    vexaeg_g_warning("Could not load field's type due to %s", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
  }
  return type;
}

const char* vexa_field_get_name(VexaClassField* field) { return field->name; }
VexaClass* vexa_field_get_parent(VexaClassField* field) { return vexa_field_parent(field); }

// Gets the flags without forcing the type to load, so it also works for a field whose type cannot
// be resolved. With no type yet, it reads the flags column of the field's row; an instance asks
// its definition, which owns the rows.
uint32_t vexa_field_get_flags(VexaClassField* field) {
  if (VexaType* type = field->type.load(std::memory_order_acquire)) return type->attrs;
  VexaClass* klass = vexa_field_parent(field);
  if (klass->class_kind == VEXA_CLASS_GINST) {
    VexaClass* gtd = vexa_class_get_generic_class(klass)->container_class;
    vexa_class_setup_basic_field_info(gtd);
    return vexa_field_get_flags(&gtd->fields[field_index(field)]);
  }
  vexa_assert_text(!klass->image->is_dynamic, "!image_is_dynamic (image)");
  return vexa_metadata_decode_table_row_col(klass->image, VEXA_TABLE_FIELD,
                                            (int)(vexa_class_get_first_field_idx(klass) + field_index(field)),
                                            VEXA_FIELD_FLAGS);
}

VexaClassField* vexa_class_get_field(VexaClass* klass, uint32_t field_token) {
  vexa_assert_text((field_token >> 24) == VEXA_TABLE_FIELD,
                   "vexa_metadata_token_code (field_token) == VEXA_TOKEN_FIELD_DEF");
  vexa_class_setup_fields(klass);
  // Failure is tested on the starting class, before any base class is searched.
  if (vexa_class_has_failure(klass)) return nullptr;
  const uint32_t row = field_token & 0xFFFFFF;
  // The token may name an inherited field, so the base classes are searched too.
  for (VexaClass* k = klass; k; k = k->parent) {
    if (!k->fields) continue;
    const uint32_t first = vexa_class_get_first_field_idx(vexa_class_get_generic_type_definition(k));
    const uint32_t count = vexa_class_get_field_count(k);
    if (k->image->uncompressed_tables) {
      // With uncompressed tables the row is not turned into a position by arithmetic. The name in
      // the token's row is compared with each field's name by pointer, not by content, which
      // relies on both pointing into the same string heap.
      const char* name = vexa_metadata_string_heap(
          k->image, vexa_metadata_decode_table_row_col(k->image, VEXA_TABLE_FIELD, (int)row - 1, VEXA_FIELD_NAME));
      for (uint32_t i = 0; i < count; i++)
        if (k->fields[i].name == name) return &k->fields[i];
      continue;
    }
    // `first` counts from 0 and `row` from 1. With `first` 10 and three fields, rows 11 to 13
    // match, and row 12 gives `fields[1]`.
    if (row > first && row <= first + count) return &k->fields[row - first - 1];
  }
  return nullptr;
}

// `*iter` holds the next position as an integer, so it must start as null and be passed back
// unchanged. Setup and the failure test run on that first call. At the end `*iter` stays put, and
// further calls keep returning null.
VexaClassField* vexa_class_get_fields_internal(VexaClass* klass, void** iter) {
  if (!*iter) {
    vexa_class_setup_fields(klass);
    if (vexa_class_has_failure(klass)) return nullptr;
  }
  auto pos = reinterpret_cast<uintptr_t>(*iter);
  if (!klass->fields || pos >= vexa_class_get_field_count(klass)) return nullptr;
  *iter = reinterpret_cast<void*>(pos + 1);
  return &klass->fields[pos];
}

// Same iteration as above, but with the basic setup and no failure test, so a returned field may
// have a null `type`. Read it through vexa_field_get_type_checked or vexa_field_get_type_internal.
VexaClassField* vexa_class_get_fields_lazy(VexaClass* klass, void** iter) {
  if (!*iter) vexa_class_setup_basic_field_info(klass);
  auto pos = reinterpret_cast<uintptr_t>(*iter);
  if (!klass->fields || pos >= vexa_class_get_field_count(klass)) return nullptr;
  *iter = reinterpret_cast<void*>(pos + 1);
  return &klass->fields[pos];
}

// Searches from `klass` towards its bases, so a field in a derived class hides one of the same
// name further up. When `type` is given, a field with the right name but another type is passed
// over and the search goes on.
VexaClassField* vexa_class_get_field_from_name_full(VexaClass* klass, const char* name, VexaType* type) {
  vexa_class_setup_fields(klass);
  if (vexa_class_has_failure(klass)) return nullptr;
  for (VexaClass* k = klass; k; k = k->parent) {
    void* iter = nullptr;
    while (VexaClassField* f = vexa_class_get_fields_internal(k, &iter)) {
      if (strcmp(f->name, name) != 0) continue;
      if (type) {
        // The comparison uses the field's type in the generic definition. For a field declared
        // with a type parameter, the caller must therefore pass the type parameter and not the
        // type argument of the instance.
        VexaClassField* gfield = vexa_metadata_get_corresponding_field_from_generic_type_definition(f);
        vexa_assert_text(gfield != nullptr, "gfield != NULL");
        VexaType* gtype = vexa_field_get_type_internal(gfield);
        // A field whose type cannot be loaded counts as no match instead of ending the search.
        if (!gtype || !vexa_metadata_type_equal_full(gtype, type, 1)) continue;
      }
      return f;
    }
  }
  return nullptr;
}

VexaClassField* vexa_class_get_field_from_name(VexaClass* klass, const char* name) {
  return vexa_class_get_field_from_name_full(klass, name, nullptr);
}

uint32_t vexa_class_get_field_token(VexaClassField* field) {
  for (VexaClass* k = vexa_field_parent(field); k; k = k->parent) {
    if (!k->fields) continue;
    const uint32_t count = vexa_class_get_field_count(k);
    // The owner is found by address: the field has to lie inside this class's `fields` array.
    if (field < k->fields || field >= k->fields + count) continue;
    VexaClass* def = vexa_class_get_generic_type_definition(k);
    uint32_t index = vexa_class_get_first_field_idx(def) + (uint32_t)(field - k->fields) + 1;
    // The computed row goes through a translation for the definition's image before it is put in
    // the token, so it can differ from plain position arithmetic.
    return 0x04000000u | vexa_metadata_translate_token_index(def->image, VEXA_TABLE_FIELD, index);
  }
  vexa_assert_not_reached();
}

// The result has the form "type:field" and belongs to the caller, who releases it with
// vexaeg_g_free.
char* vexa_field_full_name(VexaClassField* field) {
  char* klass = vexa_type_get_full_name(vexa_field_parent(field));
  char* r = vexaeg_g_strdup_printf("%s:%s", klass, field->name);
  vexaeg_g_free(klass);
  return r;
}

// The caller must know that the field has a default: the assertion stops on a field without that
// attribute. `*def_type` is set when a blob is returned and left alone when the result is null.
const char* vexa_class_get_field_default_value(VexaClassField* field, int* def_type) {
  VexaType* type = vexa_field_get_type_internal(field);
  vexa_assert_text(type && (type->attrs & VEXA_FIELD_ATTR_HAS_DEFAULT), "field->type->attrs & FIELD_ATTRIBUTE_HAS_DEFAULT");
  vexa_assert_text(!vexa_field_is_from_update(field), "!m_field_is_from_update (field)");
  VexaClass* klass = vexa_field_parent(field);
  const int32_t idx = field_index(field);
  vexa_assert(idx >= 0 && (uint32_t)idx < vexa_class_get_field_count(klass));
  VexaFieldDefaultValue& entry = def_values(klass, 1)[idx];
  // Seeing a non-null `data` here guarantees that `def_type` is visible too, because it is written
  // before the release store.
  if (!entry.data.load(std::memory_order_acquire)) {
    VexaClass* def = vexa_class_get_generic_type_definition(klass);
    // Constants are attached to the definition's field, so an instance looks them up by the
    // definition's token. Row 0 means that there is none.
    uint32_t row = vexa_metadata_get_constant_index(def->image, field_token_of(field), 0);
    if (!row) return nullptr;
    vexa_assert_text(!(type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA), "!(field->type->attrs & FIELD_ATTRIBUTE_HAS_FIELD_RVA)");
    uint32_t type = 0;
    const char* blob = constant_blob(def->image, row, &type);
    // A failed lookup leaves the entry empty, so the next call repeats the work.
    if (!blob) return nullptr;
    // Two threads may both get here. They read the same Constant row and so write the same type
    // and pointer, which is why no compare-and-swap is needed, unlike in vexa_field_get_rva.
    entry.def_type = type;
    std::atomic_thread_fence(std::memory_order_seq_cst);
    entry.data.store(blob, std::memory_order_release);
  }
  *def_type = (int)entry.def_type;
  return entry.data.load(std::memory_order_acquire);
}

// Returns the field's initial data from the image, or a copy in class memory for swizzles 2, 4 and
// 8. The result is kept per class and swizzle, so later calls return the same pointer.
const char* vexa_field_get_rva(VexaClassField* field, int swizzle) {
  VexaType* type = vexa_field_get_type_internal(field);
  vexa_assert_text(type && (type->attrs & VEXA_FIELD_ATTR_HAS_FIELD_RVA), "field->type->attrs & FIELD_ATTRIBUTE_HAS_FIELD_RVA");
  vexa_assert_text(!vexa_field_is_from_update(field), "!m_field_is_from_update (field)");
  VexaClass* klass = vexa_field_parent(field);
  const int32_t idx = field_index(field);
  const int table_swizzle = swizzle == 2 || swizzle == 4 || swizzle == 8 ? swizzle : 1;
  VexaFieldDefaultValue& entry = def_values(klass, table_swizzle)[idx];
  if (const char* data = entry.data.load(std::memory_order_acquire)) return data;
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  uint32_t rva = 0;
  // The RVA is recorded on the definition's field row, which an instance shares by position.
  vexa_metadata_field_info(def->image, vexa_class_get_first_field_idx(def) + (uint32_t)idx, nullptr, &rva, nullptr);
  if (!rva) {
    vexaeg_g_warning("field %s in %s should have RVA data, but hasn't", field->name, klass->name);
    return nullptr;
  }
  uint32_t available = 0;
  // `available` receives the number of bytes that can be read from the mapped address; the field's
  // size is checked against it below.
  const char* mapped = vexa_image_rva_map_bounded(def->image, rva, &available);
  int align = 1;
  const int size = vexa_type_size(type, &align);
  // The data must lie within its section: a field whose size runs past it has none.
  if (!mapped || size < 0 || (uint32_t)size > available) return nullptr;
  // Swizzles other than 2, 4 and 8 share the unswizzled table with swizzle 1,
  // so they store the mapped data as it is: a copy in 8-byte elements there
  // would drop the tail of a small field for every later reader.
  const char* data = mapped;
  if (table_swizzle != 1) {
    // Class memory is used because the pointer is handed out and must outlive this call. The copy
    // is cut down to whole elements: 12 bytes with swizzle 4 copy in full, while 10 bytes copy 8
    // and leave the last two zero.
    auto* copy = static_cast<char*>(vexa_class_alloc0(klass, (uint32_t)(size ? size : 1)));
    // Little-endian file order equals this target's order: whole elements copy unchanged.
    memcpy(copy, mapped, (size_t)(size / table_swizzle * table_swizzle));
    data = copy;
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  const char* expected = nullptr;
  // If another thread published first, its pointer is returned, so callers agree on one address.
  // The copy made here then stays unused in class memory.
  if (!entry.data.compare_exchange_strong(expected, data, std::memory_order_acq_rel)) return expected;
  return data;
}

// A default value takes precedence over RVA data, and a field with neither gives null. The
// constant's type is dropped; callers who need it use vexa_class_get_field_default_value.
const char* vexa_field_get_data(VexaClassField* field) {
  const uint32_t flags = vexa_field_get_flags(field);
  if (flags & VEXA_FIELD_ATTR_HAS_DEFAULT) {
    int def_type = 0;
    return vexa_class_get_field_default_value(field, &def_type);
  }
  if (flags & VEXA_FIELD_ATTR_HAS_FIELD_RVA) return vexa_field_get_rva(field, 1);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Properties, events, nested types.

VexaProperty* vexa_class_get_properties(VexaClass* klass, void** iter) {
  // Setup runs when the iteration starts. `*iter` then counts positions, as in the field
  // iterators.
  if (!*iter) vexa_class_setup_properties(klass);
  VexaClassPropertyInfo* info = property_info(klass);
  auto pos = reinterpret_cast<uintptr_t>(*iter);
  if (!info || pos >= info->count) return nullptr;
  *iter = reinterpret_cast<void*>(pos + 1);
  return &info->properties[pos];
}

// Starting a new iteration on each class also sets up its properties, so the bases need no
// preparation. The nearest match wins.
VexaProperty* vexa_class_get_property_from_name_internal(VexaClass* klass, const char* name) {
  for (VexaClass* k = klass; k; k = k->parent) {
    void* iter = nullptr;
    while (VexaProperty* p = vexa_class_get_properties(k, &iter))
      if (!strcmp(p->name, name)) return p;
  }
  return nullptr;
}

uint32_t vexa_class_get_property_token(VexaProperty* prop) {
  for (VexaClass* k = prop->parent; k; k = k->parent) {
    VexaClassPropertyInfo* info = property_info(k);
    // A class without property info is skipped, as is one whose array does not contain `prop`. For
    // a match, `info->first` counts from 0: with `first` 4, the property at position 2 gets
    // 0x17000007.
    if (!info || prop < info->properties || prop >= info->properties + info->count) continue;
    return 0x17000000u | (info->first + (uint32_t)(prop - info->properties) + 1);
  }
  vexa_assert_not_reached();
}

// Unlike a field's default, this is not cached: the Constant row is looked up and decoded on each
// call. `*def_type` keeps its old value when the result is null.
const char* vexa_class_get_property_default_value(VexaProperty* property, int* def_type) {
  vexa_assert_text(property->attrs & 0x1000, "property->attrs & PROPERTY_ATTRIBUTE_HAS_DEFAULT");
  VexaClass* def = vexa_class_get_generic_type_definition(property->parent);
  uint32_t row = vexa_metadata_get_constant_index(def->image, vexa_class_get_property_token(property), 0);
  if (!row) return nullptr;
  uint32_t type = 0;
  const char* blob = constant_blob(def->image, row, &type);
  if (blob) *def_type = (int)type;
  return blob;
}

VexaEvent* vexa_class_get_events(VexaClass* klass, void** iter) {
  if (!*iter) vexa_class_setup_events(klass);
  VexaClassEventInfo* info = event_info(klass);
  auto pos = reinterpret_cast<uintptr_t>(*iter);
  if (!info || pos >= info->count) return nullptr;
  *iter = reinterpret_cast<void*>(pos + 1);
  return &info->events[pos];
}

// Works like the property token lookup, by address range in the event arrays, but with the table
// prefix 0x14.
uint32_t vexa_class_get_event_token(VexaEvent* event) {
  for (VexaClass* k = event->parent; k; k = k->parent) {
    VexaClassEventInfo* info = event_info(k);
    if (!info || event < info->events || event >= info->events + info->count) continue;
    return 0x14000000u | (info->first + (uint32_t)(event - info->events) + 1);
  }
  vexa_assert_not_reached();
}

VexaClass* vexa_class_get_nested_types(VexaClass* klass, void** iter) {
  if (!vexa_class_test_flag2(klass, VEXA_CLASS_NESTED_CLASSES_INITED)) vexa_class_setup_nested_types(klass);
  // Here `*iter` holds a list cell, not a position. It becomes null at the end, so one more call
  // would start again from the first nested type; stop at the first null result.
  auto* cell = static_cast<GList*>(*iter);
  cell = cell ? cell->next : vexa_class_get_nested_classes_property(klass);
  *iter = cell;
  return cell ? static_cast<VexaClass*>(cell->data) : nullptr;
}

// The member of a generic definition at the position of an instance's member.
VexaClassField* vexa_metadata_get_corresponding_field_from_generic_type_definition(VexaClassField* field) {
  VexaClass* parent = vexa_field_parent(field);
  // A field whose parent is not a generic instance is its own counterpart and comes back
  // unchanged.
  if (parent->class_kind != VEXA_CLASS_GINST) return field;
  VexaClass* gtd = vexa_class_get_generic_class(parent)->container_class;
  vexa_class_setup_basic_field_info(gtd);
  return &gtd->fields[field_index(field)];
}

VexaProperty* vexa_metadata_get_corresponding_property_from_generic_type_definition(VexaProperty* property) {
  VexaClass* parent = property->parent;
  if (parent->class_kind != VEXA_CLASS_GINST) return property;
  VexaClass* gtd = vexa_class_get_generic_class(parent)->container_class;
  vexa_class_setup_properties(gtd);
  VexaClassPropertyInfo* info = property_info(parent);
  VexaClassPropertyInfo* ginfo = property_info(gtd);
  // Instance and definition keep their properties in the same order, so the offset in one array is
  // valid in the other. `property` must point into the instance's own array.
  return &ginfo->properties[property - info->properties];
}

VexaEvent* vexa_metadata_get_corresponding_event_from_generic_type_definition(VexaEvent* event) {
  VexaClass* parent = event->parent;
  if (parent->class_kind != VEXA_CLASS_GINST) return event;
  VexaClass* gtd = vexa_class_get_generic_class(parent)->container_class;
  // The definition's events may not have been set up yet, and its info is dereferenced below
  // without a null test.
  vexa_class_setup_events(gtd);
  VexaClassEventInfo* info = event_info(parent);
  VexaClassEventInfo* ginfo = event_info(gtd);
  return &ginfo->events[event - info->events];
}

// ---------------------------------------------------------------------------
// Enums and accessors.

int vexa_class_is_valid_enum(VexaClass* klass) {
  vexa_assert_text(vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE), "m_class_is_enumtype (klass)");
  VexaClass* parent = klass->parent;
  // The base class is recognized by its name and namespace, not by comparing class pointers.
  if (!parent || strcmp(parent->name, "Enum") != 0 || strcmp(parent->name_space, "System") != 0) return 0;
  if (vexa_class_get_flags(klass) & 0x18) return 0;
  // The loop below reads `type` directly, without resolving it, so the full field setup has to
  // come first.
  vexa_class_setup_fields(klass);
  if (vexa_class_has_failure(klass) || !klass->fields) return 0;
  int instance_fields = 0;
  void* iter = nullptr;
  while (VexaClassField* f = vexa_class_get_fields_internal(klass, &iter)) {
    VexaType* t = f->type.load(std::memory_order_acquire);
    // Static fields, such as the named constants, do not count. A field without a type is passed
    // over as well, so an enum whose single instance field failed to load ends with a count of 0
    // and is rejected.
    if (!t || (t->attrs & VEXA_FIELD_ATTR_STATIC)) continue;
    if (++instance_fields > 1) return 0;
    switch (t->type) {
      case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1: case VEXA_TYPE_I2:
      case VEXA_TYPE_U2: case VEXA_TYPE_I4: case VEXA_TYPE_U4: case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      case VEXA_TYPE_R4: case VEXA_TYPE_R8: case VEXA_TYPE_I: case VEXA_TYPE_U: break;
      default: return 0;
    }
  }
  // Requires exactly one instance field of a primitive type and no methods. An enum with one
  // 32-bit value field and three static constants counts 1 and passes.
  return instance_fields == 1 && vexa_class_get_method_count(klass) == 0;
}

VexaClass* vexa_class_get_element_class(VexaClass* klass) { return klass->element_class; }
int vexa_class_is_valuetype(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_VALUETYPE); }
int vexa_class_is_enum(VexaClass* klass) { return vexa_class_test_flag(klass, VEXA_CLASS_ENUMTYPE); }
// The returned type is embedded in the class, so it lives as long as `klass` and must not be freed
// by the caller.
VexaType* vexa_class_get_type(VexaClass* klass) { return &klass->byval_arg; }
VexaType* vexa_class_get_byref_type(VexaClass* klass) { return &klass->this_arg; }
int vexa_class_is_delegate(VexaClass* klass) { return vexa_class_test_flag2(klass, VEXA_CLASS_DELEGATE); }
int vexa_class_num_fields(VexaClass* klass) { return (int)vexa_class_get_field_count(klass); }
int vexa_class_num_methods(VexaClass* klass) { return (int)vexa_class_get_method_count(klass); }

}  // extern "C"
