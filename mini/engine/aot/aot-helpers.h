// Helpers of the AOT compiler that run-time code calls: the hashes AOT images
// index their methods and types by, the array helper an array-interface
// wrapper stands for, and the queries the JIT front end asks only while an
// AOT compilation runs (none runs in this system: they answer null or FALSE).
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"

typedef struct VexaClassField VexaClassField;
typedef struct VexaCompile VexaCompile;

extern "C" {


uint32_t vexa_aot_type_hash(VexaType* type);
uint32_t vexa_aot_method_hash(VexaMethod* method);

// The helper name of an array-interface wrapper ("InternalArray__get_Item",
// "InternalArray__ICollection_get_Count"); a heap text. Null when the
// wrapper's name does not have the "System.Collections.Generic.I<T>`1.M" form.
char* vexa_aot_array_helper_name(const char* wrapper_name);
VexaMethod* vexa_aot_get_array_helper_from_wrapper(VexaMethod* method);

void* vexa_aot_readonly_field_override(VexaClassField* field);
int vexa_aot_direct_icalls_enabled_for_method(VexaCompile* cfg, VexaMethod* method);
const char* lookup_external_icall_symbol_name_aot(VexaMethod* method);
int vexa_aot_can_enter_interp(VexaMethod* method);
uint32_t vexa_aot_get_method_index(VexaMethod* method);
}
