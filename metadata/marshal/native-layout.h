// The native layout of classes and the native sizes of types: how a
// structure or formatted class looks in native memory, which every
// structure conversion, the Marshal internal calls and the structure
// wrappers rest on.
#pragma once

#include <stdint.h>

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/types/class-record.h"

extern "C" {

typedef struct VexaMarshalField {
  VexaClassField* field;
  uint32_t offset;  // native offset
  VexaMarshalSpec* mspec;  // null when the field carries no FieldMarshal row
} VexaMarshalField;

// One per class, in the class's property bag; `fields` points just past the
// record in the same block.
typedef struct VexaMarshalType {
  VexaPropertyBagItem head;
  uint32_t native_size;
  uint32_t min_align;
  int32_t num_fields;
  VexaMethod* ptr_to_str;
  VexaMethod* str_to_ptr;
  VexaMarshalField* fields;
} VexaMarshalType;

// Whether the field takes part in a native layout: an instance field that
// is not a special-name "_Deleted" one.
bool vexa_marshal_is_layout_field(VexaClassField* field);
// The class's layout, computed on first use and shared afterwards.
VexaMarshalType* vexa_marshal_load_type_info(VexaClass* klass);
// Size and alignment of a value of `type` in native memory under `mspec`.
int32_t vexa_marshal_type_size(VexaType* type, VexaMarshalSpec* mspec, uint32_t* align, int as_field, int unicode);
// 0 (alignment 0) while this thread computes the class's layout.
int32_t vexa_class_native_size(VexaClass* klass, uint32_t* align);
// Size and alignment of an argument of `type` on the native stack: by
// value types take their native size, rounded up to a multiple of 4.
int32_t vexa_type_native_stack_size(VexaType* type, uint32_t* align);
// One scalar field of a native layout, its offset from the start of the
// outermost structure.
typedef struct {
  VexaType* type;
  uint32_t size;
  uint32_t offset;
} VexaNativeFlatField;
// The class's native scalar fields in layout order: writes up to `capacity`
// and answers how many there are.
int32_t vexa_marshal_native_flat_fields(VexaClass* klass, VexaNativeFlatField* out, int32_t capacity);
// The number of layouts published (a counter; written under the marshal mutex).
extern int32_t class_marshal_info_count;

}  // extern "C"
