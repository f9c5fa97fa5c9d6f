// Searches of the sorted metadata tables and of the TypeDef list columns.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

uint32_t vexa_metadata_typedef_from_field(VexaImage* meta, uint32_t index);
uint32_t vexa_metadata_typedef_from_method(VexaImage* meta, uint32_t index);
int vexa_metadata_interfaces_from_typedef_full(VexaImage* meta, uint32_t index, VexaClass*** interfaces,
                                               uint32_t* count, int heap_alloc_result, VexaGenericContext* context,
                                               VexaError* error);
uint32_t vexa_metadata_nested_in_typedef(VexaImage* meta, uint32_t index);
uint32_t vexa_metadata_nesting_typedef(VexaImage* meta, uint32_t index, uint32_t start_index);
uint32_t vexa_metadata_packing_from_typedef(VexaImage* meta, uint32_t index, uint32_t* packing, uint32_t* size);
uint32_t vexa_metadata_custom_attrs_from_index(VexaImage* image, uint32_t index);
uint32_t vexa_metadata_events_from_typedef(VexaImage* meta, uint32_t index, uint32_t* end_idx);
uint32_t vexa_metadata_properties_from_typedef(VexaImage* meta, uint32_t index, uint32_t* end_idx);
uint32_t vexa_metadata_methods_from_event(VexaImage* meta, uint32_t index, uint32_t* end_idx);
uint32_t vexa_metadata_methods_from_property(VexaImage* meta, uint32_t index, uint32_t* end_idx);
uint32_t vexa_metadata_implmap_from_method(VexaImage* meta, uint32_t method_idx);
void vexa_class_get_overrides_full(VexaImage* image, uint32_t type_token, VexaMethod*** overrides,
                                   int32_t* num_overrides, VexaGenericContext* generic_context, VexaError* error);
uint32_t vexa_metadata_get_generic_param_row(VexaImage* image, uint32_t token, uint32_t* owner);
int vexa_metadata_has_generic_params(VexaImage* image, uint32_t token);
VexaGenericContainer* vexa_metadata_load_generic_params(VexaImage* image, uint32_t token,
                                                        VexaGenericContainer* parent_container, void* real_owner);
int vexa_metadata_load_generic_param_constraints_checked(VexaImage* image, uint32_t token,
                                                         VexaGenericContainer* container, VexaError* error);

// The search key and its two comparators, shared with other searches.
typedef struct {
  uint32_t idx;         // the value sought
  uint32_t col_idx;     // the column compared
  const void* t;        // the table (VexaTableInfo)
  uint32_t result;      // 0-based row of the match
} VexaTableLocator;
int vexa_table_locator(const void* a, const void* b);
int vexa_typedef_locator(const void* a, const void* b);
// Binary search of a table on one column: the 0-based row of some matching
// row, or -1.
int32_t vexa_metadata_search_table(VexaImage* image, int table, uint32_t col, uint32_t key);

#ifdef __cplusplus
}
#endif
