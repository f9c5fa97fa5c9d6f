// Attribute objects from custom-attribute lists: one attribute constructed
// from its blob (the constructor run with the decoded fixed arguments, then
// the named fields stored and the named properties' setters called), arrays
// of the attributes of a list filtered by class, and the first attribute of
// a class. The reflection paths (GetCustomAttributes on a reflection object,
// CustomAttributeData) take their lists from reflection objects and build on
// these.
#pragma once

#include "metadata/objects/handles.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "utils/error.h"

extern "C" {

// The attribute of one blob; a null handle when the blob holds no attribute
// (one byte, or another prolog) and on failure (with the error: the blob's
// format errors, a missing named member, an exception the constructor or a
// setter threw). An empty blob constructs with the parameterless
// constructor; for a constructor with parameters it is a format error.
VexaObjectHandle create_custom_attr(VexaImage* image, VexaMethod* method, const unsigned char* data, uint32_t len,
                                    VexaError* error);
// An Attribute[] of the list's entries whose class is `attr_klass` or
// assignable to it (all entries when null; for a generic type definition
// also its instances), constructed in list order.
VexaObjectHandle vexa_custom_attrs_construct_by_type(VexaCustomAttrInfo* cinfo, VexaClass* attr_klass,
                                                     VexaError* error);
// The first attribute of the list whose class is `attr_klass` or assignable
// to it, constructed; null when there is none.
VexaObject* vexa_custom_attrs_get_attr_checked(VexaCustomAttrInfo* ainfo, VexaClass* attr_klass, VexaError* error);

}  // extern "C"
