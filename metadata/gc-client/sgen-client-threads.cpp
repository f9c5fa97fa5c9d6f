// The collector's thread records: the registry's attach and detach hooks, the
// no-GC state changing under the GC lock, the collector's worker threads, and
// the scan of every stopped thread's stack, saved registers and handle stack
// for roots.
//
// Stacks are scanned conservatively: each aligned word that points into the
// nursery pins the object it points into. A thread the stop suspended always
// contributes its registers and its handle stack (and the stack from its
// recorded start, when its stack pointer lay within its stack); only threads
// the stop left running, threads not live and threads with the no-GC flag
// contribute nothing. Every handle pins what it points into, so handle
// targets never move while a handle holds them; the precise pass has nothing
// to add for handles. The execution engine's hooks, when installed, see the
// collecting thread's registers at each stop, mark stacks precisely (when
// precise marking was asked for) and pin what the interpreter's frames hold.
#include <stdio.h>
#include <string.h>

#include "metadata/objects/handles.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "sgen/sgen-public.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"
#include "utils/threads-posix.h"

namespace {
VexaGCCallbacks gc_callbacks;
bool conservative_stack_mark = true;
bool debug_coop_no_stack_scan = false;

void pin_range(void* start, void* end, void* start_nursery, void* end_nursery) {
  sgen_conservatively_pin_objects_from((void**)start, (void**)end, start_nursery, end_nursery, PIN_TYPE_STACK);
}

// The nursery range a handle-stack scan pins into.
struct PinRange {
  void* start;
  void* end;
};

// One handle slot: it may point into the middle of an object.
void pin_handle_stack_interior_ptrs(void** slot, void* range) {
  auto* r = (PinRange*)range;
  pin_range(slot, slot + 1, r->start, r->end);
}

HandleStack* handle_stack_of(SgenThreadInfo* info) { return (HandleStack*)info->client_info.info.handle_stack; }

void assert_no_handles(HandleStack* stack) {
  vexa_assert_text(stack == nullptr || vexa_handle_stack_is_empty(stack),
                   "stack == NULL || vexa_handle_stack_is_empty (stack)");
}

// The registers of one stopped thread and the stack data it saved.
__attribute__((no_sanitize("address", "thread"))) void pin_registers(SgenThreadInfo* info, void* start_nursery,
                                                                      void* end_nursery) {
  // A copy: the context may hold words the sanitizers track.
  uint64_t regs[sizeof(VexaContext) / sizeof(uint64_t)];
  memcpy(regs, &info->client_info.saved_context, sizeof regs);
  pin_range(regs, regs + sizeof regs / sizeof regs[0], start_nursery, end_nursery);
  VexaThreadUnwindState* self_state = &info->client_info.info.thread_saved_state[0];
  if (self_state->gc_stackdata)
    pin_range(self_state->gc_stackdata, (char*)self_state->gc_stackdata + self_state->gc_stackdata_size,
              start_nursery, end_nursery);
}

// The stack and the registers of one stopped thread: through the engine's
// precise stack marker when precise marking was asked for and it exists,
// else conservatively.
__attribute__((no_sanitize("address", "thread"))) void scan_native(SgenThreadInfo* info, void* start_nursery,
                                                                    void* end_nursery, bool precise,
                                                                    ScanCopyContext* ctx) {
  void* start = info->client_info.stack_start;
  auto* s = (void*)(((uintptr_t)start + 7) & ~(uintptr_t)7);
  if (gc_callbacks.thread_mark_hook && !conservative_stack_mark) {
    if (start)
      gc_callbacks.thread_mark_hook(info->client_info.engine_thread_data, s, info->client_info.info.stack_end,
                                    precise, ctx);
    if (!precise) pin_registers(info, start_nursery, end_nursery);
    return;
  }
  if (precise) return;
  if (!conservative_stack_mark) {
    fprintf(stderr, "Precise stack mark not supported - disabling.\n");
    conservative_stack_mark = true;
  }
  if (start) pin_range(s, info->client_info.info.stack_end, start_nursery, end_nursery);
  pin_registers(info, start_nursery, end_nursery);
}

// The interpreter's frames hold references too: its hook pins them slot by slot.
void pin_interp_slot(void* slot, void* range) { pin_handle_stack_interior_ptrs((void**)slot, range); }
}  // namespace

extern "C" {

VexaThreadInfo* vexa_gc_thread_attach(VexaThreadInfo* entry) {
  sgen_thread_attach((SgenThreadInfo*)entry);
  return entry;
}

void vexa_gc_thread_detach(VexaThreadInfo*) {}

void vexa_gc_thread_detach_with_lock(VexaThreadInfo* entry) {
  sgen_thread_detach_with_lock((SgenThreadInfo*)entry);
}

bool vexa_gc_thread_in_critical_region(VexaThreadInfo* entry) {
  return ((SgenThreadInfo*)entry)->client_info.in_critical_region.load() != 0;
}

void vexa_gc_skip_thread_changing(bool skip) {
  sgen_gc_lock();
  if (skip) {
    SgenThreadInfo* info = sgen_thread_info_current();
    assert_no_handles(info ? handle_stack_of(info) : nullptr);
  }
}
void vexa_gc_skip_thread_changed(bool) { sgen_gc_unlock(); }

void sgen_disable_native_stack_scan(void) { debug_coop_no_stack_scan = true; }

void vexa_sgen_set_conservative_stack_mark(bool conservative) { conservative_stack_mark = conservative; }

void sgen_client_thread_attach(SgenThreadInfo* info) {
  sgen_binary_protocol_thread_register((uint64_t)pthread_self());
  sgen_thread_info_set_current(info);
  info->client_info.stop_skipped = 0;
  info->client_info.stack_start = nullptr;
  memset(&info->client_info.saved_context, 0, sizeof info->client_info.saved_context);
  if (gc_callbacks.thread_attach_hook) info->client_info.engine_thread_data = gc_callbacks.thread_attach_hook();
  info->client_info.info.handle_stack = vexa_handle_stack_alloc();
}

void sgen_client_thread_detach_with_lock(SgenThreadInfo* info) {
  sgen_binary_protocol_thread_unregister((uint64_t)vexa_thread_info_get_tid(&info->client_info.info));
  sgen_thread_info_set_current(nullptr);
  sgen_increment_bytes_allocated_detached(info->allocated_bytes + (uint64_t)(info->tlab_next - info->tlab_start));
  if (vexa_threads_add_joinable_runtime_thread(&info->client_info.info)) sgen_client_finalize_notify();
  if (gc_callbacks.thread_detach_hook) {
    gc_callbacks.thread_detach_hook(info->client_info.engine_thread_data);
    info->client_info.engine_thread_data = nullptr;
  }
  HandleStack* stack = handle_stack_of(info);
  info->client_info.info.handle_stack = nullptr;
  vexa_handle_stack_free(stack);
}

void sgen_client_thread_register_worker(void) {
  vexa_thread_smr_init();
  vexa_thread_info_register_small_id();
  vexa_native_thread_set_name(vexa_native_thread_id_get(), "SGen worker");
}

void sgen_client_scan_thread_data(void* start_nursery, void* end_nursery, bool precise, ScanCopyContext ctx) {
  int64_t start_ticks = vexa_100ns_ticks();
  // The interpreter's frames are written without barriers: make every
  // thread's stores visible before its hook reads them.
  if (gc_callbacks.interp_mark_hook) vexa_memory_barrier_process_wide();
  PinRange range = {start_nursery, end_nursery};
  sgen_client_foreach_thread([&](SgenThreadInfo* info) {
    VexaThreadInfo* entry = &info->client_info.info;
    if (vexa_thread_info_get_flags(entry) & VEXA_THREAD_INFO_FLAGS_NO_GC) return;
    if (info->client_info.stop_skipped || !vexa_thread_info_is_live(entry)) return;
    vexa_assert(entry->stack_end);
    vexa_assert(info->client_info.suspend_done);
    if (!debug_coop_no_stack_scan) scan_native(info, start_nursery, end_nursery, precise, &ctx);
    if (gc_callbacks.interp_mark_hook) gc_callbacks.interp_mark_hook(entry, pin_interp_slot, &range, precise);
    if (HandleStack* stack = handle_stack_of(info))
      vexa_handle_stack_scan(stack, pin_handle_stack_interior_ptrs, &range, precise, precise);
  });
  SGEN_LOG(2, "%s Scanning thread data: %lld usecs\n", (long long)((vexa_100ns_ticks() - start_ticks) / 10));
}

// Inside a GC-safe region: creating a thread may block on the join lock
// while a stop of the world runs.
int vexa_gc_pthread_create(pthread_t* new_thread, const pthread_attr_t* attr, VexaThreadStartFunc start_routine,
                           void* arg) {
  int res;
  VEXA_ENTER_GC_SAFE;
  vexa_threads_join_lock();
  res = pthread_create(new_thread, attr, start_routine, arg);
  vexa_threads_join_unlock();
  VEXA_EXIT_GC_SAFE;
  return res;
}

void vexa_gc_set_gc_callbacks(VexaGCCallbacks* callbacks) { gc_callbacks = *callbacks; }
VexaGCCallbacks* vexa_gc_get_gc_callbacks(void) { return &gc_callbacks; }
void* sgen_client_get_provenance(void) { return nullptr; }
}
