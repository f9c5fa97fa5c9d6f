// The custom attributes of one metadata owner (assembly, module, type,
// generic parameter, method, field, property, event, parameter) as a list of
// (constructor, blob) entries, read from the CustomAttribute table of the
// owner's image; and the walks that name each attribute's class without
// loading it.
#pragma once

#include <stdint.h>

#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/types/class-record.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaAssembly VexaAssembly;
typedef struct VexaClassField VexaClassField;
typedef struct VexaProperty VexaProperty;
typedef struct VexaEvent VexaEvent;

typedef struct VexaCustomAttrEntry {
  VexaMethod* ctor;  // null when loading it failed and missing constructors were tolerated
  uint32_t data_size;
  const unsigned char* data;  // the blob (prolog first), in the image's blob heap
} VexaCustomAttrEntry;

typedef struct VexaCustomAttrInfo {
  int32_t num_attrs;
  int32_t cached;  // non-zero: the list belongs to an image; its users do not free it
  VexaImage* image;
  VexaCustomAttrEntry attrs[];
} VexaCustomAttrInfo;

// HasCustomAttribute coded-index tags.
enum {
  VEXA_CUSTOM_ATTR_METHODDEF = 0,
  VEXA_CUSTOM_ATTR_FIELDDEF = 1,
  VEXA_CUSTOM_ATTR_TYPEDEF = 3,
  VEXA_CUSTOM_ATTR_PARAMDEF = 4,
  VEXA_CUSTOM_ATTR_MODULE = 7,
  VEXA_CUSTOM_ATTR_PROPERTY = 9,
  VEXA_CUSTOM_ATTR_EVENT = 10,
  VEXA_CUSTOM_ATTR_ASSEMBLY = 14,
  VEXA_CUSTOM_ATTR_GENERICPAR = 19,
  VEXA_CUSTOM_ATTR_BITS = 5,
};

// The list of the owner with coded index `idx` (a heap list), or null when it
// has none. A constructor that cannot be loaded fails the list with its
// error, or with `ignore_missing` leaves a null constructor in its entry.
VexaCustomAttrInfo* vexa_custom_attrs_from_index_checked(VexaImage* image, uint32_t idx, bool ignore_missing,
                                                         VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_method_checked(VexaMethod* method, VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_class_checked(VexaClass* klass, VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_assembly_checked(VexaAssembly* assembly, bool ignore_missing,
                                                            VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_module_checked(VexaImage* image, VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_property_checked(VexaClass* klass, VexaProperty* property,
                                                            VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_event_checked(VexaClass* klass, VexaEvent* event, VexaError* error);
VexaCustomAttrInfo* vexa_custom_attrs_from_field_checked(VexaClass* klass, VexaClassField* field, VexaError* error);
// `param`: 0 the return value, 1.. the parameters.
VexaCustomAttrInfo* vexa_custom_attrs_from_param_checked(VexaMethod* method, uint32_t param, VexaError* error);

// True when an entry's class is `attr_klass`, a subclass of it, or (for an
// interface or generic-parameter class) assignable to it.
bool vexa_custom_attrs_has_attr(VexaCustomAttrInfo* ainfo, VexaClass* attr_klass);
// Frees the list unless it is cached; null is allowed.
void vexa_custom_attrs_free(VexaCustomAttrInfo* ainfo);

// Walks by class name (see custom-attr-foreach.h), for a class (a generic
// instance walks its definition) and a method (an inflated one its
// definition; a method without a token has none).
void vexa_class_metadata_foreach_custom_attr(VexaClass* klass, VexaAssemblyMetadataCustomAttrIterFunc func,
                                             void* user_data);
void vexa_method_metadata_foreach_custom_attr(VexaMethod* method, VexaAssemblyMetadataCustomAttrIterFunc func,
                                              void* user_data);

}  // extern "C"
