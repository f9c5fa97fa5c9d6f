// Entry points of the type system: class creation, lookup by name and token,
// type names, generic inflation, interface ids, the enum underlying type, and
// the set-up steps that class initialisation will complete.
#pragma once

#include <stdint.h>

#include "metadata/types/class-record.h"
#include "utils/bitset.h"

extern "C" {

// Process start-up of the class layer (the classes mutex and counters).
void vexa_classes_init(void);
// Sets the core library's image in `vexa_defaults` and loads its well-known classes.
void vexa_class_fill_defaults(VexaImage* corlib);

// Creation.
VexaClass* vexa_class_create_from_typedef(VexaImage* image, uint32_t type_token, VexaError* error);
VexaClass* vexa_class_create_generic_inst(VexaGenericClass* gclass);
VexaClass* vexa_class_create_bounded_array(VexaClass* element_class, uint32_t rank, int bounded);
VexaClass* vexa_class_create_array(VexaClass* element_class, uint32_t rank);
VexaClass* vexa_class_create_ptr(VexaType* type);
VexaClass* vexa_class_create_fnptr(VexaMethodSignature* sig);
VexaClass* vexa_class_create_generic_parameter(VexaGenericParam* param);
VexaClass* vexa_class_create_array_fill_type(void);
void vexa_class_setup_parent(VexaClass* klass, VexaClass* parent);
void vexa_class_setup_vexa_type(VexaClass* klass);
void vexa_generic_class_setup_parent(VexaClass* klass, VexaClass* gtd);
void vexa_class_setup_supertypes(VexaClass* klass);
void vexa_class_set_runtime_vtable(VexaClass* klass, VexaVTable* vtable);

// Load failures: the error is boxed in the class's image and kept as its first
// failure; the message is formatted like printf.
int vexa_class_set_type_load_failure(VexaClass* klass, const char* format, ...) __attribute__((format(printf, 2, 3)));
/* As vexa_class_set_type_load_failure, for a failure that follows from the
 * failure of `cause`: the message ends with the cause's own message, so that
 * a chain of failures names the type that started it. */
int vexa_class_set_type_load_failure_caused_by(VexaClass* klass, VexaClass* cause, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// The recorded failure copied into `error` (a type-load error naming the class
// when the class has none recorded).
void vexa_error_set_for_class_failure(VexaError* error, VexaClass* klass);
// An error's message without the type, assembly and member fields that the
// long form of a type-load message appends.
const char* vexa_error_get_plain_message(VexaError* error);

// Interface ids.
void vexa_class_setup_interface_id(VexaClass* klass);
void vexa_class_setup_interface_id_nolock(VexaClass* klass);
void vexa_unload_interface_ids(VexaBitSet* bitset);
void vexa_unload_interface_id(VexaClass* klass);

// Enums.
VexaType* vexa_class_find_enum_basetype(VexaClass* klass, VexaError* error);
VexaType* vexa_class_enum_basetype(VexaClass* klass);

// Lookup by name.
VexaClass* vexa_class_from_name_checked(VexaImage* image, const char* name_space, const char* name, VexaError* error);
VexaClass* vexa_class_from_name_case_checked(VexaImage* image, const char* name_space, const char* name,
                                             VexaError* error);
VexaClass* vexa_class_from_name(VexaImage* image, const char* name_space, const char* name);
VexaClass* vexa_class_try_get_handleref_class(void);
VexaClass* vexa_class_try_get_safehandle_class(void);
void vexa_image_init_name_cache(VexaImage* image);
void vexa_image_add_to_name_cache(VexaImage* image, const char* name_space, const char* name, uint32_t index);

// Lookup by token.
VexaClass* vexa_class_from_typeref_checked(VexaImage* image, uint32_t type_token, VexaError* error);
VexaType* vexa_type_get_checked(VexaImage* image, uint32_t type_token, VexaGenericContext* context,
                                VexaError* error);
char* vexa_class_name_from_token(VexaImage* image, uint32_t type_token);
char* vexa_assembly_name_from_token(VexaImage* image, uint32_t type_token);

// Type names.
typedef enum {
  VEXA_TYPE_NAME_FORMAT_IL = 0,
  VEXA_TYPE_NAME_FORMAT_REFLECTION = 1,
  VEXA_TYPE_NAME_FORMAT_FULL_NAME = 2,
  VEXA_TYPE_NAME_FORMAT_ASSEMBLY_QUALIFIED = 3,
} VexaTypeNameFormat;
char* vexa_type_get_name(VexaType* type);
char* vexa_type_get_full_name(VexaClass* klass);
char* vexa_type_get_name_full(VexaType* type, VexaTypeNameFormat format);
char* vexa_class_full_name(VexaClass* klass);
char* vexa_identifier_escape_type_name_chars(const char* identifier);

// Generic inflation and type predicates.
VexaType* vexa_class_inflate_generic_type_with_mempool(VexaImage* image, VexaType* type, VexaGenericContext* context,
                                                       VexaError* error);
VexaClass* vexa_class_inflate_generic_class_checked(VexaClass* klass, VexaGenericContext* context, VexaError* error);
VexaClass* vexa_class_from_vexa_type(VexaType* type);
int vexa_type_is_valid_generic_argument(VexaType* type);
VexaType* vexa_type_get_underlying_type(VexaType* type);
VexaType* vexa_type_get_basic_type_from_generic(VexaType* type);
int vexa_type_is_primitive(VexaType* type);
VexaImage* vexa_get_image_for_generic_param(VexaGenericParam* param);
char* vexa_make_generic_name_string(VexaImage* image, int num);
VexaArrayType* vexa_dup_array_type(VexaImage* image, VexaArrayType* a);
VexaMethodSignature* vexa_metadata_signature_deep_dup(VexaImage* image, VexaMethodSignature* sig);
// A fresh heap copy of the signature with the context's arguments substituted
// (the signature itself without a context), and its canonical shared form.
VexaMethodSignature* inflate_generic_signature_checked(VexaMethodSignature* sig, VexaGenericContext* context,
                                                       VexaError* error);
VexaMethodSignature* vexa_inflate_generic_signature(VexaMethodSignature* sig, VexaGenericContext* context,
                                                    VexaError* error);

// Completion steps (class-queries.h has the rest): initialisation (true when
// the class is usable), field set-up and layout, the vtable, the interface
// offsets of an interface, the nested types.
int vexa_class_init_internal(VexaClass* klass);
void vexa_class_setup_fields(VexaClass* klass);
void vexa_class_setup_vtable(VexaClass* klass);
int vexa_class_setup_interface_offsets(VexaClass* klass);
void vexa_class_setup_nested_types(VexaClass* klass);

// Process-wide counters of this layer.
typedef struct VexaClassCounters {
  int64_t def, gtd, ginst, gparam, array, pointer, class_bytes, inflated_class_bytes, inflated_method_bytes;
} VexaClassCounters;
void vexa_class_get_counters(VexaClassCounters* out);

}  // extern "C"
