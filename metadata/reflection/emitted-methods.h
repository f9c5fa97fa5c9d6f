// Runtime methods made from emit objects: the common description of a method
// builder, constructor builder or DynamicMethod, the method record built from
// it (IL header, locals, clauses, wrapper data of resolved references), and
// DynamicMethod creation with its lifetime: a DynamicMethod's method is freed
// once the collector finds the managed object dead.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/builder-objects.h"
#include "utils/error.h"

extern "C" {

// What a runtime method is made from, read out of its builder object.
typedef struct VexaEmitMethodRecord {
  VexaObject* ilgen;
  VexaObject* rtype;
  VexaArray* parameters;
  VexaArray* generic_params;
  void* generic_container;
  VexaArray* pinfo;
  VexaArray* opt_types;
  uint32_t attrs;
  uint32_t iattrs;
  uint32_t call_conv;
  int32_t* table_idx;  // the builder's own field, read when the method is made; may be null
  VexaArray* code;     // raw IL when there is no IL generator
  VexaObject* type;
  VexaString* name;
  bool init_locals;
  bool skip_visibility;
  VexaArray* return_modreq;
  VexaArray* return_modopt;
  VexaArray* param_modreq;
  VexaArray* param_modopt;
  void** mhandle;
  uint32_t nrefs;
  void** refs;  // non-null marks a DynamicMethod
  uint32_t charset;
  uint32_t extra_flags;
  uint32_t native_cc;
  VexaString* dll;
  VexaString* dllentry;
} VexaEmitMethodRecord;

bool vexa_reflection_methodbuilder_from_method_builder(VexaEmitMethodRecord* rmb, VexaReflectionMethodBuilder* mb,
                                                       VexaError* error);
bool vexa_reflection_methodbuilder_from_ctor_builder(VexaEmitMethodRecord* rmb, VexaReflectionCtorBuilder* cb,
                                                     VexaError* error);

// The runtime method of `rmb` in `klass` with `sig`: on the heap for a
// DynamicMethod (the record owns its name, header, locals and wrapper data),
// else in the class's image. Null with the error on failure.
VexaMethod* reflection_methodbuilder_to_vexa_method(VexaClass* klass, VexaEmitMethodRecord* rmb,
                                                    VexaMethodSignature* sig, VexaError* error);

// Makes the runtime method of a DynamicMethod and stores it in its `mhandle`.
void ves_icall_DynamicMethod_create_dynamic_method(VexaObjectHandle dm, VexaObjectHandle name, int32_t attrs,
                                                   int32_t call_conv, VexaError* error);

// The weak GC handle of the DynamicMethod behind `method`, or 0.
VexaGCHandle vexa_method_to_dyn_method(VexaMethod* method);

// Internal error unless the class (and every type argument's class of a
// generic instance) is complete: not a type builder's class still being built.
bool ensure_complete_type(VexaClass* klass, VexaError* error);

}  // extern "C"
