// The plain-convention internal calls of System.Array, System.Buffer and
// RuntimeHelpers that move element data, and the element store behind
// Array.SetValue, for the code that calls them directly.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/handles.h"
#include "utils/error.h"

typedef struct VexaArray VexaArray;
typedef struct VexaObject VexaObject;
typedef struct VexaType VexaType;

extern "C" {

void array_set_value_impl(VexaArray* array, VexaObjectHandle value, uint32_t pos, bool strict_enums, bool strict_signs,
                          VexaError* error);
int32_t ves_icall_System_Array_GetCorElementTypeOfElementTypeInternal(VexaArray* array);
bool ves_icall_System_Array_IsValueOfElementTypeInternal(VexaArray* array, VexaObject* obj);
bool ves_icall_System_Array_CanChangePrimitive(VexaObject* source_type, VexaObject* dest_type, bool reliable);
bool ves_icall_System_Array_FastCopy(VexaArray* source, int32_t source_idx, VexaArray* dest, int32_t dest_idx,
                                     int32_t length);
void ves_icall_System_Array_GetGenericValue_icall(VexaArray* array, uint32_t pos, void* value);
void ves_icall_System_Array_SetGenericValue_icall(VexaArray* array, uint32_t pos, void* value);
void ves_icall_System_Runtime_RuntimeImports_Memmove(void* dest, const void* src, size_t length);
void ves_icall_System_Runtime_RuntimeImports_ZeroMemory(void* p, size_t length);
void ves_icall_System_Buffer_BulkMoveWithWriteBarrier(void* dest, void* src, size_t count, VexaType* type);
// Moves `count` elements of `type` with the collector's barriers, at most
// `max_chunk` per barrier call (whose count is an int).
void vexa_buffer_bulk_move(void* dest, void* src, size_t count, VexaType* type, size_t max_chunk);

}  // extern "C"
