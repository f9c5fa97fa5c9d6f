// The wrapper methods of the marshalling layer that class completion puts
// into array classes: the generic-array helpers that implement the
// collection interfaces of vectors, and the virtual stelemref method of
// reference-element vectors; the cached cast wrappers; the element-address
// wrappers of multi-dimensional arrays; and the clean-up of a freed dynamic method.
// The marshalling layer defines them.
#pragma once

#include "metadata/loader/types.h"

extern "C" {

// A wrapper named `name`, owned by the array class, whose body calls
// `method` (an "InternalArray__" method of System.Array inflated with the
// interface's type arguments).
VexaMethod* vexa_marshal_get_generic_array_helper(VexaClass* klass, const char* name, VexaMethod* method);
// The virtual stelemref wrapper for the array class's element kind (shared
// between array classes; the vtable builder assigns its slot once).
VexaMethod* vexa_marshal_get_virtual_stelemref(VexaClass* array_class);
// The cached cast wrappers that compiled casts call where a test cannot be
// emitted in line: static (object, native int class, native int cache) ->
// object; the first throws when the cast fails, the second answers null.
VexaMethod* vexa_marshal_get_castclass_with_cache(void);
VexaMethod* vexa_marshal_get_isinst_with_cache(void);
// The element address of a multi-dimensional array: static (object array,
// int32 index x rank) -> native int, throwing IndexOutOfRangeException for
// an index outside its dimension; element size 0 reads the size from the
// array's class at run time. One wrapper per (rank, element size).
VexaMethod* vexa_marshal_get_array_address(int rank, int elem_size);
// Forgets what the wrapper caches and the parameter-name table keep for a
// dynamic method that is being freed.
void vexa_marshal_free_dynamic_wrappers(VexaMethod* method);

}  // extern "C"
