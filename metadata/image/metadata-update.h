// Forwarding layer to the hot-reload component.
//
// Applying edit-and-continue deltas is an optional component reached only
// through its table of operations, `vexa_component_hot_reload_private_ptr`
// (metadata/image/components.h).
// Each entry point below forwards its arguments unchanged to one slot of that
// table. The process-wide word `vexa_metadata_update_data_private` is the
// component's fast-path data: the table decoder takes its delta-aware path
// only when it is non-zero, which never happens with the stub component this
// system installs.
#pragma once

#include <stdint.h>

#include "metadata/image/components.h"

#ifdef __cplusplus
extern "C" {
#endif

// Gives the runtime plain C calls for metadata that changes after an image was loaded: taking in a
// delta, redirecting table and heap reads, and finding added or updated members. Questions are
// keyed by a base image or class together with a row index or token, and answers come back as a
// pointer, a number or through out parameters. Calls that can fail with a message take a
// VexaError. The iterators leave their position in a cursor held by the caller.
extern uint32_t vexa_metadata_update_data_private;

int vexa_metadata_update_available(void);
void vexa_metadata_update_init(void);
// Yields two results: the returned flag and, through the pointer, a separate value about
// modifiable assemblies.
int vexa_metadata_update_enabled(int* modifiable_assemblies_out);
int vexa_metadata_update_no_inline(VexaMethod* caller, VexaMethod* callee);
uint32_t vexa_metadata_update_thread_expose_published(void);
uint32_t vexa_metadata_update_get_thread_generation(void);
void vexa_metadata_update_cleanup_on_close(VexaImage* image);
// Takes the address of the caller's table pointer, so the call can point the caller at another
// table record; the record itself is const and cannot be edited through it.
void vexa_image_effective_table_slow(const VexaTableInfo** t, int idx);
// The delta arrives as three buffers, each followed by its own 32-bit length. There is no return
// value, so the caller has to look at error to learn of a failure.
void vexa_image_load_enc_delta(int origin, VexaImage* base_image, const void* dmeta, uint32_t dmeta_len,
                               const void* dil, uint32_t dil_len, const void* dpdb, uint32_t dpdb_len,
                               VexaError* error);
void vexa_metadata_update_image_close_except_pools_all(VexaImage* base_image);
void vexa_metadata_update_image_close_all(VexaImage* base_image);
const char* vexa_metadata_update_get_updated_method_rva(VexaImage* base_image, uint32_t idx);
void* vexa_metadata_update_get_updated_method_ppdb(VexaImage* base_image, uint32_t idx);
int vexa_metadata_update_table_bounds_check(VexaImage* base_image, int table_index, int token_index);
// The two outputs belong together: a heap index means something only in the image it was given
// for, so read index_out against image_out and not against base_image.
int vexa_metadata_update_delta_heap_lookup(VexaImage* base_image, VexaHeapKind heap, uint32_t orig_index,
                                           VexaImage** image_out, uint32_t* index_out);
int vexa_metadata_update_has_modified_rows(const VexaTableInfo* table);
int vexa_metadata_table_num_rows_slow(VexaImage* base_image, int table_index);
// The key is untyped and is interpreted by the comparer alone, so both must agree on its layout.
void* vexa_metadata_update_metadata_linear_search(VexaImage* base_image, const VexaTableInfo* base_table,
                                                  const void* key, VexaBinarySearchComparer comparer);
uint32_t vexa_metadata_update_get_field_idx(VexaClassField* field);
VexaClassField* vexa_metadata_update_get_field(VexaClass* klass, uint32_t fielddef_token);
void* vexa_metadata_update_get_static_field_addr(VexaClassField* field);
VexaMethod* vexa_metadata_update_find_method_by_name(VexaClass* klass, const char* name, int param_count, int flags,
                                                     VexaError* error);
int vexa_metadata_update_get_typedef_skeleton(VexaImage* base_image, uint32_t typedef_token,
                                              uint32_t* first_method_idx, uint32_t* method_count,
                                              uint32_t* first_field_idx, uint32_t* field_count);
// This name and the events one below lack the vexa_ prefix. With C linkage the spelling is the
// link symbol, so declaration and definition must be renamed together.
int metadata_update_get_typedef_skeleton_properties(VexaImage* base_image, uint32_t typedef_token,
                                                    uint32_t* first_prop_idx, uint32_t* prop_count);
int metadata_update_get_typedef_skeleton_events(VexaImage* base_image, uint32_t typedef_token,
                                                uint32_t* first_event_idx, uint32_t* event_count);
// The position is kept in *iter between calls, so each enumeration needs its own cursor variable.
VexaMethod* vexa_metadata_update_added_methods_iter(VexaClass* klass, void** iter);
VexaClassField* vexa_metadata_update_added_fields_iter(VexaClass* klass, int lazy, void** iter);
uint32_t vexa_metadata_update_get_num_fields_added(VexaClass* klass);
uint32_t vexa_metadata_update_get_num_methods_added(VexaClass* klass);
const char* vexa_enc_capabilities(void);
uint32_t vexa_metadata_update_get_method_params(VexaImage* image, uint32_t methoddef_token,
                                                uint32_t* out_param_count_opt);
void* vexa_metadata_update_added_field_ldflda(VexaObject* instance, VexaType* field_type, uint32_t fielddef_token,
                                              VexaError* error);
VexaProperty* vexa_metadata_update_added_properties_iter(VexaClass* klass, void** iter);
uint32_t vexa_metadata_update_get_property_idx(VexaProperty* prop);
VexaEvent* vexa_metadata_update_added_events_iter(VexaClass* klass, void** iter);
uint32_t vexa_metadata_update_get_event_idx(VexaEvent* event);

#ifdef __cplusplus
}
#endif
