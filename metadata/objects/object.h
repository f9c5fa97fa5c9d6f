// The object model's entry points: allocation of objects, arrays and
// strings; boxing, Nullable values and instance tests.
//
// The `_checked` forms report failures in a VexaError and return null; the
// `_handle` forms return a new handle on the calling thread's handle stack;
// the public forms enter a GC-unsafe region themselves and discard errors.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/object-layout.h"
#include "utils/error.h"
#include "utils/type-system-names.h"

typedef struct VexaDomain VexaDomain;
typedef struct VexaType VexaType;
typedef struct VexaVTable VexaVTable;

// The largest string length whose byte size (2 × length + 22) fits in 31 bits.
inline constexpr int32_t VEXA_STRING_MAX_LENGTH = (INT32_MAX - VEXA_STRING_FIXED_SIZE) / 2;

extern "C" {

// Objects.
VexaObject* vexa_object_new_checked(VexaClass* klass, VexaError* error);
VexaObjectHandle vexa_object_new_handle(VexaClass* klass, VexaError* error);
VexaObject* vexa_object_new_pinned(VexaClass* klass, VexaError* error);
VexaObjectHandle vexa_object_new_pinned_handle(VexaClass* klass, VexaError* error);
VexaObject* vexa_object_new_mature(VexaVTable* vtable, VexaError* error);
VexaObjectHandle vexa_object_clone_handle(VexaObjectHandle obj, VexaError* error);

// Arrays. `lengths` has one entry per dimension; `lower_bounds` is null or
// has one entry per dimension too.
VexaArray* vexa_array_new_full_checked(VexaClass* array_class, uintptr_t* lengths, intptr_t* lower_bounds,
                                       VexaError* error);
VexaObjectHandle vexa_array_new_full_handle(VexaClass* array_class, uintptr_t* lengths, intptr_t* lower_bounds,
                                            VexaError* error);
VexaArray* vexa_array_new_checked(VexaClass* eclass, uintptr_t n, VexaError* error);
VexaObjectHandle vexa_array_new_handle(VexaClass* eclass, uintptr_t n, VexaError* error);
VexaArray* vexa_array_new(VexaClass* eclass, uintptr_t n);
VexaArray* vexa_array_new_specific_checked(VexaVTable* vtable, uintptr_t n, VexaError* error);
VexaObjectHandle vexa_array_new_specific_handle(VexaVTable* vtable, uintptr_t n, VexaError* error);
// The pinned array of the array type `type` (a runtime type handle).
VexaArray* ves_icall_System_GC_AllocPinnedArray(VexaType* type, intptr_t n, VexaError* error);
VexaArray* vexa_array_new_jagged_checked(VexaClass* klass, int n, uintptr_t* lengths, VexaError* error);
VexaObjectHandle vexa_array_clone_in_domain(VexaObjectHandle array, VexaError* error);
void vexa_array_full_copy_unchecked_size(VexaArray* src, VexaArray* dest, VexaClass* klass, uintptr_t size);
void vexa_value_copy_array_internal(VexaArray* dest, int dest_idx, const void* src, int count);
uintptr_t vexa_array_length(VexaArray* array);
char* vexa_array_addr_with_size(VexaArray* array, int size, uintptr_t idx);
VexaArray* vexa_glist_to_array(GList* list, VexaClass* eclass, VexaError* error);

// Strings.
VexaString* vexa_string_new_size_checked(intptr_t len, VexaError* error);
VexaObjectHandle vexa_string_new_size_handle(intptr_t len, VexaError* error);
VexaObjectHandle vexa_string_new_utf16_handle(const uint16_t* text, intptr_t len, VexaError* error);
VexaString* vexa_string_from_utf16_checked(const uint16_t* data, VexaError* error);
VexaString* vexa_string_new_len_checked(const char* text, unsigned int length, VexaError* error);
VexaObjectHandle vexa_string_new_utf8_len(const char* text, unsigned int length, VexaError* error);
VexaString* vexa_string_new_checked(const char* text, VexaError* error);
VexaObjectHandle vexa_string_new_handle(const char* text, VexaError* error);
VexaString* vexa_string_new_wtf8_len_checked(const char* text, unsigned int length, VexaError* error);
VexaString* vexa_string_new(const char* text);
VexaString* vexa_string_new_wrapper_internal_impl(const char* text);
VexaString* vexa_string_empty_internal(VexaDomain* domain);
VexaObjectHandle vexa_string_empty_handle(void);

// Internal-call forms: a failure becomes the calling thread's pending
// exception and the result is null.
VexaObject* ves_icall_object_new(VexaClass* klass);
VexaObject* ves_icall_object_new_specific(VexaVTable* vtable);
VexaArray* ves_icall_array_new_specific(VexaVTable* vtable, intptr_t n);
VexaString* ves_icall_string_alloc_impl(int32_t length);

// Boxing and Nullable values. Unboxed Nullable buffers hold the has-value
// flag and the value at their field offsets less the object header.
VexaObject* vexa_value_box_checked(VexaClass* klass, void* value, VexaError* error);
VexaObjectHandle vexa_value_box_handle(VexaClass* klass, void* value, VexaError* error);
VexaObject* vexa_value_box(VexaClass* klass, void* value);
VexaObject* vexa_nullable_box(void* vbuf, VexaClass* klass, VexaError* error);
void vexa_nullable_init_unboxed(void* buf, const void* value, VexaClass* klass);
void vexa_nullable_init(void* buf, VexaObject* value, VexaClass* klass);
void vexa_value_copy_internal(void* dest, const void* src, VexaClass* klass);
void* vexa_object_unbox(VexaObject* obj);

// Instance tests.
bool vexa_object_isinst_vtable_mbyref(VexaVTable* vt, VexaClass* klass);
bool vexa_object_handle_isinst_mbyref_raw(VexaObjectHandle obj, VexaClass* klass, VexaError* error);
VexaObject* vexa_object_isinst_checked(VexaObject* obj, VexaClass* klass, VexaError* error);
VexaObjectHandle vexa_object_handle_isinst(VexaObjectHandle obj, VexaClass* klass, VexaError* error);
VexaObject* vexa_object_isinst(VexaObject* obj, VexaClass* klass);
int vexa_class_is_subclass_of(VexaClass* klass, VexaClass* klassc, bool check_interfaces);

// The managed exception for a class's recorded load failure; null when the
// class has not failed (error-conversion.cpp).
VexaObject* vexa_class_get_exception_for_failure(VexaClass* klass);

}  // extern "C"
