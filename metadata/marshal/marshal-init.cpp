// The marshalling start-up and the internal calls that live with it.
//
// `vexa_marshal_init` runs once (start-up is single-threaded): it creates the
// marshal mutex and registers, by their fixed ids, the JIT internal calls the
// wrappers call. Rows whose implementation is not built yet point at one stub
// that raises NotImplementedException in the calling thread, so a wrapper
// that reaches one fails when it runs. The table is data: id, name, whether
// compiled code calls it without a wrapper, and the function.
#include <pthread.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"
#include "utils/counters.h"

namespace {

bool module_initialized = false;
int32_t class_marshal_info_count;
pthread_key_t last_error_tls_id;
pthread_key_t load_type_info_tls_id;

// The one function behind every row not built yet.
void* icall_not_built() {
  VexaError error;
  error_init(&error);
  vexa_icall::set_not_implemented(&error);
  vexa_error_set_pending_exception_slow(&error);
  return nullptr;
}

struct MarshalIcall {
  int id;
  const char* name;
  bool direct;
  const void* func;
};

const void* const kNotBuilt = reinterpret_cast<const void*>(&icall_not_built);

// In registration order.
const MarshalIcall kMarshalIcalls[] = {
    {212, "vexa_marshal_string_to_utf16", false, kNotBuilt},
    {213, "vexa_marshal_string_to_utf16_copy", false, kNotBuilt},
    {248, "vexa_string_to_utf16_internal", false, kNotBuilt},
    {292, "ves_icall_vexa_string_from_utf16", false, reinterpret_cast<const void*>(&ves_icall_vexa_string_from_utf16)},
    {238, "vexa_string_from_byvalstr", false, kNotBuilt},
    {239, "vexa_string_from_byvalwstr", false, kNotBuilt},
    {236, "vexa_string_from_ansibstr", false, kNotBuilt},
    {240, "vexa_string_from_tbstr", false, kNotBuilt},
    {242, "vexa_string_new_wrapper_internal", false, kNotBuilt},
    {298, "ves_icall_string_new_wrapper", false, reinterpret_cast<const void*>(&ves_icall_string_new_wrapper)},
    {241, "vexa_string_new_len_wrapper", false, kNotBuilt},
    {293, "ves_icall_vexa_string_to_utf8", false, reinterpret_cast<const void*>(&ves_icall_vexa_string_to_utf8)},
    {249, "vexa_string_to_utf8str", false, kNotBuilt},
    {243, "vexa_string_to_ansibstr", false, kNotBuilt},
    {247, "vexa_string_to_tbstr", false, kNotBuilt},
    {235, "vexa_string_builder_to_utf8", false, kNotBuilt},
    {234, "vexa_string_builder_to_utf16", false, kNotBuilt},
    {126, "vexa_array_to_savearray", false, kNotBuilt},
    {125, "vexa_array_to_lparray", false, kNotBuilt},
    {155, "vexa_free_lparray", false, kNotBuilt},
    {128, "vexa_byvalarray_to_byte_array", false, kNotBuilt},
    {124, "vexa_array_to_byte_byvalarray", false, kNotBuilt},
    {145, "vexa_delegate_to_ftnptr", false, kNotBuilt},
    {157, "vexa_ftnptr_to_delegate", false, kNotBuilt},
    {194, "vexa_marshal_asany", false, kNotBuilt},
    {199, "vexa_marshal_free_asany", false, kNotBuilt},
    {289, "ves_icall_marshal_alloc", false, kNotBuilt},
    {197, "vexa_marshal_free", false, kNotBuilt},
    {210, "vexa_marshal_set_last_error", true, kNotBuilt},
    {211, "vexa_marshal_set_last_error_windows", true, kNotBuilt},
    {196, "vexa_marshal_clear_last_error", true, kNotBuilt},
    {252, "vexa_string_utf8_to_builder", false, kNotBuilt},
    {253, "vexa_string_utf8_to_builder2", false, kNotBuilt},
    {250, "vexa_string_utf16_to_builder", false, kNotBuilt},
    {251, "vexa_string_utf16_to_builder2", false, kNotBuilt},
    {198, "vexa_marshal_free_array", false, kNotBuilt},
    {245, "vexa_string_to_byvalstr", false, kNotBuilt},
    {246, "vexa_string_to_byvalwstr", false, kNotBuilt},
    {87, "vexaeg_g_free", false, reinterpret_cast<const void*>(&vexaeg_g_free)},
    {220, "vexa_object_isinst_icall", true, reinterpret_cast<const void*>(&vexa_object_isinst_icall)},
    {254, "vexa_struct_delete_old", false, kNotBuilt},
    {165, "vexa_get_addr_compiled_method", false, reinterpret_cast<const void*>(&vexa_get_addr_compiled_method)},
    {143, "vexa_delegate_begin_invoke", false, reinterpret_cast<const void*>(&vexa_delegate_begin_invoke)},
    {144, "vexa_delegate_end_invoke", false, reinterpret_cast<const void*>(&vexa_delegate_end_invoke)},
    {161, "vexa_gc_wbarrier_generic_nostore_internal", true, kNotBuilt},
    {163, "vexa_gchandle_get_target_internal", true, kNotBuilt},
    {201, "vexa_marshal_isinst_with_cache", false, reinterpret_cast<const void*>(&vexa_marshal_isinst_with_cache)},
    {260, "vexa_threads_enter_gc_safe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_enter_gc_safe_region_unbalanced)},
    {262, "vexa_threads_exit_gc_safe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_exit_gc_safe_region_unbalanced)},
    {261, "vexa_threads_enter_gc_unsafe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_enter_gc_unsafe_region_unbalanced)},
    {263, "vexa_threads_exit_gc_unsafe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_exit_gc_unsafe_region_unbalanced)},
    {258, "vexa_threads_attach_coop", true, kNotBuilt},
    {259, "vexa_threads_detach_coop", true, kNotBuilt},
    {200, "vexa_marshal_get_type_object", true, kNotBuilt},
    {300, "vexa_marshal_lookup_pinvoke", false, kNotBuilt},
};

std::atomic<VexaClass*> stringbuilder_class{nullptr};
std::atomic<bool> stringbuilder_class_looked_up{false};

}  // namespace

extern "C" {

const void* vexa_marshal_icall_not_built(void) { return kNotBuilt; }

void vexa_marshal_init_tls(void) {
  pthread_key_create(&last_error_tls_id, nullptr);
  pthread_key_create(&load_type_info_tls_id, nullptr);
}

void vexa_marshal_init(void) {
  if (module_initialized) return;
  module_initialized = true;
  vexa_marshal_mutex_init();
  for (const MarshalIcall& row : kMarshalIcalls)
    vexa_marshal_register_jit_icall(row.id, row.func, row.name, row.direct ? 1 : 0);
  vexa_counters_register("VexaClass::class_marshal_info_count count", VEXA_COUNTER_METADATA | VEXA_COUNTER_INT,
                         &class_marshal_info_count);
}

VexaType* vexa_get_object_type(void) { return m_class_get_byval_arg(vexa_defaults.object_class); }
VexaType* vexa_get_int_type(void) { return m_class_get_byval_arg(vexa_defaults.int_class); }
void vexa_memory_barrier(void) { std::atomic_thread_fence(std::memory_order_seq_cst); }

VexaClass* vexa_class_try_get_stringbuilder_class(void) {
  if (stringbuilder_class_looked_up.load(std::memory_order_acquire))
    return stringbuilder_class.load(std::memory_order_relaxed);
  VexaClass* klass = vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Text", "StringBuilder");
  stringbuilder_class.store(klass, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  stringbuilder_class_looked_up.store(true, std::memory_order_release);
  return klass;
}

}  // extern "C"
