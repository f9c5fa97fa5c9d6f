// The JIT internal calls of the marshalling wrappers that are object-model
// operations and need no handle convention (the others are declared with
// their wrappers in icall-raw.h), and the Marshal class's last-error calls.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/object.h"

extern "C" {

// The instance test of the cast wrappers: the general test, its answer
// recorded in the call site's cache cell as the object's vtable, with bit 0
// set when the answer is no. A failing test becomes the pending exception
// and answers null.
VexaObject* vexa_marshal_isinst_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache);

// The address of a string's characters inside the object (null for null).
void* vexa_marshal_string_to_utf16(VexaString* s);

// An ANSI BSTR holding a copy of `length` bytes (none copied when `bytes` is
// null); null when the allocation fails. vexa_free_bstr frees any BSTR (null
// is ignored).
char* vexa_ptr_to_ansibstr(const char* bytes, size_t length);
void vexa_free_bstr(void* bstr);

// The marshalling allocator's frees: one block, or each of `count` blocks of
// an array of pointers (not the array itself; a null array is ignored).
void vexa_marshal_free(void* ptr);
void vexa_marshal_free_array(void** ptrs, int32_t count);

// The thread's last platform-invoke error: errno stored (sign-extended),
// errno cleared, another platform's form (nothing here), and the Marshal
// class's reads and writes (the low 32 bits; a set value zero-extended).
void vexa_marshal_set_last_error(void);
void vexa_marshal_clear_last_error(void);
void vexa_marshal_set_last_error_windows(int32_t error);
int32_t ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(void);
void ves_icall_System_Runtime_InteropServices_Marshal_SetLastPInvokeError(int32_t error);

}  // extern "C"
