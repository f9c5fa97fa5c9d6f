// The fakes of the layers around the collector's runtime side, shared by
// the collector's tests over the fake client and by the tests that run on the
// real client: the runtime services' registry hooks over the collector's, the
// execution engine's state capture (threads stopping cooperatively at their
// safepoint polls or in GC-safe regions save their registers with the runtime
// side's assembly helper; threads stopped preemptively are read as the
// suspension left them), a GC-event listener that counts stops and calls the
// tests' hook at WORLD_RESTARTING (the world still stopped), and the
// finaliser runner and the notification records tests read.
#include <string.h>

#include <mutex>
#include <vector>

#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-public.h"
#include "tests/support/fake-profiler-events.h"
#include "tests/support/fake-sgen-client.h"
#include "tests/support/fake-thread-hooks.h"
#include "utils/clocks.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"

namespace fake_sgen {
namespace {

World the_world;

// The runtime services' registry hooks, over the collector's.
bool registry_thread_attach(VexaThreadInfo* entry) { return vexa_gc_thread_attach(entry) != nullptr; }
void registry_flags_changing(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changing(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}
void registry_flags_changed(uint32_t, uint32_t new_flags) {
  vexa_gc_skip_thread_changed(new_flags & VEXA_THREAD_INFO_FLAGS_NO_GC);
}
VexaThreadInfoCallbacks registry_callbacks = {
    registry_thread_attach, vexa_gc_thread_detach, vexa_gc_thread_detach_with_lock, nullptr,
    vexa_gc_thread_in_critical_region, registry_flags_changing, registry_flags_changed};

void thread_state_init(VexaThreadUnwindState* state) {
  vexa_capture_context(&state->ctx);
  memset(state->unwind_data, 0, sizeof state->unwind_data);
  state->valid = 1;
}

// A thread stopped preemptively: its registers as the suspension left them.
bool thread_state_init_from_handle(VexaThreadUnwindState* state, VexaThreadInfo* info, void*) {
  memset(state->unwind_data, 0, sizeof state->unwind_data);
  state->valid = fake_thread_hooks::read_thread_registers(info, &state->ctx) ? 1 : 0;
  return state->valid != 0;
}

VexaThreadInfoRuntimeCallbacks runtime_callbacks = {nullptr, nullptr, thread_state_init_from_handle,
                                                     thread_state_init};

void on_gc_event(uint32_t event, uint32_t generation) {
  switch (event) {
    case VEXA_GC_EVENT_WORLD_STOPPING:
      the_world.stop_ticks.store(vexa_100ns_ticks());
      break;
    case VEXA_GC_EVENT_WORLD_STOPPED:
      the_world.stops.fetch_add(1);
      the_world.last_generation.store((int)generation);
      break;
    case VEXA_GC_EVENT_WORLD_RESTARTING:
      if (the_world.restart_hook) the_world.restart_hook((int)generation);
      break;
    case VEXA_GC_EVENT_WORLD_RESTARTED:
      the_world.restarts.fetch_add(1);
      break;
    default:
      break;
  }
}
}  // namespace

World& world() { return the_world; }

void init_stop_the_world() {
  setenv("VEXA_THREADS_SUSPEND", "coop", 0);
  vexa_thread_info_runtime_init(&runtime_callbacks);
  fake_profiler_events::gc_event_hook.store(on_gc_event);
  fake_profiler_events::gc_listening.store(true);
}

void install_thread_hooks() {
  init_stop_the_world();
  vexa_thread_info_callbacks_init(&registry_callbacks);
}

// Preemptive suspension stops threads anywhere: there are no polls.
void safepoint() {
  if (vexa_threads_are_safepoints_enabled()) vexa_threads_state_poll();
}

size_t announced_heap_size() {
  bool listening = fake_profiler_events::gc_resize_listening.exchange(true);
  vexa_sgen_gc_event_resize();
  fake_profiler_events::gc_resize_listening.store(listening);
  return fake_profiler_events::last_resize.load();
}
}  // namespace fake_sgen

using namespace fake_sgen;

extern "C" {
void sgen_client_run_finalize(GCObject* obj) {
  if (the_world.finalizer) the_world.finalizer(obj);
}
void sgen_client_finalize_notify(void) { the_world.finalize_notifications.fetch_add(1); }
}
