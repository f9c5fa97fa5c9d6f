// Forwarding entry points to the hot-reload component (see metadata-update.h).
// Each passes its arguments unchanged to one slot of the installed table;
// only applying a delta has logic of its own: when the component accepted the
// delta, the debugger component is told about it.
#include "metadata/image/metadata-update.h"

#include "utils/error.h"

// Row readers such as vexa_metadata_decode_row test this flag on each call and take the slow path
// through the component only when it is nonzero. The component receives its address in
// vexa_metadata_update_init and can therefore change it without a call into this code.
uint32_t vexa_metadata_update_data_private;

// Each use reads the pointer again and follows it without a null test, so a component table must
// be installed before any function below is called.
#define HR (vexa_component_hot_reload_private_ptr)

// This slot sits in the nested component member, not directly in the hot-reload table like the
// others.
int vexa_metadata_update_available(void) {
  return HR->component.available();
}

// The flag is cleared before its address is handed over. In the other order, a value the component
// stores during the call would be wiped out.
void vexa_metadata_update_init(void) {
  vexa_metadata_update_data_private = 0;
  HR->set_fastpath_data(&vexa_metadata_update_data_private);
}

int vexa_metadata_update_enabled(int* modifiable_assemblies_out) {
  return HR->update_enabled(modifiable_assemblies_out);
}

int vexa_metadata_update_no_inline(VexaMethod* caller, VexaMethod* callee) {
  return HR->no_inline(caller, callee);
}

uint32_t vexa_metadata_update_thread_expose_published(void) {
  return HR->thread_expose_published();
}

// Nothing is cached here, so each call asks the component again.
uint32_t vexa_metadata_update_get_thread_generation(void) {
  return HR->get_thread_generation();
}

void vexa_metadata_update_cleanup_on_close(VexaImage* image) {
  HR->cleanup_on_close(image);
}

// t is both input and output: the row readers pass the address of their local pointer and go on
// with whatever table it names afterwards. idx is passed by value, so the row number they use
// stays the same.
void vexa_image_effective_table_slow(const VexaTableInfo** t, int idx) {
  HR->effective_table_slow(t, idx);
}

// The caller must pass an initialised error, because it decides what happens after the apply step.
// The debugger receives the metadata and dpdb parts but not dil. Their lengths are narrowed to
// int32_t for it, so they must stay below 2 GB.
void vexa_image_load_enc_delta(int origin, VexaImage* base_image, const void* dmeta, uint32_t dmeta_len,
                               const void* dil, uint32_t dil_len, const void* dpdb, uint32_t dpdb_len,
                               VexaError* error) {
  HR->apply_changes(origin, base_image, dmeta, dmeta_len, dil, dil_len, dpdb, dpdb_len, error);
  // Leaving here keeps the debugger from hearing of a delta that the runtime did not take.
  if (!is_ok(error))
    return;
  vexa_component_debugger_private_ptr->send_enc_delta(base_image, dmeta, (int32_t)dmeta_len, dpdb,
                                                      (int32_t)dpdb_len);
}

void vexa_metadata_update_image_close_except_pools_all(VexaImage* base_image) {
  HR->close_except_pools_all(base_image);
}

void vexa_metadata_update_image_close_all(VexaImage* base_image) {
  HR->close_all(base_image);
}

const char* vexa_metadata_update_get_updated_method_rva(VexaImage* base_image, uint32_t idx) {
  return HR->get_updated_method_rva(base_image, idx);
}

void* vexa_metadata_update_get_updated_method_ppdb(VexaImage* base_image, uint32_t idx) {
  return HR->get_updated_method_ppdb(base_image, idx);
}

// vexa_metadata_table_bounds_check_slow returns this result as its own, so the slot has to follow
// the same convention: 0 for in range, nonzero for out of range.
int vexa_metadata_update_table_bounds_check(VexaImage* base_image, int table_index, int token_index) {
  return HR->table_bounds_check(base_image, table_index, token_index);
}

// Reached from heap_lookup once an index lies beyond the base heap. A nonzero result must mean
// that both outputs are set, since heap_lookup follows the image pointer at once.
int vexa_metadata_update_delta_heap_lookup(VexaImage* base_image, VexaHeapKind heap, uint32_t orig_index,
                                           VexaImage** image_out, uint32_t* index_out) {
  return HR->delta_heap_lookup(base_image, heap, orig_index, image_out, index_out);
}

int vexa_metadata_update_has_modified_rows(const VexaTableInfo* table) {
  return HR->has_modified_rows(table);
}

int vexa_metadata_table_num_rows_slow(VexaImage* base_image, int table_index) {
  return HR->table_num_rows_slow(base_image, table_index);
}

void* vexa_metadata_update_metadata_linear_search(VexaImage* base_image, const VexaTableInfo* base_table,
                                                  const void* key, VexaBinarySearchComparer comparer) {
  return HR->metadata_linear_search(base_image, base_table, key, comparer);
}

uint32_t vexa_metadata_update_get_field_idx(VexaClassField* field) {
  return HR->get_field_idx(field);
}

VexaClassField* vexa_metadata_update_get_field(VexaClass* klass, uint32_t fielddef_token) {
  return HR->get_field(klass, fielddef_token);
}

void* vexa_metadata_update_get_static_field_addr(VexaClassField* field) {
  return HR->get_static_field_addr(field);
}

// The error is handed on without being looked at here, so the caller has to test it.
VexaMethod* vexa_metadata_update_find_method_by_name(VexaClass* klass, const char* name, int param_count, int flags,
                                                     VexaError* error) {
  return HR->find_method_by_name(klass, name, param_count, flags, error);
}

// No output is preset here. If the component leaves one alone, the caller's old value stays in it,
// so look at the result first.
int vexa_metadata_update_get_typedef_skeleton(VexaImage* base_image, uint32_t typedef_token,
                                              uint32_t* first_method_idx, uint32_t* method_count,
                                              uint32_t* first_field_idx, uint32_t* field_count) {
  return HR->get_typedef_skeleton(base_image, typedef_token, first_method_idx, method_count, first_field_idx,
                                  field_count);
}

int metadata_update_get_typedef_skeleton_properties(VexaImage* base_image, uint32_t typedef_token,
                                                    uint32_t* first_prop_idx, uint32_t* prop_count) {
  return HR->get_typedef_skeleton_properties(base_image, typedef_token, first_prop_idx, prop_count);
}

int metadata_update_get_typedef_skeleton_events(VexaImage* base_image, uint32_t typedef_token,
                                                uint32_t* first_event_idx, uint32_t* event_count) {
  return HR->get_typedef_skeleton_events(base_image, typedef_token, first_event_idx, event_count);
}

// The position of the walk lives in the caller's iter, not in this function. The same iter has to
// be passed on each step. The field, property and event walks below work the same way.
VexaMethod* vexa_metadata_update_added_methods_iter(VexaClass* klass, void** iter) {
  return HR->added_methods_iter(klass, iter);
}

VexaClassField* vexa_metadata_update_added_fields_iter(VexaClass* klass, int lazy, void** iter) {
  return HR->added_fields_iter(klass, lazy, iter);
}

uint32_t vexa_metadata_update_get_num_fields_added(VexaClass* klass) {
  return HR->get_num_fields_added(klass);
}

uint32_t vexa_metadata_update_get_num_methods_added(VexaClass* klass) {
  return HR->get_num_methods_added(klass);
}

// The pointer is passed on without a copy, so the component decides how long the string lasts.
const char* vexa_enc_capabilities(void) {
  return HR->get_capabilities();
}

uint32_t vexa_metadata_update_get_method_params(VexaImage* image, uint32_t methoddef_token,
                                                uint32_t* out_param_count_opt) {
  return HR->get_method_params(image, methoddef_token, out_param_count_opt);
}

// Unlike the delta call above, nothing here reacts to error. Check it before using the returned
// address.
void* vexa_metadata_update_added_field_ldflda(VexaObject* instance, VexaType* field_type, uint32_t fielddef_token,
                                              VexaError* error) {
  return HR->added_field_ldflda(instance, field_type, fielddef_token, error);
}

VexaProperty* vexa_metadata_update_added_properties_iter(VexaClass* klass, void** iter) {
  return HR->added_properties_iter(klass, iter);
}

uint32_t vexa_metadata_update_get_property_idx(VexaProperty* prop) {
  return HR->get_property_idx(prop);
}

VexaEvent* vexa_metadata_update_added_events_iter(VexaClass* klass, void** iter) {
  return HR->added_events_iter(klass, iter);
}

uint32_t vexa_metadata_update_get_event_idx(VexaEvent* event) {
  return HR->get_event_idx(event);
}
