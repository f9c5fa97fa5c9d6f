// Entry points of the type system, the member loader and the memory managers
// that the metadata layer calls.
//
// Metadata sits below the type system, yet a signature that names a class,
// a catch clause, an interface or a generic definition needs the class record
// that the type system builds. These declarations are the seam: the metadata
// code calls them by name, the type system and the load-context layer define
// them. The class record itself stays opaque here; only these accessors read
// it.
#pragma once

#include <stdint.h>

#include "metadata/types.h"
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

// The core library's image.
VexaImage* vexa_get_corlib(void);

// Memory managers.
VexaMemoryManager* vexa_mem_manager_get_generic(VexaImage** images, int nimages);
void* vexa_mem_manager_alloc(VexaMemoryManager* memory_manager, uint32_t size);
void* vexa_mem_manager_alloc0(VexaMemoryManager* memory_manager, uint32_t size);
void vexa_mem_manager_lock(VexaMemoryManager* memory_manager);
void vexa_mem_manager_unlock(VexaMemoryManager* memory_manager);

#ifdef __cplusplus
}
#endif
