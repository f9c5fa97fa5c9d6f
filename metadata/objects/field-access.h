// Reading and writing managed fields from native code, and reading literal
// constants from the metadata's constant blobs.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/types/class-field.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Copies one value of `type` into `dest`: `value` points to the value (null
// writes zero or null); with `deref_pointer` clear a reference or pointer type
// stores `value` itself.
void vexa_copy_value(VexaType* type, void* dest, void* value, int deref_pointer);

// Instance fields: a static field is ignored by the writer and refused by the reader.
void vexa_field_set_value_internal(VexaObject* obj, VexaClassField* field, void* value);
void vexa_field_get_value_internal(VexaObject* obj, VexaClassField* field, void* value);

// Static fields through the class's runtime vtable: literals are never
// written; a literal reads as its constant.
void vexa_field_static_set_value_internal(VexaVTable* vt, VexaClassField* field, void* value);
bool vexa_field_static_get_value_checked(VexaVTable* vt, VexaClassField* field, void* value, VexaError* error);

// The field's value as an object: a reference as it is, a value boxed (a
// Nullable as its boxed value or null). A static field's class is
// initialised first; an instance field needs `obj`. Null with the error on
// failure.
VexaObject* vexa_field_get_value_object_checked(VexaClassField* field, VexaObject* obj, VexaError* error);

// A constant blob (compressed size, then the value) of an element type into
// `value`; false with an error for a blob shorter than the type or a type no
// constant may have.
bool vexa_metadata_read_constant_value(const char* blob, uint32_t type, void* value, VexaError* error);
// The same, except that a string constant becomes the pooled string of its
// text, held in `string_handle` and stored into `value`.
bool vexa_get_constant_value_from_blob(uint32_t type, const char* blob, void* value, VexaObjectHandle string_handle,
                                       VexaError* error);

// The RVA data of a field holding `field_type`, read as elements of `element_type`.
const char* vexa_get_span_data_from_field(VexaClassField* field, VexaType* field_type, VexaType* element_type,
                                          int32_t* count);

#ifdef __cplusplus
}
#endif
