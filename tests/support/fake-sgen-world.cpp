// The fake client's side of collections: the execution engine's state
// capture (threads stopping cooperatively at their safepoint polls or in
// GC-safe regions save their registers with the runtime side's assembly
// helper; threads stopped preemptively are read as the suspension left them), a GC-event listener that counts stops and calls the
// tests' hook at WORLD_RESTARTING (the world still stopped), the element
// layout of the fake's array classes, and the finaliser runner and the
// notification records tests read.
#include <string.h>

#include <mutex>
#include <vector>

#include "metadata/sgen-client-threads.h"
#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-thread-info.h"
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
const Class* const* class_word(GCVTable vt) { return (const Class* const*)vt; }
const Class* class_of(GCVTable vt) { return *class_word(vt); }

void thread_state_init(VexaThreadUnwindState* state) {
  vexa_sgen_capture_context(&state->ctx);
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

// Weak: programs that link the real client's type-system part
// (sgen-client-types.cpp) take its definition, which reads real class records.
__attribute__((weak)) void sgen_client_array_element_layout(GCVTable vtable, size_t* element_size, uintptr_t* element_descriptor,
                                      bool* valuetype) {
  const Class* klass = class_of(vtable);
  *element_size = (size_t)klass->element_size;
  *element_descriptor = klass->element_descriptor;
  *valuetype = klass->element_is_valuetype;
}

bool sgen_client_object_has_critical_finalizer(GCObject* obj) {
  return class_of(sgen_object_vtable(obj))->critical_finalizer;
}
void sgen_client_run_finalize(GCObject* obj) {
  if (the_world.finalizer) the_world.finalizer(obj);
}
void sgen_client_finalize_notify(void) { the_world.finalize_notifications.fetch_add(1); }

uintptr_t* sgen_client_get_weak_bitmap(GCVTable vt, int* nbits) {
  const Class* klass = class_of(vt);
  *nbits = klass->weak_bits;
  return (uintptr_t*)klass->weak_bitmap;
}
}
