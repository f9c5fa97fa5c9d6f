// MarshalAsAttribute objects made from marshalling specifications: what
// reflection answers for a field's, a parameter's or a return value's
// marshalling metadata.
#pragma once

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/types.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

extern "C" {

// A new System.Runtime.InteropServices.MarshalAsAttribute holding `spec`:
// its native type, the counts and element type of fixed and native arrays,
// and a custom marshaler's type name, type (looked up from `klass`'s image;
// null when no type has that name) and cookie. Null handle with the error
// set on failure.
VexaObjectHandle vexa_reflection_marshal_as_attribute_from_marshal_spec(VexaClass* klass, VexaMarshalSpec* spec,
                                                                       VexaError* error);

}  // extern "C"
