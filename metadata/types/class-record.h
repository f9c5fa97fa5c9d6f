// VexaClass: the runtime record of one type, its per-kind extensions, the
// flag words and the property bag of rarely present facts.
//
// Every kind begins with the common head below; the kind byte tells which
// extension follows. Readers go through the kind-aware accessors (never the
// extension fields directly). Flags live in two atomic words: writers set
// them under the loader lock after the data they describe is in place
// (release), lock-free readers test them with acquire loads. Generated code
// tests these words with the masks below, so they are plain integers, never
// C++ bit-fields.
//
// The property bag is a sorted singly linked list of items, grown lock-free
// by compare-and-swap; items are never removed, and the first item stored for
// a tag wins.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"
#include "utils/error-internals.h"

typedef struct VexaClassField VexaClassField;
typedef struct VexaVTable VexaVTable;

enum { VEXA_CLASS_GC_FILLER = 0xAC };

// First flag word (`flags`), in the record's order.
enum : uint32_t {
  VEXA_CLASS_INITED = 1u << 0,
  VEXA_CLASS_SIZE_INITED = 1u << 1,
  VEXA_CLASS_VALUETYPE = 1u << 2,
  VEXA_CLASS_ENUMTYPE = 1u << 3,
  VEXA_CLASS_BLITTABLE = 1u << 4,
  VEXA_CLASS_UNICODE = 1u << 5,
  VEXA_CLASS_WASTYPEBUILDER = 1u << 6,
  VEXA_CLASS_IS_ARRAY_SPECIAL_INTERFACE = 1u << 7,
  VEXA_CLASS_IS_BYREFLIKE = 1u << 8,
  VEXA_CLASS_IS_INLINEARRAY = 1u << 9,
};

// Second flag word (`flags2`), in the record's order.
enum : uint32_t {
  VEXA_CLASS_HAS_FINALIZE = 1u << 0,
  VEXA_CLASS_DELEGATE = 1u << 1,
  VEXA_CLASS_GC_DESCR_INITED = 1u << 2,
  VEXA_CLASS_HAS_CCTOR = 1u << 3,
  VEXA_CLASS_HAS_REFERENCES = 1u << 4,
  VEXA_CLASS_HAS_REF_FIELDS = 1u << 5,
  VEXA_CLASS_HAS_STATIC_REFS = 1u << 6,
  VEXA_CLASS_NO_SPECIAL_STATIC_FIELDS = 1u << 7,
  VEXA_CLASS_NESTED_CLASSES_INITED = 1u << 8,
  VEXA_CLASS_INTERFACES_INITED = 1u << 9,
  VEXA_CLASS_SIMD_TYPE = 1u << 10,
  VEXA_CLASS_HAS_FINALIZE_INITED = 1u << 11,
  VEXA_CLASS_FIELDS_INITED = 1u << 12,
  VEXA_CLASS_HAS_FAILURE = 1u << 13,
  VEXA_CLASS_HAS_WEAK_FIELDS = 1u << 14,
  VEXA_CLASS_HAS_DIM_CONFLICTS = 1u << 15,
  VEXA_CLASS_ANY_FIELD_HAS_AUTO_LAYOUT = 1u << 16,
};

// Property-bag tags.
enum : uint32_t {
  VEXA_PROP_MARSHAL_INFO = 1,
  VEXA_PROP_REF_INFO_HANDLE = 2,
  VEXA_PROP_EXCEPTION_DATA = 3,
  VEXA_PROP_NESTED_CLASSES = 4,
  VEXA_PROP_PROPERTY_INFO = 5,
  VEXA_PROP_EVENT_INFO = 6,
  VEXA_PROP_FIELD_DEF_VALUES = 7,
  VEXA_PROP_WEAK_BITMAP = 9,
  VEXA_PROP_DIM_CONFLICTS = 10,
  VEXA_PROP_FIELD_DEF_VALUES_2BYTESWIZZLE = 11,
  VEXA_PROP_FIELD_DEF_VALUES_4BYTESWIZZLE = 12,
  VEXA_PROP_FIELD_DEF_VALUES_8BYTESWIZZLE = 13,
  VEXA_PROP_METADATA_UPDATE_INFO = 14,
};

struct VexaPropertyBagItem {
  std::atomic<VexaPropertyBagItem*> next;
  uint32_t tag;
};

// The three-word item of the tags whose payload is one value.
struct VexaPropertyBagValue {
  VexaPropertyBagItem head;
  void* value;
};

struct VexaPropertyBag {
  std::atomic<VexaPropertyBagItem*> head;
};

// The size-like word whose meaning follows the kind.
union VexaClassSizes {
  int32_t class_size;            // DEF, GTD, GINST: bytes of static storage
  int32_t element_size;          // ARRAY: bytes per element
  uint32_t generic_param_token;  // GPARAM: the GenericParam token (0 when anonymous)
};

struct VexaClass {
  VexaClass* element_class;
  VexaClass* cast_class;
  std::atomic<VexaClass**> supertypes;
  uint16_t idepth;
  uint8_t rank;
  uint8_t class_kind;
  int32_t instance_size;
  std::atomic<uint32_t> flags;
  uint8_t min_align;
  // A whole byte: every packing the layout accepts (up to 128) reads back.
  uint8_t packing_size;
  std::atomic<uint32_t> flags2;
  VexaClass* parent;
  VexaClass* nested_in;
  VexaImage* image;
  const char* name;
  const char* name_space;
  uint32_t type_token;
  int32_t vtable_size;
  uint16_t interface_count;
  uint32_t interface_id;
  uint32_t max_interface_id;
  uint16_t interface_offsets_count;
  VexaClass** interfaces_packed;
  uint16_t* interface_offsets_packed;
  uint8_t* interface_bitmap;
  int32_t inlinearray_value;
  VexaClass** interfaces;
  VexaClassSizes sizes;
  VexaClassField* fields;
  VexaMethod** methods;
  VexaType this_arg;
  VexaType byval_arg;
  uintptr_t gc_descr;
  std::atomic<VexaVTable*> runtime_vtable;
  std::atomic<VexaMethod**> vtable;
  VexaPropertyBag infrequent_data;
};

struct VexaClassDef {
  VexaClass klass;
  uint32_t flags;
  uint32_t first_method_idx;
  uint32_t first_field_idx;
  uint32_t method_count;
  uint32_t field_count;
  VexaClass* next_class_cache;
};

struct VexaClassGtd {
  VexaClassDef klass;
  VexaGenericContainer* generic_container;
  VexaType canonical_inst;
};

struct VexaClassGenericInst {
  VexaClass klass;
  VexaGenericClass* generic_class;
};

struct VexaClassGenericParam {
  VexaClass klass;
};

struct VexaClassArray {
  VexaClass klass;
  uint32_t method_count;
};

struct VexaClassPointer {
  VexaClass klass;
};

static_assert(std::is_standard_layout_v<VexaClass>);
static_assert(std::is_trivially_destructible_v<VexaClass>);
static_assert(std::is_trivially_destructible_v<VexaClassGtd>);
static_assert(std::is_trivially_destructible_v<VexaClassGenericInst>);
static_assert(offsetof(VexaClass, element_class) == 0);
static_assert(offsetof(VexaClassDef, klass) == 0 && offsetof(VexaClassGenericInst, klass) == 0);

// Flag reads and writes (writers hold the loader lock).
inline bool vexa_class_test_flag(const VexaClass* k, uint32_t mask) {
  return (k->flags.load(std::memory_order_acquire) & mask) != 0;
}
inline bool vexa_class_test_flag2(const VexaClass* k, uint32_t mask) {
  return (k->flags2.load(std::memory_order_acquire) & mask) != 0;
}
inline void vexa_class_put_flag(VexaClass* k, uint32_t mask, bool on) {
  if (on) k->flags.fetch_or(mask, std::memory_order_release);
  else k->flags.fetch_and(~mask, std::memory_order_release);
}
inline void vexa_class_put_flag2(VexaClass* k, uint32_t mask, bool on) {
  if (on) k->flags2.fetch_or(mask, std::memory_order_release);
  else k->flags2.fetch_and(~mask, std::memory_order_release);
}

extern "C" {

// Kind-aware accessors.
VexaGenericClass* vexa_class_try_get_generic_class(VexaClass* klass);
VexaClass* vexa_class_get_generic_type_definition(VexaClass* klass);
uint32_t vexa_class_get_flags(VexaClass* klass);
void vexa_class_set_flags(VexaClass* klass, uint32_t flags);
void vexa_class_set_generic_container(VexaClass* klass, VexaGenericContainer* container);
VexaGenericContainer* vexa_class_try_get_generic_container(VexaClass* klass);
uint32_t vexa_class_get_first_method_idx(VexaClass* klass);
void vexa_class_set_first_method_idx(VexaClass* klass, uint32_t idx);
uint32_t vexa_class_get_first_field_idx(VexaClass* klass);
void vexa_class_set_first_field_idx(VexaClass* klass, uint32_t idx);
uint32_t vexa_class_get_method_count(VexaClass* klass);
void vexa_class_set_method_count(VexaClass* klass, uint32_t count);
uint32_t vexa_class_get_field_count(VexaClass* klass);
void vexa_class_set_field_count(VexaClass* klass, uint32_t count);
VexaGenericContext* vexa_class_get_context(VexaClass* klass);
VexaGenericContext* vexa_generic_class_get_context(VexaGenericClass* gclass);
int vexa_type_has_exceptions(VexaType* type);
void vexa_class_set_is_simd_type(VexaClass* klass, int is_simd);
void vexa_class_set_is_com_object(VexaClass* klass);
void vexa_class_set_nonblittable(VexaClass* klass);
int vexa_class_publish_gc_descriptor(VexaClass* klass, uintptr_t gc_descr);
int vexa_class_has_dim_conflicts(VexaClass* klass);
GSList* vexa_class_get_dim_conflicts(VexaClass* klass);
int vexa_class_is_method_ambiguous(VexaClass* klass, VexaMethod* method);
void vexa_class_set_dim_conflicts(VexaClass* klass, GSList* conflicts);
uint32_t* vexa_class_get_weak_bitmap(VexaClass* klass, int* nbits);
uint32_t vexa_class_get_ref_info_handle(VexaClass* klass);
uint32_t vexa_class_set_ref_info_handle(VexaClass* klass, uint32_t handle);
VexaErrorBoxed* vexa_class_get_exception_data(VexaClass* klass);
int vexa_class_set_failure(VexaClass* klass, VexaErrorBoxed* boxed_error);
VexaPropertyBagItem* vexa_class_get_marshal_info(VexaClass* klass);
VexaPropertyBagItem* vexa_class_set_marshal_info(VexaClass* klass, VexaPropertyBagItem* info);
GList* vexa_class_get_nested_classes_property(VexaClass* klass);
GList* vexa_class_set_nested_classes_property(VexaClass* klass, GList* list);
VexaPropertyBagItem* vexa_class_get_property_info(VexaClass* klass);
VexaPropertyBagItem* vexa_class_set_property_info(VexaClass* klass, VexaPropertyBagItem* info);
VexaPropertyBagItem* vexa_class_get_event_info(VexaClass* klass);
VexaPropertyBagItem* vexa_class_set_event_info(VexaClass* klass, VexaPropertyBagItem* info);
void* vexa_class_get_field_def_values(VexaClass* klass);
void* vexa_class_set_field_def_values(VexaClass* klass, void* values);
void* vexa_class_get_field_def_values_with_swizzle(VexaClass* klass, int swizzle);
void* vexa_class_set_field_def_values_with_swizzle(VexaClass* klass, void* values, int swizzle);
int vexa_class_has_metadata_update_info(VexaClass* klass);

// Property bag.
VexaPropertyBagItem* vexa_property_bag_get(VexaPropertyBag* bag, uint32_t tag);
VexaPropertyBagItem* vexa_property_bag_add(VexaPropertyBag* bag, VexaPropertyBagItem* item);

// Class-owned memory.
void* vexa_class_alloc(VexaClass* klass, uint32_t size);
void* vexa_class_alloc0(VexaClass* klass, uint32_t size);
VexaMemoryManager* vexa_class_get_mem_manager(VexaClass* klass);

// Records a class of an emitted image in the image's list of classes whose
// reflection information is dropped before the image is freed.
void vexa_image_append_class_to_reflection_info_set(VexaClass* klass);

}  // extern "C"
