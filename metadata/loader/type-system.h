// Entry points of the type system that the metadata layer calls.
//
// Metadata sits below the type system, yet a signature that names a class,
// a catch clause, an interface or a generic definition needs the class record
// that the type system builds, and the start-up caches look classes and
// methods up by name and invoke managed code. These declarations are that
// seam, declared here once: the metadata code calls them by name, the type
// system defines them. The class record itself stays opaque here; only these
// accessors read it.
//
// The type system's sources form the library metadata_types; every program
// that links the metadata library links it too.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

// Class kinds (the kind byte of a class record).
enum {
  VEXA_CLASS_DEF = 1,
  VEXA_CLASS_GTD = 2,
  VEXA_CLASS_GINST = 3,
  VEXA_CLASS_GPARAM = 4,
  VEXA_CLASS_ARRAY = 5,
  VEXA_CLASS_POINTER = 6,
};

// Class lookup and creation.
VexaClass* vexa_class_get_checked(VexaImage* image, uint32_t type_token, VexaError* error);
VexaClass* vexa_class_get_and_inflate_typespec_checked(VexaImage* image, uint32_t type_token,
                                                       VexaGenericContext* context, VexaError* error);
VexaClass* vexa_class_from_vexa_type_internal(VexaType* type);

// Class record accessors.
VexaType* m_class_get_byval_arg(VexaClass* klass);
VexaType* m_class_get_this_arg(VexaClass* klass);
const char* m_class_get_name(VexaClass* klass);
const char* m_class_get_name_space(VexaClass* klass);
VexaImage* m_class_get_image(VexaClass* klass);
uint8_t m_class_get_class_kind(VexaClass* klass);
int m_class_is_valuetype(VexaClass* klass);
int m_class_is_enumtype(VexaClass* klass);
int m_class_is_wastypebuilder(VexaClass* klass);
VexaClass* m_class_get_element_class(VexaClass* klass);
VexaClass* m_class_get_parent(VexaClass* klass);
// The generic container of a generic type definition (null for other kinds).
VexaGenericContainer* vexa_class_get_generic_container(VexaClass* klass);
// The generic class of a generic instance (null for other kinds).
VexaGenericClass* vexa_class_get_generic_class(VexaClass* klass);
// The definition over its own parameters, as a GENERICINST type.
VexaType* vexa_class_gtd_get_canonical_inst(VexaClass* klass);
int32_t vexa_class_value_size(VexaClass* klass, uint32_t* align);
VexaType* vexa_class_enum_basetype_internal(VexaClass* klass);
// Whether the compiler treats the class as a SIMD vector.
int m_class_is_simd_type(VexaClass* klass);
// Whether instances of the class hold managed references.
int m_class_has_references(VexaClass* klass);
// Whether loading the class failed.
int vexa_class_has_failure(VexaClass* klass);

// Generic inflation.
int vexa_class_is_open_constructed_type(VexaType* type);
VexaType* vexa_class_inflate_generic_type_checked(VexaType* type, VexaGenericContext* context, VexaError* error);

// Member loader.
VexaMethod* vexa_get_method_checked(VexaImage* image, uint32_t token, VexaClass* klass, VexaGenericContext* context,
                                    VexaError* error);

// A method's attribute flags (and implementation flags through `iflags` when
// not null).
uint32_t vexa_method_get_flags(VexaMethod* method, uint32_t* iflags);

// Lookups by name (the start-up caches) and runtime invoke.
VexaClass* vexa_class_load_from_name(VexaImage* image, const char* name_space, const char* name);
VexaClass* vexa_class_try_load_from_name(VexaImage* image, const char* name_space, const char* name);
VexaMethod* vexa_class_get_method_from_name_checked(VexaClass* klass, const char* name, int param_count, int flags,
                                                    VexaError* error);
VexaObject* vexa_runtime_invoke_checked(VexaMethod* method, void* obj, void** params, VexaError* error);

#ifdef __cplusplus
}
#endif
