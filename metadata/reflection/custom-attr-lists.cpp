// Custom-attribute lists by owner (see custom-attr-lists.h).
//
// The CustomAttribute table is sorted by its Parent column (a HasCustomAttribute
// coded index: row << 5 | owner tag), so an owner's rows are one run found by
// binary search. Each row's constructor comes from the CustomAttributeType
// coded index (tag 2 MethodDef, 3 MemberRef) and its blob from the blob heap,
// both checked against the image. Generic instances and inflated methods
// answer with their definitions' attributes. Dynamic images keep no lists
// here yet: their owners have none.
#include "metadata/reflection/custom-attr-lists.h"
#include "metadata/reflection/custom-attr-builders.h"

#include "eglib/glib.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/signatures.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

// The row sits above the tag bits, so row 3 with tag 2 gives 3 << 5 | 2 = 0x62. Rows here are
// 1-based and come from 24-bit token parts or table positions, so the shift loses no bits.
constexpr uint32_t coded(uint32_t row, uint32_t tag) { return (row << VEXA_CUSTOM_ATTR_BITS) | tag; }

// Loops because the declaring method is tested again for the inflated bit. A method that is not
// inflated comes back unchanged.
VexaMethod* definition_of(VexaMethod* method) {
  while (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
  return method;
}

VexaClass* class_definition(VexaClass* klass) {
  return m_class_get_class_kind(klass) == VEXA_CLASS_GINST ? vexa_class_get_generic_type_definition(klass) : klass;
}

// A null image also counts as having no tables to search.
bool has_metadata(VexaImage* image) { return image && !vexa_image_is_dynamic(image); }

// The row of a method's own metadata, 0 for a method made at run time.
uint32_t method_row(VexaMethod* method) {
  // The token's top byte names its table and the low 24 bits its row: 0x06000012 gives row 0x12.
  // Callers take 0 as "no attributes", since row numbers start at 1.
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) || (method->token >> 24) != VEXA_TABLE_METHOD) return 0;
  return method->token & 0xFFFFFF;
}

// Loads the constructor of a CustomAttribute row's Type column.
VexaMethod* load_ctor(VexaImage* image, uint32_t type_col, uint32_t* token, VexaError* error) {
  // The low three bits choose the table and the rest is the row. For example, 0x1A has tag 2 and
  // row 3, which becomes the token 0x06000003.
  switch (type_col & 7) {
    case 2:
      *token = 0x06000000u | (type_col >> 3);
      break;
    case 3:
      *token = 0x0A000000u | (type_col >> 3);
      break;
    // The raw column value goes out as the token, so that the caller's warning still shows what
    // was read.
    default:
      *token = type_col;
      vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "Unknown table for custom attr type %08x", type_col);
      return nullptr;
  }
  return vexa_get_method_checked(image, *token, nullptr, nullptr, error);
}

}  // namespace

extern "C" {

// `idx` is the coded parent. Null without an error means the owner has no attributes; null with an
// error means a constructor failed to load while `ignore_missing` was false. The caller releases a
// returned list with vexa_custom_attrs_free.
VexaCustomAttrInfo* vexa_custom_attrs_from_index_checked(VexaImage* image, uint32_t idx, bool ignore_missing,
                                                         VexaError* error) {
  error_init(error);
  if (!has_metadata(image)) return nullptr;
  // The search result is 1-based with 0 for no match, while row decoding counts from 0; hence the
  // loop below starts at `first - 1`.
  uint32_t first = vexa_metadata_custom_attrs_from_index(image, idx);
  if (!first) return nullptr;
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_CUSTOMATTRIBUTE);
  // Row indexes are collected first because the entries are stored in the same allocation as the
  // list header, so their number must be known before it is made.
  GArray* found = vexaeg_g_array_sized_new(false, false, sizeof(uint32_t), 128);
  for (uint32_t i = first - 1; i < rows; i++) {
    uint32_t cols[VEXA_CUSTOMATTRIBUTE_SIZE];
    bool mine = vexa_metadata_try_decode_table_row(image, VEXA_TABLE_CUSTOMATTRIBUTE, i, cols, VEXA_CUSTOMATTRIBUTE_SIZE) &&
                cols[VEXA_CUSTOMATTRIBUTE_PARENT] == idx;
    // Rows that metadata updates appended are not in the sorted run.
    if (!mine && !image->has_updates) break;
    // With updates, the scan runs to the end of the table and passes over rows of other owners as
    // well as rows that fail to decode.
    if (mine) vexaeg_g_array_append_val(found, i);
  }
  if (found->len == 0) {
    vexaeg_g_array_free(found, true);
    return nullptr;
  }
  // Zeroed memory leaves `cached` false, so vexa_custom_attrs_free will release the list, and one
  // free covers the header and its entries.
  auto* ainfo = static_cast<VexaCustomAttrInfo*>(
      vexaeg_malloc0(sizeof(VexaCustomAttrInfo) + sizeof(VexaCustomAttrEntry) * found->len));
  ainfo->image = image;
  ainfo->num_attrs = (int32_t)found->len;
  for (uint32_t n = 0; n < found->len; n++) {
    uint32_t cols[VEXA_CUSTOMATTRIBUTE_SIZE];
    vexa_metadata_try_decode_table_row(image, VEXA_TABLE_CUSTOMATTRIBUTE, vexaeg_g_array_index(found, uint32_t, n), cols,
               VEXA_CUSTOMATTRIBUTE_SIZE);
    VexaCustomAttrEntry* entry = &ainfo->attrs[n];
    uint32_t token = 0;
    entry->ctor = load_ctor(image, cols[VEXA_CUSTOMATTRIBUTE_TYPE], &token, error);
    if (!entry->ctor) {
      vexaeg_g_warning("Can't find custom attr constructor image: %s mtoken: 0x%08x due to: %s", image->name,
                       token, vexa_error_get_message(error));
      // One bad constructor discards the whole list and leaves `error` set for the caller. When
      // missing ones are ignored, the entry stays in place with a null `ctor` and still counts in
      // `num_attrs`, so users of the list must test for it.
      if (!ignore_missing) {
        vexaeg_g_array_free(found, true);
        vexaeg_g_free(ainfo);
        return nullptr;
      }
      // The error is reset so the next row can use it and a list with ignored failures is returned
      // without one.
      vexa_error_cleanup(error);
      error_init(error);
    }
    uint32_t size = 0;
    const char* data = vexa_metadata_blob_heap_bounded(image, cols[VEXA_CUSTOMATTRIBUTE_VALUE], &size);
    // The entry keeps the heap's pointer without copying the bytes, so freeing the list does not
    // free the blob. A blob that could not be obtained gives null data with size 0.
    entry->data = reinterpret_cast<const unsigned char*>(data);
    entry->data_size = data ? size : 0;
  }
  vexaeg_g_array_free(found, true);
  return ainfo;
}

VexaCustomAttrInfo* vexa_custom_attrs_from_method_checked(VexaMethod* method, VexaError* error) {
  error_init(error);
  // This must come before the lookups: both the stored list and the table row belong to the
  // definition, and an inflated method's own pointer would not be the key used here.
  method = definition_of(method);
  // Methods made at run time and methods of dynamic images have their lists looked up by pointer
  // instead of by table row.
  if (vexa_method_has_bit(method, VEXA_METHOD_DYNAMIC) || vexa_image_is_dynamic(method->klass->image))
    return vexa_custom_attrs_stored_copy(method->klass->image, method);
  uint32_t row = method_row(method);
  if (!row || !has_metadata(method->klass->image)) return nullptr;
  return vexa_custom_attrs_from_index_checked(method->klass->image, coded(row, VEXA_CUSTOM_ATTR_METHODDEF), false,
                                              error);
}

VexaCustomAttrInfo* vexa_custom_attrs_from_class_checked(VexaClass* klass, VexaError* error) {
  error_init(error);
  klass = class_definition(klass);
  if (vexa_image_is_dynamic(klass->image)) return vexa_custom_attrs_stored_copy(klass->image, klass);
  VexaType* t = m_class_get_byval_arg(klass);
  uint32_t idx;
  // A type parameter is described by a GenericParam row, not a TypeDef row, so its token comes
  // from the parameter record. Without such a token it has no attributes, which is not an error.
  if (t->type == VEXA_TYPE_VAR || t->type == VEXA_TYPE_MVAR) {
    VexaGenericParam* param = t->data.generic_param;
    if (!param || (param->token >> 24) != VEXA_TABLE_GENERICPARAM) return nullptr;
    idx = coded(param->token & 0xFFFFFF, VEXA_CUSTOM_ATTR_GENERICPAR);
  } else {
    // Classes without a TypeDef row of their own end here with null and no error. A token of
    // 0x02000005 would go on with row 5.
    if ((klass->type_token >> 24) != VEXA_TABLE_TYPEDEF || !(klass->type_token & 0xFFFFFF)) return nullptr;
    idx = coded(klass->type_token & 0xFFFFFF, VEXA_CUSTOM_ATTR_TYPEDEF);
  }
  return vexa_custom_attrs_from_index_checked(klass->image, idx, false, error);
}

// The other owner lookups in this group fail on a missing constructor; here the caller decides
// through `ignore_missing`.
VexaCustomAttrInfo* vexa_custom_attrs_from_assembly_checked(VexaAssembly* assembly, bool ignore_missing,
                                                            VexaError* error) {
  if (vexa_image_is_dynamic(assembly->image)) {
    error_init(error);
    return vexa_custom_attrs_stored_copy(assembly->image, assembly);
  }
  // The Assembly table holds at most one row, so the row is fixed at 1. The index lookup
  // initializes `error` itself, which is why just the dynamic branch does so above.
  return vexa_custom_attrs_from_index_checked(assembly->image, coded(1, VEXA_CUSTOM_ATTR_ASSEMBLY), ignore_missing,
                                              error);
}

// A dynamic image is its own key for the stored list. Otherwise the module is row 1 of its table.
VexaCustomAttrInfo* vexa_custom_attrs_from_module_checked(VexaImage* image, VexaError* error) {
  if (vexa_image_is_dynamic(image)) {
    error_init(error);
    return vexa_custom_attrs_stored_copy(image, image);
  }
  return vexa_custom_attrs_from_index_checked(image, coded(1, VEXA_CUSTOM_ATTR_MODULE), false, error);
}

// `klass` serves to find the image whose tables hold the property; for a generic instance that is
// the definition's image. A property token with row 0 gives null without an error.
VexaCustomAttrInfo* vexa_custom_attrs_from_property_checked(VexaClass* klass, VexaProperty* property,
                                                            VexaError* error) {
  error_init(error);
  VexaImage* image = class_definition(klass)->image;
  if (vexa_image_is_dynamic(image)) return vexa_custom_attrs_stored_copy(image, property);
  uint32_t row = vexa_class_get_property_token(property) & 0xFFFFFF;
  if (!row || !has_metadata(image)) return nullptr;
  return vexa_custom_attrs_from_index_checked(image, coded(row, VEXA_CUSTOM_ATTR_PROPERTY), false, error);
}

// Works as for properties, with the event pointer as the key in dynamic images and the event
// token's row elsewhere.
VexaCustomAttrInfo* vexa_custom_attrs_from_event_checked(VexaClass* klass, VexaEvent* event, VexaError* error) {
  error_init(error);
  VexaImage* image = class_definition(klass)->image;
  if (vexa_image_is_dynamic(image)) return vexa_custom_attrs_stored_copy(image, event);
  uint32_t row = vexa_class_get_event_token(event) & 0xFFFFFF;
  if (!row || !has_metadata(image)) return nullptr;
  return vexa_custom_attrs_from_index_checked(image, coded(row, VEXA_CUSTOM_ATTR_EVENT), false, error);
}

// The field's token supplies the row, and the image comes from the definition of `klass`, so both
// must belong together.
VexaCustomAttrInfo* vexa_custom_attrs_from_field_checked(VexaClass* klass, VexaClassField* field, VexaError* error) {
  error_init(error);
  VexaImage* image = class_definition(klass)->image;
  if (vexa_image_is_dynamic(image)) return vexa_custom_attrs_stored_copy(image, field);
  uint32_t row = vexa_class_get_field_token(field) & 0xFFFFFF;
  if (!row || !has_metadata(image)) return nullptr;
  return vexa_custom_attrs_from_index_checked(image, coded(row, VEXA_CUSTOM_ATTR_FIELDDEF), false, error);
}

// `param` is compared with the Param table's Sequence column, where 0 stands for the return value
// and 1 for the first parameter. Methods without a row of their own and dynamic images give null.
VexaCustomAttrInfo* vexa_custom_attrs_from_param_checked(VexaMethod* method, uint32_t param, VexaError* error) {
  error_init(error);
  method = definition_of(method);
  VexaImage* image = method->klass->image;
  uint32_t row = method_row(method);
  if (!row || !has_metadata(image)) return nullptr;
  uint32_t end = 0;
  uint32_t first = vexa_metadata_get_method_params(image, row, &end);
  // Rows are matched by sequence because a parameter may have no Param row, so `first + param`
  // could be wrong. The range is 1-based and excludes `end`: with first 7 and end 10, rows 7 to 9
  // are read as indexes 6 to 8, but the coded parent uses the 1-based row.
  for (uint32_t i = first; first && i < end; i++) {
    uint32_t cols[VEXA_PARAM_SIZE];
    if (!vexa_metadata_try_decode_table_row(image, VEXA_TABLE_PARAM, i - 1, cols, VEXA_PARAM_SIZE)) break;
    if (cols[VEXA_PARAM_SEQUENCE] == param)
      return vexa_custom_attrs_from_index_checked(image, coded(i, VEXA_CUSTOM_ATTR_PARAMDEF), false, error);
  }
  return nullptr;
}

// True when an attribute's class is `attr_klass` or derives from it, or is assignable to it in the
// `interface_like` case. A null list or class gives false.
bool vexa_custom_attrs_has_attr(VexaCustomAttrInfo* ainfo, VexaClass* attr_klass) {
  if (!ainfo || !attr_klass) return false;
  bool interface_like = (vexa_class_get_flags(attr_klass) & 0x20) != 0 ||
                        m_class_get_class_kind(attr_klass) == VEXA_CLASS_GPARAM;
  for (int32_t i = 0; i < ainfo->num_attrs; i++) {
    VexaMethod* ctor = ainfo->attrs[i].ctor;
    // Lists built with `ignore_missing` can hold entries without a constructor.
    if (!ctor) continue;
    VexaClass* klass = ctor->klass;
    if (klass == attr_klass) return true;
    // Both classes are prepared before their depths and the supertypes table are read below.
    vexa_class_setup_supertypes(klass);
    vexa_class_setup_supertypes(attr_klass);
    VexaClass** supertypes = klass->supertypes.load(std::memory_order_acquire);
    // The table has one slot per depth, so a base at depth 2 is looked for in slot 1. The depth
    // comparison keeps that index inside the table of `klass`, and the test for a positive depth
    // prevents index -1.
    if (supertypes && klass->idepth >= attr_klass->idepth && attr_klass->idepth > 0 &&
        supertypes[attr_klass->idepth - 1] == attr_klass)
      return true;
    if (interface_like && vexa_class_is_assignable_from_internal(attr_klass, klass)) return true;
  }
  return false;
}

// Lists marked `cached` are left alone because they outlive the caller's use; null is accepted.
void vexa_custom_attrs_free(VexaCustomAttrInfo* ainfo) {
  if (ainfo && !ainfo->cached) vexaeg_g_free(ainfo);
}

// Hands the class's coded parent to the metadata walk without building a list or loading
// constructors here. The class's image must not be dynamic, which is asserted; a class without a
// TypeDef token returns without a call to `func`.
void vexa_class_metadata_foreach_custom_attr(VexaClass* klass, VexaAssemblyMetadataCustomAttrIterFunc func,
                                             void* user_data) {
  klass = class_definition(klass);
  VexaImage* image = klass->image;
  vexa_assert(!vexa_image_is_dynamic(image));
  if ((klass->type_token >> 24) != VEXA_TABLE_TYPEDEF) return;
  metadata_foreach_custom_attr_from_index(image, coded(klass->type_token & 0xFFFFFF, VEXA_CUSTOM_ATTR_TYPEDEF), func,
                                          user_data);
}

void vexa_method_metadata_foreach_custom_attr(VexaMethod* method, VexaAssemblyMetadataCustomAttrIterFunc func,
                                              void* user_data) {
  method = definition_of(method);
  VexaImage* image = method->klass->image;
  vexa_assert(!vexa_image_is_dynamic(image));
  // A run-time method living in an ordinary image passes the assertion but has row 0, so it ends
  // here without a visit.
  uint32_t row = method_row(method);
  if (!row) return;
  metadata_foreach_custom_attr_from_index(image, coded(row, VEXA_CUSTOM_ATTR_METHODDEF), func, user_data);
}

}  // extern "C"
