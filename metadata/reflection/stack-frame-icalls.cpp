// StackFrame and StackTrace: one frame of the calling thread's stack (its
// method, offsets and, when asked and the method has debug information, its
// source position), and the frames an exception's trace recorded; and
// MethodBase.GetCurrentMethod, the method of the newest managed frame.
#include <stdint.h>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/services/caller-frames.h"
#include "metadata/types/method.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/collector-services.h"

namespace {

void store_reference(VexaObject** slot, VexaObject* value) { vexa_gc_wbarrier_generic_store_internal(slot, value); }

}  // namespace

extern "C" {

bool ves_icall_System_Diagnostics_StackFrame_GetFrameInfo(int32_t skip, bool need_file_info, VexaObject** method_out,
                                                          VexaObject** file_out, int32_t* il_offset,
                                                          int32_t* native_offset, int32_t* line, int32_t* column) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  VexaMethod* method = nullptr;
  VexaDebugSourceLocation* location = nullptr;
  if (!callbacks || !callbacks->get_frame_info ||
      !callbacks->get_frame_info(skip, &method, &location, il_offset, native_offset))
    return false;
  VexaError error;
  error_init(&error);
  *il_offset = location ? static_cast<int32_t>(location->il_offset) : 0;
  if (need_file_info) {
    *line = location ? static_cast<int32_t>(location->row) : 0;
    *column = location ? static_cast<int32_t>(location->column) : 0;
    VexaString* file = location && location->source_file ? vexa_string_new_checked(location->source_file, &error) : nullptr;
    store_reference(file_out, reinterpret_cast<VexaObject*>(file));
  }
  vexa_debug_free_source_location(location);
  if (is_ok(&error)) {
    VexaObjectHandle reflected = vexa_method_get_object_handle(method, nullptr, &error);
    if (is_ok(&error)) store_reference(method_out, vexa_handle_get(reflected));
  }
  if (!is_ok(&error)) {
    vexa_error_set_pending_exception_slow(&error);
    return false;
  }
  return true;
}

void ves_icall_System_Diagnostics_StackTrace_GetTrace(VexaObject** exception_slot, VexaObject** result_slot,
                                                      int32_t skip, bool need_file_info) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  if (!*exception_slot || !callbacks || !callbacks->get_trace) {
    VexaError error;
    error_init(&error);
    vexa_error_set_not_supported(&error, "Stack traces of the running thread are not supported; only an exception's");
    vexa_error_set_pending_exception_slow(&error);
    return;
  }
  store_reference(result_slot, callbacks->get_trace(*exception_slot, skip, need_file_info));
}

// The newest managed frame is the caller's: the internal call's own wrapper
// is not a managed frame. Code shared or inflated for type arguments reports
// the method as declared, so every instantiation answers the same object.
VexaObject* ves_icall_GetCurrentMethod_raw(void) {
  return vexa_icall::with_handles<VexaObjectHandle>([&](VexaThreadInfo*, VexaError* error) {
    VexaMethod* method = vexa_method_get_last_managed();
    if (!method) {
      vexa_error_set_not_supported(error, "Stack walks are not supported on this platform.");
      return vexa_handle_new(nullptr, nullptr);
    }
    while (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
      method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;
    return vexa_method_get_object_handle(method, nullptr, error);
  });
}

}  // extern "C"
