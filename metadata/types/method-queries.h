// Questions about a class's methods and vtable, and the runtime handle of a
// metadata token (method-queries.cpp).
#pragma once

#include <stdint.h>

#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"

// Precomputed facts of a class that the execution engine may hold (from a
// precompiled image), answered through its `get_cached_class_info` callback.
typedef struct VexaCachedClassInfo {
  uint32_t cctor_token;         // MethodDef token of the type initialiser
  VexaImage* finalize_image;    // image holding the finaliser
  uint32_t finalize_token;      // MethodDef token of the finaliser
} VexaCachedClassInfo;

extern "C" {

VexaMethod* vexa_class_get_method_from_name(VexaClass* klass, const char* name, int param_count);
VexaMethod* vexa_class_get_cctor(VexaClass* klass);
int vexa_class_needs_cctor_run(VexaClass* klass, VexaMethod* caller);
VexaMethod* vexa_class_get_finalizer(VexaClass* klass);
int vexa_class_has_finalizer(VexaClass* klass);
int vexa_class_has_default_constructor(VexaClass* klass, int public_only);
int vexa_class_get_vtable_size(VexaClass* klass);
VexaMethod* vexa_class_get_vtable_entry(VexaClass* klass, int offset);
VexaMethod* vexa_method_get_base_method(VexaMethod* method, int definition, VexaError* error);
// The handle payload of ldtoken (a type, field or method record) and its handle class.
void* vexa_ldtoken_checked(VexaImage* image, uint32_t token, VexaClass** handle_class, VexaGenericContext* context,
                           VexaError* error);
int vexa_class_get_cached_class_info(VexaClass* klass, VexaCachedClassInfo* info);
int vexa_is_corlib_image(VexaImage* image);
// The counterpart in a generic instance of a method of its definition.
VexaMethod* vexa_class_get_inflated_method(VexaClass* klass, VexaMethod* method, VexaError* error);
// The method at `index` of the class's methods: for a generic instance whose
// methods are not set up yet, the definition's method inflated on the spot;
// null for a class that failed to load.
VexaMethod* vexa_class_get_method_by_index(VexaClass* klass, int index);

}  // extern "C"
