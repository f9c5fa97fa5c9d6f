// The event-pipe and diagnostics-server components of this system (library
// "diagnostics_tracing"): stubs that report themselves unavailable. The event
// pipe hands out non-zero session ids and non-null providers and events (the
// addresses of private statics), so managed tracing code that checks for zero
// or null goes on, and it never yields an event.
#include "component/components.h"

namespace {

// Neither read nor written: only its address matters, as the source of the session id that enable
// returns.
char _dummy_session_id;
// Nothing here reads or writes these bytes. Create_provider and provider_add_event both return
// this one address, so a provider and an event from this stub compare equal and cannot be told
// apart by pointer.
char _max_event_pipe_type_size[64];

// Sits in the header of the event-pipe table, where a caller can learn that the component is
// missing. The other entries stay callable whatever it answers.
int event_pipe_stub_available() { return 0; }
void event_pipe_stub_init() {}
void event_pipe_stub_finish_init() {}
void event_pipe_stub_shutdown() {}
// Ignores its arguments and starts nothing. Each call returns the same id, so two sessions cannot
// be told apart by it.
uint64_t event_pipe_stub_enable(const char*, uint32_t, const void*, uint32_t, int32_t, int32_t, int, void*, void*,
                                void*) {
  // The cast to uintptr_t turns the address into an integer of pointer width before it is widened
  // to 64 bits. The address of an object is never null, so the id is never 0.
  return (uint64_t)(uintptr_t)&_dummy_session_id;
}
void event_pipe_stub_disable(uint64_t) {}
// Null on the very first call, so a loop that drains events until null ends at once.
void* event_pipe_stub_get_next_event(uint64_t) { return nullptr; }
void* event_pipe_stub_get_wait_handle(uint64_t) { return nullptr; }
void event_pipe_stub_start_streaming(uint64_t) {}
void event_pipe_stub_write_event_2(void*, void*, uint32_t, const uint8_t*, const uint8_t*) {}
// Answers 1 although no checkpoint is recorded. The write_event functions below that return int do
// the same.
int event_pipe_stub_add_rundown_execution_checkpoint(const char*) { return 1; }
int event_pipe_stub_add_rundown_execution_checkpoint_2(const char*, int64_t) { return 1; }
// The argument is dropped, so every tick count gives 0 and results cannot be used to order or
// measure times.
int64_t event_pipe_stub_convert_100ns_ticks_to_timestamp_t(int64_t) { return 0; }
// Allocates nothing and keeps neither the name nor the callback arguments, which is why
// delete_provider has nothing to release.
void* event_pipe_stub_create_provider(const char*, void*, void*) { return _max_event_pipe_type_size; }
void event_pipe_stub_delete_provider(void*) {}
// Null even for a name given to create_provider earlier, because no provider is registered
// anywhere.
void* event_pipe_stub_get_provider(const char*) { return nullptr; }
void* event_pipe_stub_provider_add_event(void*, uint32_t, uint64_t, uint32_t, uint32_t, int, const uint8_t*,
                                         uint32_t) {
  return _max_event_pipe_type_size;
}
// Answers 0 and leaves the output argument untouched, so a caller must not read it afterwards.
int event_pipe_stub_get_session_info(uint64_t, void*) { return 0; }
// Returns 0 without reading or writing the id buffer, whatever the control code asks for.
int event_pipe_stub_thread_ctrl_activity_id(int32_t, uint8_t*, uint32_t) { return 0; }
int event_pipe_stub_write_event_ee_startup_start() { return 1; }
// One function fills three table slots (start, stop and wait), since they share a signature and
// all do nothing.
int event_pipe_stub_write_event_threadpool_worker_thread(uint32_t, uint32_t, uint16_t) { return 1; }
int event_pipe_stub_write_event_threadpool_min_max_threads(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
  return 1;
}
int event_pipe_stub_write_event_threadpool_worker_thread_adjustment_sample(double, uint16_t) { return 1; }
int event_pipe_stub_write_event_threadpool_worker_thread_adjustment_adjustment(double, uint32_t, int32_t, uint16_t) {
  return 1;
}
int event_pipe_stub_write_event_threadpool_worker_thread_adjustment_stats(const double*, uint32_t, uint16_t) {
  return 1;
}
int event_pipe_stub_write_event_threadpool_io_enqueue(void*, void*, int, uint16_t) { return 1; }
// Fills both the dequeue and the pack slot of the table.
int event_pipe_stub_write_event_threadpool_io(void*, void*, uint16_t) { return 1; }
int event_pipe_stub_write_event_threadpool_working_thread_count(uint16_t, uint16_t) { return 1; }
int event_pipe_stub_write_event_contention_lock_created(void*, void*, uint16_t) { return 1; }
int event_pipe_stub_write_event_contention_start(uint8_t, uint16_t, void*, void*, uint64_t) { return 1; }
int event_pipe_stub_write_event_contention_stop(uint8_t, uint16_t, double) { return 1; }
int event_pipe_stub_signal_session(uint64_t) { return 1; }
// Returns 1 immediately: it neither blocks nor looks at the timeout, so it cannot be used to pace
// a loop.
int event_pipe_stub_wait_for_session_signal(uint64_t, uint32_t) { return 1; }

// The initialiser is positional, so the entries must follow the field order of the struct in
// component/components.h. Swapping two entries of the same signature, such as init and shutdown,
// would still compile and silently call the wrong one.
VexaComponentEventPipe event_pipe_table = {
    {VEXA_COMPONENT_ITF_VERSION, event_pipe_stub_available},
    event_pipe_stub_init,
    event_pipe_stub_finish_init,
    event_pipe_stub_shutdown,
    event_pipe_stub_enable,
    event_pipe_stub_disable,
    event_pipe_stub_get_next_event,
    event_pipe_stub_get_wait_handle,
    event_pipe_stub_start_streaming,
    event_pipe_stub_write_event_2,
    event_pipe_stub_add_rundown_execution_checkpoint,
    event_pipe_stub_add_rundown_execution_checkpoint_2,
    event_pipe_stub_convert_100ns_ticks_to_timestamp_t,
    event_pipe_stub_create_provider,
    event_pipe_stub_delete_provider,
    event_pipe_stub_get_provider,
    event_pipe_stub_provider_add_event,
    event_pipe_stub_get_session_info,
    event_pipe_stub_thread_ctrl_activity_id,
    event_pipe_stub_write_event_ee_startup_start,
    event_pipe_stub_write_event_threadpool_worker_thread,  // start
    event_pipe_stub_write_event_threadpool_worker_thread,  // stop
    event_pipe_stub_write_event_threadpool_worker_thread,  // wait
    event_pipe_stub_write_event_threadpool_min_max_threads,
    event_pipe_stub_write_event_threadpool_worker_thread_adjustment_sample,
    event_pipe_stub_write_event_threadpool_worker_thread_adjustment_adjustment,
    event_pipe_stub_write_event_threadpool_worker_thread_adjustment_stats,
    event_pipe_stub_write_event_threadpool_io_enqueue,
    event_pipe_stub_write_event_threadpool_io,  // dequeue
    event_pipe_stub_write_event_threadpool_working_thread_count,
    event_pipe_stub_write_event_threadpool_io,  // pack
    event_pipe_stub_write_event_contention_lock_created,
    event_pipe_stub_write_event_contention_start,
    event_pipe_stub_write_event_contention_stop,
    event_pipe_stub_signal_session,
    event_pipe_stub_wait_for_session_signal,
};

int diagnostics_server_stub_available() { return 0; }
// Answers 1 although available answers 0, so this result does not tell whether a server is
// running.
int diagnostics_server_stub_init() { return 1; }
int diagnostics_server_stub_shutdown() { return 1; }
// Returns at once, so a start-up that calls it is never held up waiting for a monitor.
void diagnostics_server_stub_pause_for_diagnostics_monitor() {}
void diagnostics_server_stub_disable() {}

// Positional like the event-pipe table: init and shutdown share a signature, so the compiler would
// not notice if they were exchanged.
VexaComponentDiagnosticsServer diagnostics_server_table = {
    {VEXA_COMPONENT_ITF_VERSION, diagnostics_server_stub_available},
    diagnostics_server_stub_init,
    diagnostics_server_stub_shutdown,
    diagnostics_server_stub_pause_for_diagnostics_monitor,
    diagnostics_server_stub_disable,
};

}  // namespace

extern "C" {
// Initialised with the address of a static table, so both pointers are valid before any code runs
// and do not depend on the init functions below.
VexaComponentEventPipe* vexa_component_event_pipe_private_ptr = &event_pipe_table;
VexaComponentDiagnosticsServer* vexa_component_diagnostics_server_private_ptr = &diagnostics_server_table;
// Returns the same table the pointer above already holds and changes no state, so it may be called
// repeatedly and in any order.
VexaComponentEventPipe* vexa_component_event_pipe_init(void) { return &event_pipe_table; }
VexaComponentDiagnosticsServer* vexa_component_diagnostics_server_init(void) { return &diagnostics_server_table; }
}
