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

// Forgets the reflection objects cached for a dynamic method that is freed.
void vexa_method_clear_object(VexaMethod* method);

}  // extern "C"
