// Hashes, equality and sizes of types, signatures and generic records.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"

#ifdef __cplusplus
extern "C" {
#endif

// Declares how the metadata layer decides that two types, signatures or generic records are the
// same, and how it measures them. Hash functions stand beside matching equality functions so that
// tables can be keyed on structure instead of on pointers. The enum values select how strict a
// comparison is and go to the functions that take equiv_flags. Further queries classify a type,
// walk a signature's parameters and format GUIDs, all with C linkage.
enum {
  VEXA_TYPE_EQ_FLAGS_NONE = 0,
  VEXA_TYPE_EQ_FLAGS_SIG_ONLY = 1,
  // The values 1 and 2 are separate bits, so 3 asks for both relaxations at once.
  VEXA_TYPE_EQ_FLAG_IGNORE_CMODS = 2,
};

// A table keyed with this needs equal types to hash alike, so whatever the paired equality ignores
// must not affect the hash.
uint32_t vexa_metadata_type_hash(const VexaType* t1);
int vexa_metadata_type_equal(const VexaType* t1, const VexaType* t2);
int vexa_metadata_type_equal_full(const VexaType* t1, const VexaType* t2, int signature_only);
int do_vexa_metadata_type_equal(const VexaType* t1, const VexaType* t2, int equiv_flags);
int vexa_metadata_class_equal(VexaClass* c1, VexaClass* c2, int signature_only);
int vexa_metadata_fnptr_equal(VexaMethodSignature* s1, VexaMethodSignature* s2, int equiv_flags);
int vexa_metadata_signature_equal(VexaMethodSignature* sig1, VexaMethodSignature* sig2);
int vexa_metadata_signature_equal_no_ret(VexaMethodSignature* sig1, VexaMethodSignature* sig2);
int vexa_metadata_signature_equal_ignore_custom_modifier(VexaMethodSignature* sig1, VexaMethodSignature* sig2);
int vexa_metadata_signature_equal_vararg(VexaMethodSignature* sig1, VexaMethodSignature* sig2);
int vexa_metadata_signature_equal_vararg_ignore_custom_modifier(VexaMethodSignature* sig1,
                                                               VexaMethodSignature* sig2);
uint32_t vexa_signature_hash(VexaMethodSignature* sig);
// The untyped parameters fit the GLib hash and equality callback shapes, so the pair can serve a
// table directly; in return the compiler cannot catch a wrong record type.
uint32_t vexa_metadata_generic_inst_hash(const void* data);
int vexa_metadata_generic_inst_equal(const void* ka, const void* kb);
uint32_t vexa_generic_class_hash(const VexaGenericClass* gclass);
int vexa_generic_class_equal(const VexaGenericClass* g1, const VexaGenericClass* g2);
uint32_t vexa_metadata_generic_context_hash(const VexaGenericContext* context);
int vexa_metadata_generic_context_equal(const VexaGenericContext* g1, const VexaGenericContext* g2);
uint32_t vexa_metadata_generic_param_hash(VexaGenericParam* p);
int vexa_metadata_generic_param_equal(VexaGenericParam* p1, VexaGenericParam* p2);
uint32_t vexa_metadata_str_hash(const char* str);
uint32_t vexa_aligned_addr_hash(const void* ptr);
// Hash and equality of combined modifier sets (for their intern tables).
uint32_t vexa_metadata_aggregate_modifiers_hash(const void* amods);
int vexa_metadata_aggregate_modifiers_equal(const void* a, const void* b);

int vexa_type_size(VexaType* t, int* align);
int vexa_type_stack_size(VexaType* t, int* align);
int vexa_type_stack_size_internal(VexaType* t, int* align, int allow_open);
int vexa_type_generic_inst_is_valuetype(VexaType* type);
int vexa_type_is_byref(VexaType* type);
int vexa_type_is_struct(VexaType* type);
int vexa_type_is_void(VexaType* type);
int vexa_type_is_pointer(VexaType* type);
int vexa_type_is_reference(VexaType* type);
int vexa_type_is_generic_parameter(VexaType* type);
VexaArrayType* vexa_type_get_array_type(VexaType* type);
VexaType* vexa_signature_get_return_type(VexaMethodSignature* sig);
// The caller's place is kept through iter between calls, so each walk needs a variable of its own.
VexaType* vexa_signature_get_params(VexaMethodSignature* sig, void** iter);
int vexa_signature_param_is_out(VexaMethodSignature* sig, int param_num);

char* vexa_guid_to_string(const uint8_t* guid);
char* vexa_guid_to_string_minimal(const uint8_t* guid);

// No image or context is passed, so the setting cannot be chosen for one assembly alone.
void vexa_loader_set_strict_assembly_name_check(int enabled);
int vexa_loader_get_strict_assembly_name_check(void);

#ifdef __cplusplus
}
#endif
