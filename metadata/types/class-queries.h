// Entry points of class completion and of the questions asked of a class
// once it is complete: member tables, initialisation and field layout,
// interface offsets and vtables, member and size queries, assignability and
// variance.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/types/array-element-size.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/method.h"
#include "utils/type-system-names.h"

// Declarations alone are enough here because the functions below only pass and return pointers to
// these three types. Code that reads their members needs the full definitions as well.
typedef struct VexaClassField VexaClassField;
typedef struct VexaProperty VexaProperty;
typedef struct VexaEvent VexaEvent;

extern "C" {

// Set by the execution engine: the "align-small-structs" debug option and
// the SIMD register size once its SIMD support has started.
extern int vexa_align_small_structs;
// A plain global with no atomic access, so nothing in this declaration orders a reader against the
// engine's write. Code that reads it before the engine has set it sees the earlier value.
extern int32_t vexa_simd_register_size;
// Diagnostic dump of interface tables and vtables (off; no option sets it).
extern int vexa_print_vtable;

// Member tables.
VexaMethod** vexa_class_get_methods(VexaClass* klass);
// May run while other threads read the class. That is why the class record stores an array's
// method count with release ordering and loads it with acquire ordering.
void vexa_class_setup_methods(VexaClass* klass);
int vexa_class_setup_interfaces(VexaClass* klass, VexaError* error);
// Carries no vexa_ prefix although it has C linkage, so the bare name is global to the program and
// must stay unique. The same holds for type_has_references below.
uint32_t generic_array_methods(VexaClass* klass);
void vexa_class_setup_properties(VexaClass* klass);
void vexa_class_setup_events(VexaClass* klass);

// Initialisation and field layout.
int vexa_class_init_checked(VexaClass* klass, VexaError* error);
void vexa_class_setup_basic_field_info(VexaClass* klass);
void vexa_class_layout_fields(VexaClass* klass, int32_t base_instance_size, int32_t packing_size,
                              int32_t explicit_size, int sre);
// m_class_has_references calls this when VEXA_CLASS_SIZE_INITED is clear and reads
// VEXA_CLASS_HAS_REFERENCES straight afterwards, so that bit has to be settled by the time this
// returns. The void result means a caller gets no status from the call itself.
void vexa_class_init_sizes(VexaClass* klass);
// Takes no class argument, so the slot number it returns is not specific to one class.
int vexa_class_get_object_finalize_slot(void);
void vexa_class_setup_has_finalizer(VexaClass* klass);
int type_has_references(VexaClass* klass, VexaType* ftype);

// Interface offsets and vtables.
VexaMethod** vexa_class_get_vtable(VexaClass* klass);
void vexa_class_setup_vtable_full(VexaClass* klass, GList* in_setup);
void vexa_class_setup_vtable_general(VexaClass* klass, VexaMethod** overrides, int onum, GList* in_setup);
int vexa_class_setup_interface_offsets_internal(VexaClass* klass, int cur_slot, int flags);
int vexa_class_check_vtable_constraints(VexaClass* klass, GList* in_setup);
int vexa_class_setup_need_stelemref_method(VexaClass* klass);
VexaMethod* vexa_class_get_virtual_methods(VexaClass* klass, void** iter);
int vexa_class_setup_count_virtual_methods(VexaClass* klass);
int vexa_class_setup_method_has_preserve_base_overrides_attribute(VexaMethod* method);
void vexa_class_setup_invalidate_interface_offsets(VexaClass* klass);
// Each option is a single bit for the int flags parameter above, so both can be passed together as
// 0x1 | 0x2 = 0x3. A further option needs the next free bit, 0x4.
enum { VEXA_SETUP_ITF_OFFSETS_OVERWRITE = 0x1, VEXA_SETUP_ITF_OFFSETS_BITMAP_ONLY = 0x2 };

// Method and interface queries.
int vexa_method_get_vtable_slot(VexaMethod* method);
int vexa_method_get_vtable_index(VexaMethod* method);
int vexa_class_interface_offset(VexaClass* klass, VexaClass* itf);
// The extra out parameter is needed because the returned offset alone cannot also say whether the
// interface matched exactly or through variance.
int vexa_class_interface_offset_with_variance(VexaClass* klass, VexaClass* itf, int* non_exact_match);
GPtrArray* vexa_class_get_implemented_interfaces(VexaClass* klass, VexaError* error);
VexaMethod* vexa_find_method_in_metadata(VexaClass* klass, const char* name, int param_count, int flags);

// Sizes (the array element size: array-element-size.h).
int32_t vexa_class_instance_size(VexaClass* klass);
int32_t vexa_class_min_align(VexaClass* klass);
int32_t vexa_class_data_size(VexaClass* klass);
int32_t vexa_class_array_element_size(VexaClass* klass);

// Fields.
VexaClassField* vexa_class_get_field(VexaClass* klass, uint32_t field_token);
VexaClassField* vexa_class_get_field_from_name_full(VexaClass* klass, const char* name, VexaType* type);
VexaClassField* vexa_class_get_field_from_name(VexaClass* klass, const char* name);
VexaClassField* vexa_class_get_fields_internal(VexaClass* klass, void** iter);
VexaClassField* vexa_class_get_fields_lazy(VexaClass* klass, void** iter);
const char* vexa_field_get_name(VexaClassField* field);
VexaClass* vexa_field_get_parent(VexaClassField* field);
VexaType* vexa_field_get_type_internal(VexaClassField* field);
VexaType* vexa_field_get_type_checked(VexaClassField* field, VexaError* error);
void vexa_field_resolve_type(VexaClassField* field, VexaError* error);
uint32_t vexa_field_get_flags(VexaClassField* field);
uint32_t vexa_class_get_field_token(VexaClassField* field);
// The returned pointer does not say how its bytes are to be read; the type code delivered through
// def_type has to travel with it.
const char* vexa_class_get_field_default_value(VexaClassField* field, int* def_type);
const char* vexa_field_get_rva(VexaClassField* field, int swizzle);
const char* vexa_field_get_data(VexaClassField* field);
char* vexa_field_full_name(VexaClassField* field);
VexaClassField* vexa_metadata_get_corresponding_field_from_generic_type_definition(VexaClassField* field);
VexaProperty* vexa_metadata_get_corresponding_property_from_generic_type_definition(VexaProperty* property);
VexaEvent* vexa_metadata_get_corresponding_event_from_generic_type_definition(VexaEvent* event);

// Properties, events, enums and plain accessors.
VexaProperty* vexa_class_get_properties(VexaClass* klass, void** iter);
VexaProperty* vexa_class_get_property_from_name_internal(VexaClass* klass, const char* name);
uint32_t vexa_class_get_property_token(VexaProperty* prop);
const char* vexa_class_get_property_default_value(VexaProperty* property, int* def_type);
VexaEvent* vexa_class_get_events(VexaClass* klass, void** iter);
uint32_t vexa_class_get_event_token(VexaEvent* event);
VexaClass* vexa_class_get_nested_types(VexaClass* klass, void** iter);
int vexa_class_is_valid_enum(VexaClass* klass);
VexaClass* vexa_class_get_element_class(VexaClass* klass);
int vexa_class_is_valuetype(VexaClass* klass);
int vexa_class_is_enum(VexaClass* klass);
// Defined in class-record.cpp as a plain read of the record. The string belongs to the class and
// is not a copy, so the caller must not free it, and klass must not be null.
const char* vexa_class_get_namespace(VexaClass* klass);
VexaType* vexa_class_get_type(VexaClass* klass);
VexaType* vexa_class_get_byref_type(VexaClass* klass);
int vexa_class_is_delegate(VexaClass* klass);
int vexa_class_num_fields(VexaClass* klass);
int vexa_class_num_methods(VexaClass* klass);

// Assignability, variance and load failures.
int vexa_class_is_interface_like(VexaClass* klass);
int vexa_class_is_subclass_of_internal(VexaClass* klass, VexaClass* klassc, int check_interfaces);
void vexa_class_is_assignable_from_general(VexaClass* klass, VexaClass* oklass, int signature_assignment,
                                           int* result, VexaError* error);
// The answer comes back through result and problems through error, which leaves room to tell "not
// assignable" apart from "could not be decided".
void vexa_class_is_assignable_from_checked(VexaClass* klass, VexaClass* oklass, int* result, VexaError* error);
void vexa_class_signature_is_assignable_from(VexaClass* klass, VexaClass* oklass, int* result, VexaError* error);
// Has no error parameter, so a caller that must distinguish a failure from a plain "no" should use
// the checked form above.
int vexa_class_is_assignable_from_internal(VexaClass* klass, VexaClass* oklass);
int vexa_class_is_assignable_from(VexaClass* klass, VexaClass* oklass);
// Takes types rather than classes: one class record holds two types, byval_arg and this_arg, so a
// class pointer alone would not say which form is meant.
int vexa_byref_type_is_assignable_from(VexaType* type, VexaType* ctype, int signature_assignment);
int vexa_class_is_assignable_from_slow(VexaClass* target, VexaClass* candidate);
int vexa_class_implement_interface_slow(VexaClass* target, VexaClass* candidate);
int vexa_class_is_variant_compatible(VexaClass* klass, VexaClass* oklass, int check_for_reference_conv);
int vexa_class_is_variant_compatible_slow(VexaClass* klass, VexaClass* oklass);
int vexa_class_has_variant_generic_params(VexaClass* klass);
int vexa_gparam_is_assignable_from(VexaClass* target, VexaClass* candidate);
VexaClass* vexa_generic_param_get_base_type(VexaClass* klass);
int vexa_class_is_nullable(VexaClass* klass);
VexaClass* vexa_class_get_nullable_param_internal(VexaClass* klass);
VexaClass* vexa_class_get_nullable_param(VexaClass* klass);
// A class record keeps one failure only. vexa_class_set_failure leaves the first boxed error in
// place and returns 0 for later ones, so a cause reported second does not replace the first.
int vexa_class_set_type_load_failure_causedby_class(VexaClass* klass, VexaClass* caused_by, const char* msg);

}  // extern "C"
