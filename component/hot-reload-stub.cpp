// The hot-reload component of this system: a stub that reports itself
// unavailable, does nothing, answers 0 or "nothing changed", refuses to apply
// a delta ("Hot reload not supported in this runtime.") and stops the process
// in the operations that presuppose an applied delta, which nothing reaches.
//
// The table is constant data, so the word through which the runtime reaches
// it (metadata/image/components.h) points at it from the start; the component
// registry stores it there again at start-up.
#include "component/components.h"
#include "eglib/glib.h"
#include "utils/error.h"

namespace {

[[noreturn]] void unreachable() { vexa_assert_not_reached(); }

int hot_reload_stub_available() { return 0; }
void stub_set_fastpath_data(uint32_t*) {}
int stub_update_enabled(int* out) {
  if (out)
    *out = 0;
  return 0;
}
int stub_no_inline(VexaMethod*, VexaMethod*) { return 0; }
uint32_t stub_zero() { return 0; }
void stub_image_nothing(VexaImage*) {}
void stub_effective_table_slow(const VexaTableInfo**, int) { unreachable(); }
void stub_apply_changes(int, VexaImage*, const void*, uint32_t, const void*, uint32_t, const void*, uint32_t,
                        VexaError* error) {
  vexa_error_set_not_supported(error, "Hot reload not supported in this runtime.");
}
const char* stub_get_updated_method_rva(VexaImage*, uint32_t) { unreachable(); }
int stub_table_bounds_check(VexaImage*, int, int) { unreachable(); }
int stub_delta_heap_lookup(VexaImage*, VexaHeapKind, uint32_t, VexaImage**, uint32_t*) { unreachable(); }
void* stub_get_updated_method_ppdb(VexaImage*, uint32_t) { unreachable(); }
int stub_has_modified_rows(const VexaTableInfo*) { return 0; }
int stub_table_num_rows_slow(VexaImage*, int) { unreachable(); }
uint32_t stub_image_idx_zero(VexaImage*, uint32_t) { return 0; }
void* stub_linear_search(VexaImage*, const VexaTableInfo*, const void*, VexaBinarySearchComparer) { return nullptr; }
uint32_t stub_field_idx(VexaClassField*) { return 0; }
VexaClassField* stub_get_field(VexaClass*, uint32_t) { return nullptr; }
void* stub_static_field_addr(VexaClassField*) { return nullptr; }
VexaMethod* stub_find_method(VexaClass*, const char*, int, int, VexaError*) { return nullptr; }
int stub_skeleton(VexaImage*, uint32_t, uint32_t*, uint32_t*, uint32_t*, uint32_t*) { return 0; }
int stub_skeleton2(VexaImage*, uint32_t, uint32_t*, uint32_t*) { return 0; }
VexaMethod* stub_methods_iter(VexaClass*, void**) { return nullptr; }
VexaClassField* stub_fields_iter(VexaClass*, int, void**) { return nullptr; }
uint32_t stub_class_zero(VexaClass*) { return 0; }
const char* stub_capabilities() { return ""; }
uint32_t stub_method_params(VexaImage*, uint32_t, uint32_t*) { return 0; }
void* stub_ldflda(VexaObject*, VexaType*, uint32_t, VexaError*) { return nullptr; }
VexaProperty* stub_props_iter(VexaClass*, void**) { return nullptr; }
uint32_t stub_prop_idx(VexaProperty*) { return 0; }
VexaEvent* stub_events_iter(VexaClass*, void**) { return nullptr; }
uint32_t stub_event_idx(VexaEvent*) { return 0; }

VexaComponentHotReload hot_reload_stub = {
    {VEXA_COMPONENT_ITF_VERSION, hot_reload_stub_available},
    stub_set_fastpath_data,
    stub_update_enabled,
    stub_no_inline,
    stub_zero,
    stub_zero,
    stub_image_nothing,
    stub_effective_table_slow,
    stub_apply_changes,
    stub_image_nothing,
    stub_image_nothing,
    stub_get_updated_method_rva,
    stub_table_bounds_check,
    stub_delta_heap_lookup,
    stub_get_updated_method_ppdb,
    stub_has_modified_rows,
    stub_table_num_rows_slow,
    stub_image_idx_zero,
    stub_linear_search,
    stub_image_idx_zero,
    stub_field_idx,
    stub_get_field,
    stub_static_field_addr,
    stub_find_method,
    stub_skeleton,
    stub_skeleton2,
    stub_skeleton2,
    stub_methods_iter,
    stub_fields_iter,
    stub_class_zero,
    stub_class_zero,
    stub_capabilities,
    stub_method_params,
    stub_ldflda,
    stub_props_iter,
    stub_prop_idx,
    stub_events_iter,
    stub_event_idx,
};

}  // namespace

extern "C" {
VexaComponentHotReload* vexa_component_hot_reload_private_ptr = &hot_reload_stub;
VexaComponentHotReload* vexa_component_hot_reload_init(void) { return &hot_reload_stub; }
}
