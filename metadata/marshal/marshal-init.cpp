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
#include "metadata/marshal/native-layout.h"
#include "metadata/marshal/pinvoke-wrapper.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/icall-wrappers.h"
#include "metadata/objects/object.h"
#include "metadata/objects/reflection-cache.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/startup-services.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"
#include "utils/counters.h"

namespace {

bool module_initialized = false;
pthread_key_t load_type_info_tls_id;

// The one function behind every row not built yet. (Rows of handle-convention
// helpers point at their wrapper, which fails the same way until its
// implementation is built.)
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

template <typename F>
const void* fn(F* f) {
  return reinterpret_cast<const void*>(f);
}

// In registration order.
const MarshalIcall kMarshalIcalls[] = {
    {212, "vexa_marshal_string_to_utf16", false, fn(&vexa_marshal_string_to_utf16)},
    {213, "vexa_marshal_string_to_utf16_copy", false, fn(&vexa_marshal_string_to_utf16_copy)},
    {248, "vexa_string_to_utf16_internal", false, fn(&vexa_string_to_utf16_internal)},
    {292, "ves_icall_vexa_string_from_utf16", false, reinterpret_cast<const void*>(&ves_icall_vexa_string_from_utf16)},
    {238, "vexa_string_from_byvalstr", false, fn(&vexa_string_from_byvalstr)},
    {239, "vexa_string_from_byvalwstr", false, fn(&vexa_string_from_byvalwstr)},
    {236, "vexa_string_from_ansibstr", false, fn(&vexa_string_from_ansibstr)},
    {240, "vexa_string_from_tbstr", false, fn(&vexa_string_from_tbstr)},
    {242, "vexa_string_new_wrapper_internal", false, fn(&vexa_string_new_wrapper_internal)},
    {298, "ves_icall_string_new_wrapper", false, reinterpret_cast<const void*>(&ves_icall_string_new_wrapper)},
    {241, "vexa_string_new_len_wrapper", false, fn(&vexa_string_new_len_wrapper)},
    {293, "ves_icall_vexa_string_to_utf8", false, reinterpret_cast<const void*>(&ves_icall_vexa_string_to_utf8)},
    {249, "vexa_string_to_utf8str", false, fn(&vexa_string_to_utf8str)},
    {243, "vexa_string_to_ansibstr", false, fn(&vexa_string_to_ansibstr)},
    {247, "vexa_string_to_tbstr", false, fn(&vexa_string_to_tbstr)},
    {235, "vexa_string_builder_to_utf8", false, fn(&vexa_string_builder_to_utf8)},
    {234, "vexa_string_builder_to_utf16", false, fn(&vexa_string_builder_to_utf16)},
    {126, "vexa_array_to_savearray", false, fn(&vexa_array_to_savearray)},
    {125, "vexa_array_to_lparray", false, fn(&vexa_array_to_lparray)},
    {155, "vexa_free_lparray", false, fn(&vexa_free_lparray)},
    {128, "vexa_byvalarray_to_byte_array", false, fn(&vexa_byvalarray_to_byte_array)},
    {124, "vexa_array_to_byte_byvalarray", false, fn(&vexa_array_to_byte_byvalarray)},
    {145, "vexa_delegate_to_ftnptr", false, fn(&vexa_delegate_to_ftnptr)},
    {157, "vexa_ftnptr_to_delegate", false, fn(&vexa_ftnptr_to_delegate)},
    {194, "vexa_marshal_asany", false, fn(&vexa_marshal_asany)},
    {199, "vexa_marshal_free_asany", false, fn(&vexa_marshal_free_asany)},
    {289, "ves_icall_marshal_alloc", false, fn(&ves_icall_marshal_alloc)},
    {197, "vexa_marshal_free", false, fn(&vexa_marshal_free)},
    {210, "vexa_marshal_set_last_error", true, fn(&vexa_marshal_set_last_error)},
    {211, "vexa_marshal_set_last_error_windows", true, fn(&vexa_marshal_set_last_error_windows)},
    {196, "vexa_marshal_clear_last_error", true, fn(&vexa_marshal_clear_last_error)},
    {252, "vexa_string_utf8_to_builder", false, fn(&vexa_string_utf8_to_builder)},
    {253, "vexa_string_utf8_to_builder2", false, fn(&vexa_string_utf8_to_builder2)},
    {250, "vexa_string_utf16_to_builder", false, fn(&vexa_string_utf16_to_builder)},
    {251, "vexa_string_utf16_to_builder2", false, fn(&vexa_string_utf16_to_builder2)},
    {198, "vexa_marshal_free_array", false, fn(&vexa_marshal_free_array)},
    {245, "vexa_string_to_byvalstr", false, fn(&vexa_string_to_byvalstr)},
    {246, "vexa_string_to_byvalwstr", false, fn(&vexa_string_to_byvalwstr)},
    {87, "vexaeg_g_free", false, reinterpret_cast<const void*>(&vexaeg_g_free)},
    {220, "vexa_object_isinst_icall", true, reinterpret_cast<const void*>(&vexa_object_isinst_icall)},
    {254, "vexa_struct_delete_old", false, fn(&vexa_struct_delete_old)},
    {165, "vexa_get_addr_compiled_method", false, reinterpret_cast<const void*>(&vexa_get_addr_compiled_method)},
    {143, "vexa_delegate_begin_invoke", false, reinterpret_cast<const void*>(&vexa_delegate_begin_invoke)},
    {144, "vexa_delegate_end_invoke", false, reinterpret_cast<const void*>(&vexa_delegate_end_invoke)},
    {161, "vexa_gc_wbarrier_generic_nostore_internal", true, fn(&vexa_gc_wbarrier_generic_nostore_internal)},
    {163, "vexa_gchandle_get_target_internal", true, fn(&vexa_gchandle_get_target_internal)},
    {201, "vexa_marshal_isinst_with_cache", false, reinterpret_cast<const void*>(&vexa_marshal_isinst_with_cache)},
    {260, "vexa_threads_enter_gc_safe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_enter_gc_safe_region_unbalanced)},
    {262, "vexa_threads_exit_gc_safe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_exit_gc_safe_region_unbalanced)},
    {261, "vexa_threads_enter_gc_unsafe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_enter_gc_unsafe_region_unbalanced)},
    {263, "vexa_threads_exit_gc_unsafe_region_unbalanced", true,
     reinterpret_cast<const void*>(&vexa_threads_exit_gc_unsafe_region_unbalanced)},
    {258, "vexa_threads_attach_coop", true, reinterpret_cast<const void*>(&vexa_threads_attach_coop)},
    {259, "vexa_threads_detach_coop", true, reinterpret_cast<const void*>(&vexa_threads_detach_coop)},
    {200, "vexa_marshal_get_type_object", true, fn(&vexa_marshal_get_type_object)},
    {300, "vexa_marshal_lookup_pinvoke", false, fn(&vexa_marshal_lookup_pinvoke)},
};

// The BSTR conversions, registered by the COM-interop step at the end of the
// start-up (there is no COM here: BSTRs are plain heap blocks).
const MarshalIcall kBstrIcalls[] = {
    {73, "vexa_string_to_bstr", false, fn(&vexa_string_to_bstr)},
    {72, "vexa_string_from_bstr_icall", false, fn(&vexa_string_from_bstr_icall)},
    {154, "vexa_free_bstr", false, fn(&vexa_free_bstr)},
};

std::atomic<VexaClass*> stringbuilder_class{nullptr};
std::atomic<bool> stringbuilder_class_looked_up{false};

}  // namespace

extern "C" {

const void* vexa_marshal_icall_not_built(void) { return kNotBuilt; }

// The last platform-invoke error is a thread-local of its own
// (metadata/objects/marshal-last-error.cpp); the layout recursion guard is a key.
void vexa_marshal_init_tls(void) {
  pthread_key_create(&load_type_info_tls_id, nullptr);
}

void vexa_marshal_init(void) {
  if (module_initialized) return;
  module_initialized = true;
  vexa_marshal_mutex_init();
  for (const MarshalIcall& row : kMarshalIcalls)
    vexa_marshal_register_jit_icall(row.id, row.func, row.name, row.direct ? 1 : 0);
  for (const MarshalIcall& row : kBstrIcalls)
    vexa_marshal_register_jit_icall(row.id, row.func, row.name, row.direct ? 1 : 0);
  vexa_counters_register("VexaClass::class_marshal_info_count count", VEXA_COUNTER_METADATA | VEXA_COUNTER_INT,
                         &class_marshal_info_count);
}

// The finaliser's hook for COM-callable wrappers: there are none here, so
// every object is finalised normally.
bool vexa_marshal_free_ccw(VexaObject*) { return false; }

VexaObject* vexa_marshal_get_type_object(VexaClass* klass) {
  VexaError error;
  error_init(&error);
  VexaObject* res = vexa_type_get_object_checked(m_class_get_byval_arg(klass), &error);
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return nullptr;
  }
  return res;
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
