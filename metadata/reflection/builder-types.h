// Runtime types from the type objects of emit: symbol types (arrays,
// pointers, by-refs over any type object), generic instances over builders,
// generic parameter builders and enum builders; method signatures from
// parameter-type arrays with their custom modifiers; and the tests that
// recognise the emit classes of the core library.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "metadata/reflection/builder-objects.h"
#include "utils/error.h"

extern "C" {

// The runtime type behind a type object, created from the builder and
// cached in the object when it has none yet. Null with the error on failure.
VexaType* vexa_reflection_type_handle_vexa_type(VexaObjectHandle ref, VexaError* error);
VexaType* vexa_reflection_type_get_handle(VexaObject* ref, VexaError* error);
// Element `idx` of a Type array, resolved.
VexaType* vexa_type_array_get_and_resolve_raw(VexaArray* array, uint32_t idx, VexaError* error);

// A signature over the parameter types (null array: none) with their
// required and optional modifier arrays (arrays of Type arrays, or null);
// in the image's memory, or on the heap without an image.
VexaMethodSignature* parameters_to_signature(VexaImage* image, VexaArray* parameters, VexaArray* required,
                                             VexaArray* optional, VexaError* error);
// `type` with the modifiers of the two Type arrays (either may be null), as
// tokens of the dynamic image.
VexaType* add_custom_modifiers_to_type(VexaType* type, VexaArray* required, VexaArray* optional, VexaImage* image,
                                       VexaError* error);
VexaMethodSignature* ctor_builder_to_signature_raw(VexaImage* image, VexaReflectionCtorBuilder* ctor,
                                                   VexaError* error);

bool vexa_is_sre_method_builder(VexaClass* klass);
bool vexa_is_sre_ctor_builder(VexaClass* klass);
bool vexa_is_sre_field_builder(VexaClass* klass);
bool vexa_is_sre_property_builder(VexaClass* klass);
bool vexa_is_sre_assembly_builder(VexaClass* klass);
bool vexa_is_sre_module_builder(VexaClass* klass);
bool vexa_is_sre_type_builder(VexaClass* klass);
bool vexa_is_sre_generic_instance(VexaClass* klass);
bool vexa_is_sre_method_on_tb_inst(VexaClass* klass);
bool vexa_is_sre_ctor_on_tb_inst(VexaClass* klass);
bool is_sre_symboltype(VexaClass* klass);
bool is_sre_gparam_builder(VexaClass* klass);
bool is_sre_enum_builder(VexaClass* klass);
bool is_sre_array_method(VexaClass* klass);
bool is_sre_signature_helper(VexaClass* klass);
bool vexa_is_sr_vexa_property(VexaClass* klass);
bool vexa_class_is_reflection_method_or_constructor(VexaClass* klass);

}  // extern "C"
