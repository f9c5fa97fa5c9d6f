// The plain (not handle-convention) reflection internal calls of the core
// library's type, enum and method-record rows, for callers in native code.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"

// Gives native callers C-linkage access to type, enum, method and marshalling queries. The entries
// take and return raw runtime pointers or plain values instead of object handles, and their
// signatures carry no VexaError, so a caller gets nothing through the parameters to test for
// failure. The runtime types are opaque here; GPtrArray comes from the eglib include. The bool and
// integer results can be used without a handle frame.
typedef struct VexaClass VexaClass;
typedef struct VexaMethod VexaMethod;
typedef struct VexaType VexaType;
typedef struct VexaString VexaString;

extern "C" {

uint32_t ves_icall_RuntimeTypeHandle_GetAttributes(VexaType* type);
int32_t ves_icall_RuntimeTypeHandle_GetCorElementType(VexaType* type);
bool ves_icall_RuntimeTypeHandle_IsGenericTypeDefinition(VexaType* type);
bool ves_icall_RuntimeTypeHandle_HasInstantiation(VexaType* type);
int32_t ves_icall_RuntimeType_GetGenericParameterPosition(VexaType* type);
int32_t ves_icall_RuntimeType_GetCallingConventionFromFunctionPointerInternal(VexaType* type);
bool ves_icall_RuntimeType_IsUnmanagedFunctionPointerInternal(VexaType* type);
int32_t ves_icall_System_Enum_InternalGetCorElementType(VexaType* type);
int32_t ves_icall_get_method_attributes(VexaMethod* method);
VexaType* ves_icall_Vexa_RuntimeClassHandle_GetTypeFromClass(VexaClass* klass);
void ves_icall_Vexa_RuntimeGPtrArrayHandle_GPtrArrayFree(GPtrArray* array);
void ves_icall_Vexa_SafeStringMarshal_GFree(void* block);
char* ves_icall_Vexa_SafeStringMarshal_StringToUtf8(VexaString* str);

}  // extern "C"
