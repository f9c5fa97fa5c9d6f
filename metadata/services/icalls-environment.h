// Environment, debugger, variable-argument and typed-reference internal calls,
// with the two records the core library declares and the runtime fills:
// ArgIterator and TypedReference, field for field in the library's order.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

typedef struct VexaObject VexaObject;
typedef struct VexaClass VexaClass;

// The managed System.ArgIterator.
struct VexaArgIterator {
  VexaMethodSignature* sig;  // the vararg call's signature
  char* args;                // the next variable argument
  int32_t next_arg;          // counted from the signature's sentinel
  int32_t num_args;          // parameter count less the sentinel position
};
static_assert(offsetof(VexaArgIterator, args) == 8);
static_assert(offsetof(VexaArgIterator, next_arg) == 16);
static_assert(offsetof(VexaArgIterator, num_args) == 20);

// The managed System.TypedReference; all null when empty.
struct VexaTypedRef {
  VexaType* type;
  void* value;
  VexaClass* klass;
};
static_assert(offsetof(VexaTypedRef, value) == 8);
static_assert(offsetof(VexaTypedRef, klass) == 16);

extern "C" {

// The object a typed reference refers to (boxed when it refers to a value).
VexaObjectHandle vexa_typed_reference_to_object(VexaTypedRef* tref, VexaError* error);

int32_t ves_icall_System_Environment_get_TickCount(void);
int64_t ves_icall_System_Environment_get_TickCount64(void);
int32_t ves_icall_System_Environment_get_ProcessorCount(void);
// Environment.FailFast: logs "Process terminated." (with the error source),
// the message and the exception, and aborts.
void ves_icall_System_Environment_FailFast(VexaObject** message, VexaObject** exception,
                                           VexaObject** error_source, VexaError* error);
bool ves_icall_System_Diagnostics_Debugger_IsAttached_internal(void);
bool ves_icall_System_Diagnostics_Debugger_IsLogging(void);
void ves_icall_System_Diagnostics_Debugger_Log(int32_t level, VexaObject* category, VexaObject* message);

void ves_icall_System_ArgIterator_Setup(VexaArgIterator* iter, char* argsp, char* start);
void ves_icall_System_ArgIterator_IntGetNextArg(VexaArgIterator* iter, VexaTypedRef* res);
void ves_icall_System_ArgIterator_IntGetNextArgWithType(VexaArgIterator* iter, VexaTypedRef* res, VexaType* type);
VexaType* ves_icall_System_ArgIterator_IntGetNextArgType(VexaArgIterator* iter);

}  // extern "C"
