// The native layout of a class: per instance field its native offset and
// marshal spec, the native size and alignment, computed once per class and
// published in the class's property bag under the marshal mutex.
//
// Sequential and automatic layouts place the fields in order, each at the
// next multiple of its native alignment (capped by the class's packing);
// explicit layout keeps the declared offsets. A parent's native part comes
// first. A class whose layout this thread is computing (a field of its own
// type reached through a by-value array or a nested structure) counts as
// size 0 and alignment 0 instead of being entered again; the per-thread
// list of such classes guards that. Two threads may compute one class's
// layout at once: the first record published wins and the other is left in
// the image's pool.
#include "metadata/marshal/native-layout.h"

#include <string.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/image/dynamic-stream.h"
#include "metadata/image/image.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/fixed-buffer.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object-layout.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/assert-text.h"
#include "utils/error.h"

namespace {

// The classes whose layout the calling thread is computing.
thread_local std::vector<VexaClass*> loading;

// The search sees only the calling thread's list, so a class that another thread is computing
// doesn't count as loading here.
bool is_loading(VexaClass* klass) { return std::find(loading.begin(), loading.end(), klass) != loading.end(); }

// An alignment of 0 or 1 leaves the value as it is. That keeps the division away from 0, which is
// the alignment reported for a class still being computed. Any other alignment works, power of two
// or not: align_up(5, 4) is (5 + 3) / 4 * 4 = 8.
uint32_t align_up(uint32_t value, uint32_t align) { return align > 1 ? (value + align - 1) / align * align : value; }

// The FieldMarshal spec of a field (read from the definition's image).
VexaMarshalSpec* field_spec(VexaClass* klass, VexaClassField* field) {
  if (!(vexa_field_get_flags(field) & VEXA_FIELD_ATTR_HAS_FIELD_MARSHAL)) return nullptr;
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  if (def->image->is_dynamic) return nullptr;
  // The metadata row is found by position: the field's index within `klass->fields` is added to
  // the definition's first row. `field` must therefore point into that array, and a generic
  // instance must keep its fields in the definition's order.
  const uint32_t index = vexa_class_get_first_field_idx(def) + (uint32_t)(field - klass->fields);
  VexaMarshalSpec* spec = nullptr;
  vexa_metadata_field_info_with_mempool(def->image, index, nullptr, nullptr, &spec);
  return spec;
}

// The ClassLayout row's packing and size of the class (of its definition).
void class_layout_row(VexaClass* klass, uint32_t* packing, uint32_t* size) {
  VexaClass* def = vexa_class_get_generic_type_definition(klass);
  *packing = *size = 0;
  // Both outputs stay 0 for a class without a typedef token or from a dynamic image, which the
  // caller reads as nothing declared.
  if (def->type_token && !def->image->is_dynamic) vexa_metadata_packing_from_typedef(def->image, def->type_token, packing, size);
}

// Whether the class's single field "$PRIVATE$" of an empty object stands for no data.
bool is_private_placeholder(VexaClass* klass, int num_fields, VexaClassField* field) {
  return num_fields == 1 && klass->instance_size == VEXA_OBJECT_HEADER_SIZE && strcmp(field->name, "$PRIVATE$") == 0;
}

// A fixed-size buffer takes its elements' native bytes, as its conversion
// copies them; any other field the native size of its type.
uint32_t field_native_size(VexaClassField* field, VexaMarshalSpec* mspec, uint32_t* align, int unicode) {
  VexaType* type = vexa_field_get_type_internal(field);
  VexaType* etype = nullptr;
  int32_t len = 0;
  // The buffer test comes first because the field's own type would give the size of something
  // else. A buffer of 4 elements with 2 native bytes each answers size 8 and alignment 2, and
  // `mspec` plays no part.
  if (vexa_marshal_shared_get_fixed_buffer_attr(field, &etype, &len)) {
    const int32_t esize = vexa_marshal_fixed_buffer_native_element_size(type, etype);
    *align = (uint32_t)esize;
    return (uint32_t)(len * esize);
  }
  return (uint32_t)vexa_marshal_type_size(type, mspec, align, 1, unicode);
}

// Expects `klass` to be on the loading list already, since field types and the parent can lead
// back here. The record it returns is not yet published.
VexaMarshalType* compute_layout(VexaClass* klass) {
  std::vector<VexaClassField*> fields;
  void* iter = nullptr;
  while (VexaClassField* field = vexa_class_get_fields_internal(klass, &iter))
    if (vexa_marshal_is_layout_field(field)) fields.push_back(field);

  // The record and its field array share one block, so the fields are collected first to learn
  // their number. The zeroed memory also leaves the two method pointers null.
  const size_t bytes = sizeof(VexaMarshalType) + fields.size() * sizeof(VexaMarshalField);
  auto* info = static_cast<VexaMarshalType*>(vexa_class_alloc0(klass, (uint32_t)bytes));
  info->fields = reinterpret_cast<VexaMarshalField*>(info + 1);
  info->num_fields = (int32_t)fields.size();

  uint32_t class_packing = 0, class_size = 0;
  class_layout_row(klass, &class_packing, &class_size);
  if (klass->parent) {
    const uint32_t parent_size = is_loading(klass->parent) ? 0 : vexa_marshal_load_type_info(klass->parent)->native_size;
    // The parent's bytes are added to the declared size because `native_size` also starts with
    // them, and the two are compared below. With a parent of 8 and a declared size of 16, the
    // class takes at least 24 unless its layout is automatic.
    class_size += parent_size;
    info->native_size = parent_size;
  }

  const uint32_t layout = vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK;
  // The default of 8 serves the explicit-layout branch near the end. Sequential and automatic
  // fields are capped only when the class sets a packing itself.
  const uint32_t packing = klass->packing_size ? klass->packing_size : 8;
  const int unicode = vexa_class_test_flag(klass, VEXA_CLASS_UNICODE);
  uint32_t min_align = 1;
  int j = 0;
  for (VexaClassField* field : fields) {
    VexaMarshalField* entry = &info->fields[j];
    entry->field = field;
    entry->mspec = field_spec(klass, field);
    // The entry keeps its field and spec, but its offset stays 0 and it adds nothing to the size.
    if (is_private_placeholder(klass, info->num_fields, field)) continue;
    uint32_t align = 0;
    const uint32_t size = field_native_size(field, entry->mspec, &align, unicode);
    if (layout == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT) {
      min_align = std::max(min_align, align);
      // The managed offset counts from the start of the object, header included, while the native
      // one counts from the first data byte.
      entry->offset = (uint32_t)(field->offset - VEXA_OBJECT_HEADER_SIZE);
      // Explicit fields may overlap, so the size is the furthest end and not a sum: a 4-byte and
      // an 8-byte field both at offset 0 give 8.
      info->native_size = std::max(info->native_size, entry->offset + size);
    } else {
      // The cap must come before the offset is computed. A byte followed by a 4-byte integer puts
      // the integer at 4 and ends at 8; with a packing of 2 it sits at 2 and ends at 6.
      if (klass->packing_size) align = std::min(align, (uint32_t)klass->packing_size);
      min_align = std::max(min_align, align);
      entry->offset = align_up(info->native_size, align);
      info->native_size = entry->offset + size;
    }
    j++;
  }

  if (klass->byval_arg.type == VEXA_TYPE_PTR) info->native_size = 8;
  if (layout != 0) {
    if (layout == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT) {
      // A declared size that covers the fields, with no packing, is kept exactly: one 4-byte field
      // at 0 and a size of 5 stay 5. With a packing of 4 the alignment remains 4 and the same
      // class grows to 8.
      const bool size_given = class_size && class_size >= info->native_size && !klass->packing_size;
      min_align = size_given ? 1 : std::min(min_align, packing);
    }
    info->native_size = std::max(class_size, info->native_size);
  }
  // Trailing padding keeps array elements aligned, since by-value arrays multiply this size by the
  // element count. A 4-byte field followed by a byte goes from 5 to 8.
  info->native_size = align_up(info->native_size, min_align);
  info->min_align = min_align;

  // When the native and managed sizes differ, a plain memory copy can't convert the class. The
  // mark is set before the record is published, so whoever finds the layout in the bag finds the
  // mark too.
  if ((int32_t)info->native_size != vexa_class_value_size(klass, nullptr)) vexa_class_set_nonblittable(klass);
  // An array class also gets its element's layout computed. An element in progress is skipped
  // because loading it again would fail the assertion in the loader.
  if (klass->rank && klass->element_class && !is_loading(klass->element_class))
    vexa_marshal_load_type_info(klass->element_class);
  return info;
}

}  // namespace

extern "C" {

int32_t class_marshal_info_count;

bool vexa_marshal_is_layout_field(VexaClassField* field) {
  const uint32_t attrs = vexa_field_get_flags(field);
  if (attrs & VEXA_FIELD_ATTR_STATIC) return false;
  // The name matters only together with a special-name flag; an ordinary field called "_Deleted"
  // still takes part.
  return !((attrs & (VEXA_FIELD_ATTR_SPECIAL_NAME | VEXA_FIELD_ATTR_RT_SPECIAL_NAME)) &&
           strcmp(field->name, "_Deleted") == 0);
}

VexaMarshalType* vexa_marshal_load_type_info(VexaClass* klass) {
  vexa_assert_text(klass, "klass");
  // This read takes no mutex and relies on the fence before publication. The cast needs `head` to
  // remain the record's first member.
  if (auto* info = reinterpret_cast<VexaMarshalType*>(vexa_class_get_marshal_info(klass))) return info;
  if (!vexa_class_test_flag(klass, VEXA_CLASS_INITED)) {
    vexa_class_init_internal(klass);
    // Initialising the class may already have filled the bag, so it is read again.
    if (auto* info = reinterpret_cast<VexaMarshalType*>(vexa_class_get_marshal_info(klass))) return info;
  }
  // Re-entry would recurse without end, so callers that may meet a class in progress test
  // `is_loading` first.
  vexa_assert_text(!is_loading(klass), "!is_loading(klass)");
  loading.push_back(klass);
  // Runs outside the mutex, because nested classes take it themselves to publish their own
  // layouts.
  VexaMarshalType* info = compute_layout(klass);
  loading.erase(std::find(loading.begin(), loading.end(), klass));

  vexa_marshal_lock();
  // Another thread may have published since the first read. Its record is then returned, so
  // callers share one pointer per class.
  auto* published = reinterpret_cast<VexaMarshalType*>(vexa_class_get_marshal_info(klass));
  if (!published) {
    // Orders the writes that filled the record before the store that makes it reachable without
    // the mutex.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    published = reinterpret_cast<VexaMarshalType*>(vexa_class_set_marshal_info(klass, &info->head));
    class_marshal_info_count++;
  }
  vexa_marshal_unlock();
  return published;
}

int32_t vexa_class_native_size(VexaClass* klass, uint32_t* align) {
  // This test must precede the load, which asserts that the class is not in progress.
  if (is_loading(klass)) {
    if (align) *align = 0;
    return 0;
  }
  VexaMarshalType* info = vexa_marshal_load_type_info(klass);
  if (align) *align = info->min_align;
  return (int32_t)info->native_size;
}

int32_t vexa_type_native_stack_size(VexaType* type, uint32_t* align) {
  vexa_assert_text(type, "type");
  uint32_t ignored = 0;
  if (!align) align = &ignored;
  if (type->byref__) {
    *align = 8;
    return 8;
  }
  switch (type->type) {
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_R4:
      *align = 4;
      // Smaller scalars are widened to a 4-byte slot, unlike in a structure, where a byte takes 1.
      return 4;
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
      *align = (uint32_t)vexa_abi_alignment(VEXA_ALIGN_INT64);
      return 8;
    case VEXA_TYPE_R8:
      *align = (uint32_t)vexa_abi_alignment(VEXA_ALIGN_DOUBLE);
      return 8;
    case VEXA_TYPE_STRING:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_CLASS:
    case VEXA_TYPE_ARRAY:
    case VEXA_TYPE_I:
    case VEXA_TYPE_U:
    case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_OBJECT:
    case VEXA_TYPE_SZARRAY:
      *align = 8;
      return 8;
    case VEXA_TYPE_GENERICINST:
      if (!m_class_is_valuetype(type->data.generic_class->container_class)) {
        *align = 8;
        return 8;
      }
      [[fallthrough]];
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_TYPEDBYREF: {
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      // An enum takes the slot of its underlying type, so one based on a byte takes 4 bytes.
      if (m_class_is_enumtype(klass)) return vexa_type_native_stack_size(vexa_class_enum_basetype_internal(klass), align);
      uint32_t class_align = 0;
      // A structure of 6 bytes with alignment 2 becomes 8 bytes with alignment 4.
      const uint32_t size = (uint32_t)vexa_class_native_size(klass, &class_align);
      *align = align_up(class_align, 4);
      return (int32_t)align_up(size, 4);
    }
    default:
      vexaeg_g_error("type 0x%02x unknown", type->type);
  }
  return 0;
}

int32_t vexa_marshal_type_size(VexaType* type, VexaMarshalSpec* mspec, uint32_t* align, int as_field, int unicode) {
  // The native type decides the size, not the managed one: a boolean takes 4, 2 or 1 bytes
  // depending on what the spec maps it to. `align` must not be null here, as the cases write
  // through it directly.
  const uint32_t native = vexa_type_to_unmanaged(type, mspec, as_field, unicode, nullptr);
  switch (native) {
    case VEXA_NATIVE_BOOLEAN:
    case VEXA_NATIVE_I4:
    case VEXA_NATIVE_U4:
    case VEXA_NATIVE_R4:
    case 0x2D:  // the error code
      *align = 4;
      return 4;
    case VEXA_NATIVE_I1:
    case VEXA_NATIVE_U1:
      *align = 1;
      return 1;
    case VEXA_NATIVE_I2:
    case VEXA_NATIVE_U2:
    case VEXA_NATIVE_VARIANTBOOL:
      *align = 2;
      return 2;
    case VEXA_NATIVE_I8:
    case VEXA_NATIVE_U8:
      *align = (uint32_t)vexa_abi_alignment(VEXA_ALIGN_INT64);
      return 8;
    case VEXA_NATIVE_R8:
      *align = (uint32_t)vexa_abi_alignment(VEXA_ALIGN_DOUBLE);
      return 8;
    case VEXA_NATIVE_BSTR:
    case VEXA_NATIVE_LPSTR:
    case VEXA_NATIVE_LPWSTR:
    case VEXA_NATIVE_LPTSTR:
    case VEXA_NATIVE_IUNKNOWN:
    case VEXA_NATIVE_IDISPATCH:
    case VEXA_NATIVE_INTERFACE:
    case VEXA_NATIVE_SAFEARRAY:
    case VEXA_NATIVE_INT:
    case VEXA_NATIVE_UINT:
    case VEXA_NATIVE_ANSIBSTR:
    case VEXA_NATIVE_TBSTR:
    case VEXA_NATIVE_FUNC:
    case 0x28:  // as-any
    case VEXA_NATIVE_LPARRAY:
    case 0x2B:  // pointer to a structure
    case VEXA_NATIVE_UTF8STR:
      *align = (uint32_t)vexa_abi_alignment(VEXA_ALIGN_POINTER);
      return 8;
    case VEXA_NATIVE_CUSTOM:
      *align = 8;
      return 8;
    case VEXA_NATIVE_BYVALTSTR: {
      vexa_assert_text(mspec, "mspec");
      const int32_t esize = unicode ? 2 : 1;
      *align = (uint32_t)esize;
      // The characters lie inline, so the spec must supply their count: 32 elements take 64 bytes
      // in a Unicode class and 32 otherwise.
      return mspec->data.array_data.num_elem * esize;
    }
    case VEXA_NATIVE_STRUCT: {
      if (type->type == VEXA_TYPE_OBJECT) {
        *align = 16;
        return 16;
      }
      VexaClass* klass = vexa_class_from_vexa_type_internal(type);
      if (is_loading(klass)) {
        *align = 0;
        return 1;
      }
      const int32_t size = vexa_class_native_size(klass, align);
      // An empty structure still takes one byte as a field, so the field after it gets a different
      // offset.
      return size ? size : 1;
    }
    case VEXA_NATIVE_BYVALARRAY: {
      vexa_assert_text(mspec, "mspec");
      VexaClass* eklass = vexa_class_from_vexa_type_internal(type)->element_class;
      int32_t esize;
      // Characters follow the containing class's character set and not the element class's own
      // layout.
      if (eklass->byval_arg.type == VEXA_TYPE_CHAR) {
        esize = unicode ? 2 : 1;
        *align = (uint32_t)esize;
      } else {
        // An element class still in progress answers 0, which makes the whole array 0 bytes with
        // alignment 0. That lets a class hold a by-value array of its own type without recursing.
        esize = vexa_class_native_size(eklass, align);
      }
      return mspec->data.array_data.num_elem * esize;
    }
    default:
      vexaeg_g_error("%s", vexa_not_built_message("The native size of native type %02x", native));
  }
  return 0;
}

}  // extern "C"
