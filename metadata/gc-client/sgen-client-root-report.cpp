// The root report a profiler listening for roots receives after every minor
// and major collection: each (root address, object) pair that kept an object
// alive, handed over 32 at a time in a batch that each source empties at its
// end. The sources, in order: registered roots by their descriptors (the
// collector's GC-handle table through the handle module's own report), live
// ephemerons, strongly held toggle references, the stacks, registers and
// handle stacks of stopped threads, and the finaliser queues. Sources that are
// not memory ranges are reported under fixed pseudo-root addresses 1 to 4,
// announced once per process at the first collection.
//
// Thread data is reported conservatively: only objects pinned in this
// collection can be stack roots, so the pinning hooks keep a sorted list of
// them (only while a profiler listens for roots), and a word reports the
// pinned object it points to or into.
#include <string.h>

#include "metadata/objects/handles.h"
#include "metadata/gc-client/sgen-client-threads.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "sgen/sgen-public.h"
#include "utils/profiler-events.h"
#include "utils/thread-state.h"

namespace {

// The roots that are not memory ranges, reported under fixed addresses.
struct PseudoRoot {
  uintptr_t address;
  uint32_t source;
  const char* name;
};
constexpr PseudoRoot kPseudoRoots[] = {
    {1, VEXA_ROOT_SOURCE_FINALIZER_QUEUE, "Finalizer Queue"},
    {2, VEXA_ROOT_SOURCE_FINALIZER_QUEUE, "Finalizer Queue (Critical)"},
    {3, VEXA_ROOT_SOURCE_EPHEMERON, "Ephemerons"},
    {4, VEXA_ROOT_SOURCE_TOGGLEREF, "ToggleRefs"},
};
bool pseudo_roots_registered;

SgenPointerQueue pinned_objects = {nullptr, 0, {0}, INTERNAL_MEM_TEMPORARY};
GCObject* lower_bound;
char* upper_bound;

bool listens_for_roots() { return vexa_profiler_gc_listens(VEXA_PROFILER_GC_ROOTS); }

struct RootReport {
  uint32_t count;
  const void* addresses[32];
  VexaObject* objects[32];
};

void flush(RootReport* report) {
  if (report->count) vexa_profiler_raise_gc_roots(report->count, report->addresses, report->objects);
  report->count = 0;
}

void add_root(RootReport* report, const void* address, GCObject* object) {
  if (report->count == 32) flush(report);
  report->addresses[report->count] = address;
  report->objects[report->count] = (VexaObject*)object;
  ++report->count;
}

void add_root_from_handles(void* address, GCObject* object, void* report) {
  add_root((RootReport*)report, address, object);
}

void add_user_root(GCObject** slot, void* report) {
  if (*slot) add_root((RootReport*)report, slot, *slot);
}

void add_pseudo_root(void* object, void* data) {
  auto* pseudo = (std::pair<RootReport*, uintptr_t>*)data;
  add_root(pseudo->first, (const void*)pseudo->second, (GCObject*)object);
}

// Registered roots by their descriptors; pinned roots word by word.
void report_registered_root(RootReport* report, void** start, void** end, SgenDescriptor desc, bool pinned) {
  if (pinned) {
    for (void** p = start; p < end; ++p)
      if (uintptr_t word = (uintptr_t)*p & ~(uintptr_t)7) add_root(report, p, (GCObject*)word);
    return;
  }
  switch (desc & ROOT_DESC_TYPE_MASK) {
    case ROOT_DESC_BITMAP:
    case ROOT_DESC_COMPLEX:
      sgen_foreach_root_bitmap_slot(start, desc, [&](void** p) {
        if (*p) add_root(report, p, (GCObject*)*p);
      });
      break;
    case ROOT_DESC_VECTOR:
      for (void** p = start; p < end; ++p)
        if (*p) add_root(report, p, (GCObject*)*p);
      break;
    case ROOT_DESC_USER: {
      SgenUserRootMarkFunc func = sgen_get_user_descriptor_func(desc);
      if (func == (SgenUserRootMarkFunc)sgen_mark_normal_gc_handles)
        sgen_gc_handles_report_roots(add_root_from_handles, report);
      else
        func(start, add_user_root, report);
      break;
    }
    default:
      SGEN_UNREACHABLE();
  }
}

void report_registered_roots(RootReport* report) {
  struct Visit {
    RootReport* report;
    bool pinned;
  };
  for (int type = 0; type < ROOT_TYPE_NUM; ++type) {
    Visit v{report, type == ROOT_TYPE_PINNED};
    sgen_foreach_root(
        type,
        [](char* start, SgenRootRecord* root, void* data) {
          auto* v = (Visit*)data;
          report_registered_root(v->report, (void**)start, (void**)root->root_end, root->root_descriptor, v->pinned);
        },
        &v);
  }
  flush(report);
}

// The pinned object a conservative word points to or into, or null.
GCObject* pinned_object_at(uintptr_t word) {
  auto p = (char*)(word & ~(uintptr_t)7);
  if (p < (char*)lower_bound || p > upper_bound) return nullptr;
  size_t n = pinned_objects.next_slot.load(std::memory_order_relaxed);
  size_t i = sgen_pointer_queue_search(&pinned_objects, p);
  if (i < n && (char*)pinned_objects.data[i] == p) return (GCObject*)p;
  if (i == 0) return nullptr;
  auto* below = (GCObject*)pinned_objects.data[i - 1];
  return p < (char*)below + sgen_par_object_get_size(sgen_object_vtable(below), below) ? below : nullptr;
}

void report_conservative_word(RootReport* report, const void* address, uintptr_t word) {
  if (GCObject* obj = pinned_object_at(word)) add_root(report, address, obj);
}

__attribute__((no_sanitize("address", "thread"))) void report_conservative_range(RootReport* report,
                                                                                const void* address,
                                                                                const void* start, const void* end) {
  for (auto* p = (const uintptr_t*)start; p < (const uintptr_t*)end; ++p) report_conservative_word(report, address, *p);
}

struct HandleStackReport {
  RootReport* report;
  const void* address;
};

void report_handle_slot(void** slot, void* data) {
  auto* h = (HandleStackReport*)data;
  report_conservative_word(h->report, h->address, (uintptr_t)*slot);
}

void set_pinned_bounds() {
  sgen_pointer_queue_sort_uniq(&pinned_objects);
  size_t n = pinned_objects.next_slot.load(std::memory_order_relaxed);
  lower_bound = n ? (GCObject*)pinned_objects.data[0] : nullptr;
  upper_bound = nullptr;
  for (size_t i = 0; i < n; ++i) {
    auto* obj = (GCObject*)pinned_objects.data[i];
    char* end = (char*)obj + sgen_par_object_get_size(sgen_object_vtable(obj), obj);
    if (end > upper_bound) upper_bound = end;
  }
}

void report_thread(RootReport* report, SgenThreadInfo* info) {
  VexaThreadInfo* entry = &info->client_info.info;
  if (vexa_thread_info_get_flags(entry) & VEXA_THREAD_INFO_FLAGS_NO_GC) return;
  if (info->client_info.stop_skipped || !vexa_thread_info_is_live(entry) || !info->client_info.stack_start) return;
  vexa_assert(entry->stack_end);
  vexa_assert(info->client_info.suspend_done);
  auto* s = (void*)(((uintptr_t)info->client_info.stack_start + 7) & ~(uintptr_t)7);
  report_conservative_range(report, s, s, entry->stack_end);
  uint64_t regs[sizeof(VexaContext) / sizeof(uint64_t)];
  memcpy(regs, &info->client_info.saved_context, sizeof regs);
  report_conservative_range(report, s, regs, regs + sizeof regs / sizeof regs[0]);
  if (auto* stack = (HandleStack*)entry->handle_stack) {
    HandleStackReport h = {report, stack};
    vexa_handle_stack_scan(stack, report_handle_slot, &h, false, false);
  }
}

void report_finalizer_queue(RootReport* report, SgenPointerQueue* queue, uintptr_t address) {
  for (size_t i = 0; i < queue->next_slot.load(std::memory_order_relaxed); ++i)
    if (queue->data[i]) add_root(report, (const void*)address, (GCObject*)queue->data[i]);
  flush(report);
}

void sgen_report_all_roots(SgenPointerQueue* fin_ready_queue, SgenPointerQueue* critical_fin_queue) {
  if (!listens_for_roots()) return;
  RootReport report;
  report.count = 0;
  report_registered_roots(&report);
  std::pair<RootReport*, uintptr_t> ephemerons = {&report, 3};
  sgen_client_foreach_ephemeron_root(add_pseudo_root, &ephemerons);
  flush(&report);
  std::pair<RootReport*, uintptr_t> togglerefs = {&report, 4};
  sgen_foreach_toggleref_root(add_pseudo_root, &togglerefs);
  flush(&report);
  set_pinned_bounds();
  sgen_client_foreach_thread([&](SgenThreadInfo* info) { report_thread(&report, info); });
  flush(&report);
  sgen_pointer_queue_clear(&pinned_objects);
  report_finalizer_queue(&report, fin_ready_queue, 1);
  report_finalizer_queue(&report, critical_fin_queue, 2);
}

void add_pinned(GCObject* obj) {
  if (listens_for_roots()) sgen_pointer_queue_add(&pinned_objects, obj);
}
}  // namespace

// Announces the pseudo roots to the profilers listening at the first
// collection of the process (later listeners never hear of them).
void sgen_client_register_pseudo_roots(void) {
  if (pseudo_roots_registered) return;
  pseudo_roots_registered = true;
  for (const PseudoRoot& root : kPseudoRoots)
    if (vexa_profiler_gc_listens(VEXA_PROFILER_GC_ROOT_REGISTER))
      vexa_profiler_raise_gc_root_register((const void*)root.address, 1, root.source, nullptr, root.name);
}

extern "C" {

void sgen_client_pinning_start(void) {
  if (listens_for_roots()) sgen_pointer_queue_clear(&pinned_objects);
}
void sgen_client_pinning_end(void) {}

// Profilers listening for root registrations hear of each one as it happens.
void sgen_client_root_registered(char* start, size_t size, int source, void* key, const char* name) {
  if (vexa_profiler_gc_listens(VEXA_PROFILER_GC_ROOT_REGISTER))
    vexa_profiler_raise_gc_root_register(start, size, (uint32_t)source, key, name);
}
void sgen_client_nursery_objects_pinned(void** objects, int count) {
  if (!listens_for_roots()) return;
  for (int i = 0; i < count; ++i) sgen_pointer_queue_add(&pinned_objects, objects[i]);
}
void sgen_client_pinned_los_object(GCObject* obj) { add_pinned(obj); }
void sgen_client_pinned_cemented_object(GCObject*) {}
void sgen_client_pinned_major_heap_object(GCObject* obj) { add_pinned(obj); }

void sgen_client_collecting_minor_report_roots(SgenPointerQueue* fin_ready_queue,
                                               SgenPointerQueue* critical_fin_queue) {
  sgen_report_all_roots(fin_ready_queue, critical_fin_queue);
}
void sgen_client_collecting_major_report_roots(SgenPointerQueue* fin_ready_queue,
                                               SgenPointerQueue* critical_fin_queue) {
  sgen_report_all_roots(fin_ready_queue, critical_fin_queue);
}
}
