// The tracing internal calls of EventPipeInternal and NativeRuntimeEventSource.
// All but one forward to the installed event-pipe component after converting
// names to UTF-8 and refusing configurations no session can have; the runtime
// counters are answered here. The component decides what to lock.
#include "metadata/services/icalls-event-pipe.h"

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/image/components.h"
#include "metadata/loader/assembly.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/string-convert.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

namespace {

// Bridges managed tracing calls to the component's function table, which this accessor fetches
// afresh for each use. Providers, events and sessions cross the boundary as plain integers:
// CreateProvider or GetProvider yields a provider, DefineEvent attaches an event to it, and
// WriteEventData takes that event back as its target. The session calls work on the id that Enable
// returned. The NativeRuntimeEventSource entries pass their arguments on in order and return the
// component's status unchanged. Runtime counters bypass the table and read the assembly count or
// the runtime callbacks, where a missing callback reads as zero.
VexaComponentEventPipe* event_pipe() { return vexa_component_event_pipe_private_ptr; }

// UTF-8 of a NUL-terminated UTF-16 text; null for null or text that does not
// convert. The caller frees it.
char* utf8_of(const uint16_t* text) {
  // The length -1 makes the converter run to the terminator. No error slot is passed, so a failed
  // conversion shows only as a null result.
  return text ? vexaeg_g_utf16_to_utf8(text, -1, nullptr, nullptr, nullptr) : nullptr;
}

// The ids arrive from managed code as bare integers, so the values are spelled out. Renumbering
// one would make GetRuntimeCounterValue answer with a different counter.
enum : int32_t {
  kCounterAssemblies = 0,
  kCounterExceptions = 1,
  kCounterGen0Size = 2,
  kCounterGen1Size = 3,
  kCounterLargeObjects = 4,
  kCounterGcTimePercent = 5,
  kCounterJitCilSize = 6,
  kCounterJitMethods = 7,
  kCounterJitTime = 8,
};

// Answers the three JIT ids from a single callback that fills all four totals at once. Any id
// other than 6 or 7 falls through to the time, so the caller must filter ids first, as the switch
// in GetRuntimeCounterValue does.
uint64_t jit_counter(int32_t id) {
  VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
  int64_t methods = 0, cil_size = 0, native_size = 0, time = 0;
  if (!callbacks || !callbacks->get_jit_stats) return 0;
  callbacks->get_jit_stats(&methods, &cil_size, &native_size, &time);
  return (uint64_t)(id == kCounterJitCilSize ? cil_size : id == kCounterJitMethods ? methods : time);
}

}  // namespace

extern "C" {

// Returns the provider's pointer as an integer, or 0 with `error` set when the name is null or
// cannot be converted.
intptr_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_CreateProvider(VexaObjectHandle provider_name,
                                                                                 void* callback, void* callback_data,
                                                                                 VexaError* error) {
  // Both the handle and the object it refers to are tested, because the handle is dereferenced to
  // reach the string. Either being null is reported as a null providerName argument.
  if (!provider_name || !*provider_name) {
    vexa_error_set_argument_null(error, "providerName", "%s", "");
    return 0;
  }
  // The UTF-8 copy is owned here and must outlive the create_provider call, so it is freed only
  // afterwards.
  char* name = vexa_string_handle_to_utf8(provider_name, error);
  if (!is_ok(error)) return 0;
  void* provider = event_pipe()->create_provider(name, callback, callback_data);
  vexaeg_g_free(name);
  return (intptr_t)provider;
}

// `provider` must be a nonzero value from CreateProvider or GetProvider, since it is cast straight
// back to a pointer. The result is the handle that WriteEventData expects.
intptr_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_DefineEvent(intptr_t provider, uint32_t event_id,
                                                                              int64_t keywords, uint32_t event_version,
                                                                              uint32_t level, const uint8_t* metadata,
                                                                              uint32_t metadata_length) {
  vexa_assert_text(provider != 0, "provider_handle != 0");
  void* event = event_pipe()->provider_add_event((void*)provider, event_id, (uint64_t)keywords, event_version, level,
                                                 1, metadata, metadata_length);
  // A null event is asserted against here instead of being returned as 0, so callers have no
  // failure value to test for.
  vexa_assert_text(event != nullptr, "ep_event != NULL");
  return (intptr_t)event;
}

void ves_icall_System_Diagnostics_Tracing_EventPipeInternal_DeleteProvider(intptr_t provider) {
  // Zero is accepted and ignored, unlike in DefineEvent and WriteEventData, which assert on it.
  // The result of a failed CreateProvider can therefore be passed here without reaching the
  // component.
  if (provider) event_pipe()->delete_provider((void*)provider);
}

void ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Disable(uint64_t session_id) {
  event_pipe()->disable(session_id);
}

// Session kinds of the component: to a file, or streamed to a listener.
enum : int32_t { kSessionFile = 0, kSessionListener = 1 };
// The highest format number Enable lets through: 2 is passed on, 3 makes it return 0.
constexpr int32_t kMaxFormat = 2;

// Opens a session and starts its streaming in one step. The result is the session id, or 0 when
// the configuration is refused.
uint64_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_Enable(const uint16_t* output_file, int32_t format,
                                                                        uint32_t circular_buffer_mb,
                                                                        const void* providers, uint32_t provider_count) {
  // These tests come before the path is converted, so the early return has nothing to free.
  if (circular_buffer_mb == 0 || format > kMaxFormat || provider_count == 0 || !providers) return 0;
  char* path = utf8_of(output_file);
  // The session kind follows from whether the caller gave a file name. A null `output_file` gives
  // a null path and a listener session.
  const uint64_t session =
      event_pipe()->enable(path, circular_buffer_mb, providers, provider_count,
                           output_file ? kSessionFile : kSessionListener, format, 1, nullptr, nullptr, nullptr);
  // Streaming needs the id that enable has just produced, so the order of these two calls is
  // fixed.
  event_pipe()->start_streaming(session);
  vexaeg_g_free(path);
  return session;
}

int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_EventActivityIdControl(uint32_t control_code,
                                                                                     uint8_t* activity_id) {
  // The component's answer is inverted: nonzero becomes 0 and zero becomes 1, so 0 means success
  // to the caller. `activity_id` must refer to 16 bytes, the length passed along with it.
  return event_pipe()->thread_ctrl_activity_id((int32_t)control_code, activity_id, 16) ? 0 : 1;
}

int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetNextEvent(uint64_t session_id, void* instance) {
  (void)instance;
  return event_pipe()->get_next_event(session_id) != nullptr;
}

intptr_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetProvider(const uint16_t* provider_name) {
  // There is no error argument here, so a null name simply answers 0, where CreateProvider would
  // raise an argument error.
  if (!provider_name) return 0;
  char* name = utf8_of(provider_name);
  void* provider = event_pipe()->get_provider(name);
  vexaeg_g_free(name);
  return (intptr_t)provider;
}

uint64_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetRuntimeCounterValue(int32_t id) {
  switch (id) {
    // Going through unsigned 32 bits first makes the widening to 64 bits fill the upper half with
    // zeros, so a sign bit cannot spread into the result.
    case kCounterAssemblies: return (uint32_t)vexa_assembly_get_count();
    case kCounterExceptions: {
      VexaRuntimeCallbacks* callbacks = vexa_get_runtime_callbacks();
      // Starts at zero so that a missing callback table or a missing entry in it still gives a
      // defined answer.
      uint32_t count = 0;
      if (callbacks && callbacks->get_exception_stats) callbacks->get_exception_stats(&count);
      return count;
    }
    case kCounterJitCilSize:
    case kCounterJitMethods:
    case kCounterJitTime: return jit_counter(id);
    // The collector's generation sizes and pause times are not reachable
    // from this layer yet.
    case kCounterGen0Size:
    case kCounterGen1Size:
    case kCounterLargeObjects:
    case kCounterGcTimePercent:
    // Unknown ids share the 0 answer, so a caller cannot tell an unsupported counter from one that
    // is really zero.
    default: return 0;
  }
}

int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_GetSessionInfo(uint64_t session_id, void* info) {
  return event_pipe()->get_session_info(session_id, info) != 0;
}

int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_SignalSession(uint64_t session_id) {
  return event_pipe()->signal_session(session_id) != 0;
}

int32_t ves_icall_System_Diagnostics_Tracing_EventPipeInternal_WaitForSessionSignal(uint64_t session_id,
                                                                                     int32_t timeout) {
  // The signed timeout is reinterpreted as unsigned: -1 reaches the component as 4294967295.
  return event_pipe()->wait_for_session_signal(session_id, (uint32_t)timeout) != 0;
}

void ves_icall_System_Diagnostics_Tracing_EventPipeInternal_WriteEventData(intptr_t event, void* data,
                                                                          uint32_t data_count,
                                                                          const uint8_t* activity_id,
                                                                          const uint8_t* related_activity_id) {
  // The handle is cast back to a pointer on the next line, so it must be a nonzero value that
  // DefineEvent returned.
  vexa_assert_text(event != 0, "event_handle");
  event_pipe()->write_event_2((void*)event, data, data_count, activity_id, related_activity_id);
}

// Pastes the short event name onto the long exported prefix. A search for a full symbol name will
// not find its definition below, so search for the part after the last underscore.
#define VEXA_NATIVE_EVENT(name) ves_icall_System_Diagnostics_Tracing_NativeRuntimeEventSource_##name

int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadStart)(uint32_t active, uint32_t retired, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_start(active, retired, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadStop)(uint32_t active, uint32_t retired, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_stop(active, retired, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadWait)(uint32_t active, uint32_t retired, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_wait(active, retired, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolMinMaxThreads)(uint16_t min_workers, uint16_t max_workers, uint16_t min_io,
                                                      uint16_t max_io, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_min_max_threads(min_workers, max_workers, min_io, max_io,
                                                              clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadAdjustmentSample)(double throughput, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_adjustment_sample(throughput, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadAdjustmentAdjustment)(double average_throughput, uint32_t new_count,
                                                                         int32_t reason, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_adjustment_adjustment(average_throughput, new_count,
                                                                                   reason, clr_instance_id);
}
// `values` must point to at least `count` doubles; neither is checked here before being passed on.
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkerThreadAdjustmentStats)(const double* values, uint32_t count,
                                                                    uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_worker_thread_adjustment_stats(values, count, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolIOEnqueue)(void* native_overlapped, void* overlapped, bool multi_dequeues,
                                                  uint16_t clr_instance_id) {
  // The component takes the flag as an integer, so the bool is spelled out as 1 or 0.
  return event_pipe()->write_event_threadpool_io_enqueue(native_overlapped, overlapped, multi_dequeues ? 1 : 0,
                                                         clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolIODequeue)(void* native_overlapped, void* overlapped, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_io_dequeue(native_overlapped, overlapped, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolWorkingThreadCount)(uint16_t count, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_working_thread_count(count, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogThreadPoolIOPack)(void* native_overlapped, void* overlapped, uint16_t clr_instance_id) {
  return event_pipe()->write_event_threadpool_io_pack(native_overlapped, overlapped, clr_instance_id);
}
int32_t VEXA_NATIVE_EVENT(LogContentionLockCreated)(void* lock_id, void* associated_object_id,
                                                    uint16_t clr_instance_id) {
  return event_pipe()->write_event_contention_lock_created(lock_id, associated_object_id, clr_instance_id);
}
// Unlike the thread-pool events, the contention start and stop events carry `clr_instance_id`
// second, not last. Keep that order when adding parameters.
int32_t VEXA_NATIVE_EVENT(LogContentionStart)(uint8_t contention_flags, uint16_t clr_instance_id, void* lock_id,
                                              void* associated_object_id, uint64_t lock_owner_thread_id) {
  return event_pipe()->write_event_contention_start(contention_flags, clr_instance_id, lock_id, associated_object_id,
                                                    lock_owner_thread_id);
}
int32_t VEXA_NATIVE_EVENT(LogContentionStop)(uint8_t contention_flags, uint16_t clr_instance_id, double duration_ns) {
  return event_pipe()->write_event_contention_stop(contention_flags, clr_instance_id, duration_ns);
}

#undef VEXA_NATIVE_EVENT

}  // extern "C"
