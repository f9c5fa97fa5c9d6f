// Runtime classes from type builders: set-up makes the bare class record as
// soon as anything needs the builder's type; completion (CreateType) gives it
// its fields and layout, methods and constructors, interfaces, properties,
// events and nested types, after which it is an ordinary runtime class.
#pragma once

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

extern "C" {

enum { VexaTypeBuilderNew = 0, VexaTypeBuilderEntered = 1, VexaTypeBuilderFinished = 2 };

// The class record of the type builder `tb`, made once. The outermost call
// for a module gives every class made meanwhile its parent at the end, so
// builders may name parents that are defined after them.
bool reflection_setup_internal_class(VexaObjectHandle tb, VexaError* error);
bool reflection_setup_internal_class_internal(VexaObjectHandle tb, VexaError* error);

// Completes the class of `tb` and returns its RuntimeType (null handle with
// the error on failure). A class is completed once; a second call returns
// the same object.
VexaObjectHandle ves_icall_TypeBuilder_create_runtime_class(VexaObjectHandle tb, VexaError* error);

// Methods and interfaces of a builder class (and of its parents), made once.
bool ensure_runtime_vtable(VexaClass* klass, VexaError* error);
// Brings the parent of a generic instance of a builder class up to date.
bool fix_partial_generic_class(VexaClass* klass, VexaError* error);
// The removal test of the type-object table walk at completion: true (remove)
// for an instance of the class in `user_data` (a {class, VexaError*} record),
// after bringing the instance up to date.
bool remove_instantiations_of_and_ensure_contents(void* key, void* value, void* user_data);

// The explicit overrides of a builder class as (declaration, body) pairs in a
// heap array the caller frees.
void vexa_reflection_get_dynamic_overrides(VexaClass* klass, VexaMethod*** overrides, int* num_overrides,
                                           VexaError* error);

}  // extern "C"
