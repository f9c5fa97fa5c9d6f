// The managed reflection objects of assemblies and types: one object per
// item in each memory manager, built on the first request and handed back on
// every later one, so that managed code may compare them by reference.
#pragma once

#include "metadata/loader/domain.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaMethod VexaMethod;
typedef struct VexaMemoryManager VexaMemoryManager;

// Start-up of the reflection layer, once, from vexa_init.
void vexa_reflection_init(void);

// The assembly's System.Reflection.RuntimeAssembly; its first field is the
// native assembly.
VexaObjectHandle vexa_assembly_get_object_handle(VexaAssembly* assembly, VexaError* error);
// Public form: null on failure (the domain is ignored).
VexaObject* vexa_assembly_get_object(VexaDomain* domain, VexaAssembly* assembly);
// The native assembly of a RuntimeAssembly object.
VexaAssembly* vexa_assembly_from_object(VexaObject* obj);

// The type's System.RuntimeType; its first field is the canonical type (the
// class's own by-value or by-reference type). `type` must not be null.
VexaObject* vexa_type_get_object_checked(VexaType* type, VexaError* error);
VexaObjectHandle vexa_type_get_object_handle(VexaType* type, VexaError* error);
// Public form: null on failure (the domain is ignored).
VexaObject* vexa_type_get_object(VexaDomain* domain, VexaType* type);

// Builds the reflection object of `item` seen through `refclass` (either may
// mean nothing to a kind); `extra` is the caller's own argument. A null
// handle with no error means the item has no object.
typedef VexaObjectHandle (*VexaReflectionConstructor)(VexaClass* refclass, void* item, void* extra,
                                                      VexaError* error);
// The one object of (item, refclass) in `mm`'s object table, built by
// `construct` on the first request; when two threads build it at once the
// first insertion wins. Kinds that do not ignore generations are rebuilt
// once after a metadata update.
VexaObjectHandle vexa_reflection_check_or_construct(VexaMemoryManager* mm, bool ignore_generation, VexaClass* refclass,
                                                    void* item, void* extra, VexaError* error,
                                                    VexaReflectionConstructor construct);

// The builder object linked to a class being emitted (a null handle, or
// NULL, when it has none); setting keeps the first link made.
VexaObjectHandle vexa_class_get_ref_info(VexaClass* klass);
bool vexa_class_has_ref_info(VexaClass* klass);
VexaObject* vexa_class_get_ref_info_raw(VexaClass* klass);
void vexa_class_set_ref_info(VexaClass* klass, VexaObjectHandle obj);

// Forgets the reflection objects cached for a dynamic method that is freed.
void vexa_method_clear_object(VexaMethod* method);

}  // extern "C"
