// The custom attributes of reflection objects: the list behind any kind of
// reflection or builder object, the attribute array GetCustomAttributes
// answers, the RuntimeCustomAttributeData array, and the lazy decoding of one
// CustomAttributeData's arguments.
#pragma once

#include "metadata/objects/handles.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "utils/error.h"

extern "C" {

// The list of the owner `obj` stands for (null when it has none, or with the
// error). `respect_visibility` leaves out, from lists of attribute builders,
// attributes of another assembly whose class is not public.
VexaCustomAttrInfo* vexa_reflection_get_custom_attrs_info_checked(VexaObjectHandle obj, VexaError* error,
                                                                  bool respect_visibility);
// The owner's attributes whose class is `attr_klass` or assignable to it (all
// when null), constructed into an Attribute array (empty without any).
VexaObjectHandle vexa_reflection_get_custom_attrs_by_type_handle(VexaObjectHandle obj, VexaClass* attr_klass,
                                                                 VexaError* error);
// A RuntimeCustomAttributeData array of the owner's attributes.
VexaObjectHandle vexa_reflection_get_custom_attrs_data_checked(VexaObjectHandle obj, VexaError* error);
// The internal calls behind GetCustomAttributes and CustomAttributeData: the
// attributes of `obj` whose class is the class of `attr_type` or assignable
// to it (all when null; the class is initialised first), and the
// RuntimeCustomAttributeData array of its attributes.
VexaObjectHandle ves_icall_VexaCustomAttrs_GetCustomAttributesInternal(VexaObjectHandle obj, VexaObjectHandle attr_type,
                                                                       VexaError* error);
VexaObjectHandle ves_icall_VexaCustomAttrs_GetCustomAttributesDataInternal(VexaObjectHandle obj, VexaError* error);
// The typed constructor arguments and named arguments of one attribute blob,
// stored in `*ctor_args` and `*named_args`.
void ves_icall_System_Reflection_RuntimeCustomAttributeData_ResolveArgumentsInternal(
    VexaObjectHandle ctor, VexaObjectHandle assembly, const char* data, uint32_t len, VexaArray** ctor_args,
    VexaArray** named_args, VexaError* error);

}  // extern "C"
