// The runtime side of collections in the fake client: cooperative
// stop-the-world over the thread registry (threads stop at their safepoint
// polls or stay in GC-safe regions; each saves its registers with a small
// assembly helper when it polls or enters a GC-safe region), the conservative
// scan of every stopped thread's stack from its saved stack pointer less 128
// bytes (clamped to the stack) and of its registers, the card-by-card scan of
// large arrays, and the finalisation and event records tests read.
#include <string.h>

#include <mutex>
#include <vector>

#include "sgen/sgen-cardtable.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-thread-info.h"
#include "tests/support/fake-sgen-client.h"
#include "utils/clocks.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"
#include "utils/suspend-driver.h"
#include "utils/suspend-policy.h"

// Stores rax … r15 and the caller's rsp and return address into the
// VexaContext at rdi (17 words in the context's register order).
asm(R"(
  .text
  .globl fake_sgen_capture_context
  .type fake_sgen_capture_context, @function
fake_sgen_capture_context:
  movq %rax, 0(%rdi)
  movq %rcx, 8(%rdi)
  movq %rdx, 16(%rdi)
  movq %rbx, 24(%rdi)
  leaq 8(%rsp), %rax
  movq %rax, 32(%rdi)
  movq %rbp, 40(%rdi)
  movq %rsi, 48(%rdi)
  movq %rdi, 56(%rdi)
  movq %r8, 64(%rdi)
  movq %r9, 72(%rdi)
  movq %r10, 80(%rdi)
  movq %r11, 88(%rdi)
  movq %r12, 96(%rdi)
  movq %r13, 104(%rdi)
  movq %r14, 112(%rdi)
  movq %r15, 120(%rdi)
  movq (%rsp), %rax
  movq %rax, 128(%rdi)
  movq 0(%rdi), %rax
  ret
  .size fake_sgen_capture_context, .-fake_sgen_capture_context
  .section .note.GNU-stack,"",@progbits
  .text
)");

extern "C" void fake_sgen_capture_context(VexaContext* ctx);

namespace fake_sgen {
namespace {

World the_world;
std::vector<SgenThreadInfo*> suspended;
int64_t stop_start;
const Class* const* class_word(GCVTable vt) { return (const Class* const*)vt; }
const Class* class_of(GCVTable vt) { return *class_word(vt); }

void thread_state_init(VexaThreadUnwindState* state) {
  fake_sgen_capture_context(&state->ctx);
  memset(state->unwind_data, 0, sizeof state->unwind_data);
  state->valid = 1;
}

VexaThreadInfoRuntimeCallbacks runtime_callbacks = {nullptr, nullptr, nullptr, thread_state_init};

// [SP - 128, stack end), clamped to the stack's low limit.
void set_stack_start(SgenThreadInfo* info, const VexaContext& ctx) {
  info->client_info.saved_context = ctx;
  auto sp = (char*)ctx.gregs[VEXA_CTX_RSP] - 128;
  auto* limit = (char*)info->client_info.info.stack_start_limit;
  info->client_info.stack_start = sp < limit ? limit : sp;
}

bool skipped(VexaThreadInfo* info) {
  return vexa_thread_info_get_flags(info) & VEXA_THREAD_INFO_FLAGS_NO_GC;
}

template <typename Visit>
void foreach_thread(Visit&& visit) {
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* node) {
    visit((SgenThreadInfo*)node);
    return true;
  });
}

// The element walk of one marked card, stopping at the end of the element
// data (never in the bounds records that follow it).
void scan_card(GCObject* obj, char* card_start, char* elems, char* elems_end, size_t elem_size,
               uintptr_t elem_desc, bool valuetype, ScanCopyContext ctx) {
  char* card_end = card_start + CARD_SIZE_IN_BYTES;
  if (card_end > elems_end) card_end = elems_end;
  if (card_end <= elems) return;
  size_t first = card_start < elems ? 0 : (size_t)(card_start - elems) / elem_size;
  for (char* e = elems + first * elem_size; e < card_end; e += elem_size) {
    if (valuetype) {
      ctx.ops->scan_vtype(obj, e, elem_desc, ctx.queue);
    } else {
      for (char* slot = e; slot < e + elem_size && slot < card_end; slot += sizeof(void*))
        ctx.ops->scan_ptr_field(obj, (GCObject**)slot, ctx.queue);
    }
  }
}

}  // namespace

World& world() { return the_world; }

void init_stop_the_world() {
  setenv("VEXA_THREADS_SUSPEND", "coop", 0);
  vexa_thread_info_runtime_init(&runtime_callbacks);
}

void safepoint() { vexa_threads_state_poll(); }

}  // namespace fake_sgen

using namespace fake_sgen;

extern "C" {

void sgen_client_stop_world(int generation, bool) {
  stop_start = vexa_100ns_ticks();
  the_world.stop_ticks.store(stop_start);
  vexa_thread_info_suspend_lock();
  vexa_threads_begin_global_suspend();
  suspended.clear();
  std::vector<SgenThreadInfo*> next_phase;
  foreach_thread([&](SgenThreadInfo* info) {
    info->client_info.stack_start = nullptr;
    info->client_info.suspend_done = 0;
    info->client_info.stop_skipped = 1;
    VexaThreadInfo* entry = &info->client_info.info;
    if (vexa_thread_info_is_current(entry) || skipped(entry)) return;
    int r = vexa_thread_info_begin_suspend(entry, 0);
    if (r == BeginSuspendOkay) suspended.push_back(info);
    if (r == BeginSuspendNextPhase) next_phase.push_back(info);
  });
  for (SgenThreadInfo* info : next_phase)
    if (vexa_thread_info_begin_suspend(&info->client_info.info, 1) == BeginSuspendOkay) suspended.push_back(info);
  vexa_threads_wait_pending_operations();
  for (SgenThreadInfo* info : suspended) {
    set_stack_start(info, vexa_thread_info_get_suspend_state(&info->client_info.info)->ctx);
    info->client_info.stop_skipped = 0;
    info->client_info.suspend_done = 1;
  }
  SgenThreadInfo* self = sgen_thread_info_current();
  if (self && !skipped(&self->client_info.info)) {
    VexaContext ctx;
    fake_sgen_capture_context(&ctx);
    set_stack_start(self, ctx);
    self->client_info.stop_skipped = 0;
  }
  the_world.stops.fetch_add(1);
  the_world.last_generation.store(generation);
}

void sgen_client_restart_world(int generation, bool, int64_t* stw_time) {
  if (the_world.restart_hook) the_world.restart_hook(generation);
  for (SgenThreadInfo* info : suspended) vexa_thread_info_begin_resume(&info->client_info.info);
  vexa_threads_wait_pending_operations();
  vexa_threads_end_global_suspend();
  vexa_thread_info_suspend_unlock();
  suspended.clear();
  *stw_time = vexa_100ns_ticks() - stop_start;
  the_world.restarts.fetch_add(1);
}

// Conservative scan of every thread stopped in this collection (the
// collecting thread included): its stack and its saved registers.
__attribute__((no_sanitize("address", "thread"))) void sgen_client_scan_thread_data(void* start_nursery,
                                                                                     void* end_nursery,
                                                                                     bool precise, ScanCopyContext) {
  if (precise) return;
  foreach_thread([&](SgenThreadInfo* info) {
    if (info->client_info.stop_skipped) return;
    if (info->client_info.stack_start)
      sgen_conservatively_pin_objects_from((void**)info->client_info.stack_start,
                                           (void**)info->client_info.info.stack_end, start_nursery, end_nursery,
                                           PIN_TYPE_STACK);
    uint64_t regs[VEXA_CTX_GREG_COUNT];
    memcpy(regs, info->client_info.saved_context.gregs, sizeof regs);
    sgen_conservatively_pin_objects_from((void**)regs, (void**)(regs + VEXA_CTX_GREG_COUNT), start_nursery,
                                         end_nursery, PIN_TYPE_STACK);
  });
}

void sgen_client_stop_world_thread_stopped_callback(SgenThreadInfo*) {}
void sgen_client_stop_world_thread_restarted_callback(SgenThreadInfo*) {}

bool sgen_client_cardtable_scan_object(GCObject* obj, uint8_t* cards, ScanCopyContext ctx) {
  auto vt = (GCVTable)(sgen_object_header(obj) & ~SGEN_VTABLE_BITS_MASK);
  uintptr_t desc = sgen_client_vtable_get_descriptor(vt);
  if (!sgen_gc_descr_has_references(desc)) SGEN_FATAL("Why would we ever call this on reference-free objects?");
  if (!sgen_client_vtable_get_rank(vt)) return false;
  const Class* klass = class_of(vt);
  size_t elem_size = (desc & 7) == DESC_TYPE_VECTOR ? (desc >> 3) & 0x3FF : (size_t)klass->element_size;
  size_t size = sgen_client_par_object_get_size(vt, obj);
  char* base = (char*)((uintptr_t)obj & ~(uintptr_t)(CARD_SIZE_IN_BYTES - 1));
  char* elems = (char*)obj + SGEN_CLIENT_ARRAY_DATA_OFFSET;
  char* elems_end = elems + elem_size * sgen_client_array_length(obj);
  size_t ncards = sgen_card_table_number_of_cards_in_range((uintptr_t)obj, size);
  auto scan_run = [&](uint8_t* run, size_t first_index, size_t count) {
    for (uint8_t* c = sgen_find_next_card(run, run + count); c < run + count;
         c = sgen_find_next_card(c + 1, run + count))
      scan_card(obj, base + CARD_SIZE_IN_BYTES * (first_index + (size_t)(c - run)), elems, elems_end, elem_size,
                klass->element_descriptor, klass->element_is_valuetype, ctx);
  };
  if (cards) {
    scan_run(cards, 0, ncards);
    return true;
  }
  size_t index = sgen_card_table_card_index(obj);
  size_t first_part = ncards;
  if (index + ncards > CARD_COUNT_IN_BYTES) first_part = CARD_COUNT_IN_BYTES - index;
  scan_run(sgen_shadow_cardtable + index, 0, first_part);
  if (first_part < ncards) scan_run(sgen_shadow_cardtable, first_part, ncards - first_part);
  return true;
}

void sgen_client_object_queued_for_finalization(GCObject*) { the_world.queued_for_finalization.fetch_add(1); }
bool sgen_client_object_has_critical_finalizer(GCObject* obj) {
  return class_of(sgen_object_vtable(obj))->critical_finalizer;
}
bool sgen_client_object_finalize_eagerly(GCObject*) { return false; }
void sgen_client_run_finalize(GCObject* obj) {
  if (the_world.finalizer) the_world.finalizer(obj);
}
void sgen_client_finalize_notify(void) { the_world.finalize_notifications.fetch_add(1); }

uintptr_t* sgen_client_get_weak_bitmap(GCVTable vt, int* nbits) {
  const Class* klass = class_of(vt);
  *nbits = klass->weak_bits;
  return (uintptr_t*)klass->weak_bitmap;
}

void sgen_client_nursery_objects_pinned(void**, int count) { the_world.nursery_pinned.fetch_add(count); }
}
