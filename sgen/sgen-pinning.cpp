// The pin queue and cementing.
//
// Candidate addresses pass a 1024-slot filter that drops immediate repeats,
// then go to the queue, which is sorted and made unique before each heap
// space binary-searches its slice. The cement hash has 64 entries without
// chaining: an object's entry is claimed by compare-and-swap and counted with
// an atomic add, so that exactly one registration sees the count reach 1000
// and sets the cemented bit; later registrations report it cemented.
#include "sgen/sgen-pinning.h"

#include <atomic>

#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object-ops.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-protocol.h"
#include "sgen/sgen-public.h"
#include "utils/os-mutex.h"

namespace {

SgenPointerQueue pin_queue = {nullptr, 0, {0}, INTERNAL_MEM_PIN_QUEUE};
SgenPointerQueue pin_queue_objs = {nullptr, 0, {0}, INTERNAL_MEM_PIN_QUEUE};
VexaOSMutex pin_queue_mutex;
constexpr int kPinHashSize = 1024;
// One remembered address per slot. It is only a cheap first pass: a repeat that slips through
// because another address took the slot in between is removed later by sgen_optimize_pin_queue.
void* pin_hash_filter[kPinHashSize];

// The entry of one nursery object. count belongs to the object in obj, and forced carries the
// entry through one sgen_cement_reset.
struct CementHashEntry {
  std::atomic<GCObject*> obj;
  std::atomic<uint32_t> count;
  int32_t forced;
};
CementHashEntry cement_hash[SGEN_CEMENT_HASH_SIZE];
int32_t cement_enabled = 1;

inline int pin_hash(void* p) { return (int)(((uint32_t)(uintptr_t)p * 1737350767u) & (kPinHashSize - 1)); }
inline CementHashEntry& cement_entry(GCObject* obj) {
  uintptr_t o = (uintptr_t)obj;
  // Mixes bits 3 to 8 of the address with bits 9 to 14. For 0x1238 that is 0x247 ^ 0x9 = 0x24E,
  // whose low six bits select entry 14.
  return cement_hash[((o >> 3) ^ (o >> 9)) & (SGEN_CEMENT_HASH_SIZE - 1)];
}

void check_pin_queue_area(size_t last, void* end) {
  // A search for end yields the first entry at or above it, so a smaller entry at that index means
  // the queue was not sorted.
  if (last < pin_queue.next_slot.load() && pin_queue.data[last] < end) SGEN_FATAL("Pin queue search gone awry");
}

void require_nursery_lookup(GCObject* obj) {
  if (!sgen_ptr_in_nursery(obj)) SGEN_FATAL("Looking up cementing for non-nursery objects makes no sense");
}
}  // namespace

extern "C" void sgen_pinning_init(void) { vexa_os_mutex_init(&pin_queue_mutex); }

extern "C" void sgen_init_pinning(void) {
  // sgen_finish_pinning empties the queue but not this filter. A stale slot would make
  // sgen_pin_stage_ptr drop an address that is no longer queued.
  for (auto& slot : pin_hash_filter) slot = nullptr;
  pin_queue.mem_type = INTERNAL_MEM_PIN_QUEUE;
  sgen_client_pinning_start();
}

extern "C" void sgen_init_pinning_for_conc(void) {
  // The mutex stays locked on return and sgen_finish_pinning_for_conc releases it, so
  // sgen_scan_pin_queue_objects waits until registration is over.
  vexa_os_mutex_lock(&pin_queue_mutex);
  sgen_pointer_queue_clear(&pin_queue_objs);
}

extern "C" void sgen_finish_pinning_for_conc(void) { vexa_os_mutex_unlock(&pin_queue_mutex); }

extern "C" void sgen_finish_pinning(void) { pin_queue.next_slot.store(0); }

extern "C" void sgen_pin_stage_ptr(void* ptr) {
  int slot = pin_hash(ptr);
  if (pin_hash_filter[slot] == ptr) return;
  pin_hash_filter[slot] = ptr;
  sgen_pointer_queue_add(&pin_queue, ptr);
}

extern "C" void sgen_optimize_pin_queue(void) { sgen_pointer_queue_sort_uniq(&pin_queue); }

extern "C" size_t sgen_get_pinned_count(void) { return pin_queue.next_slot.load(); }

extern "C" void** sgen_pinning_get_entry(size_t index) {
  if (index > pin_queue.next_slot.load()) SGEN_FATAL("Pin queue entry out of range");
  return &pin_queue.data[index];
}

// Gives the entries in [start, end) as the half-open index range [first, last). With 0x1000,
// 0x1800 and 0x2000 queued, the area 0x1000 to 0x2000 yields 0 and 2. False means that no entry
// fell inside. The queue must already be sorted.
extern "C" bool sgen_find_optimized_pin_queue_area(void* start, void* end, size_t* first_out, size_t* last_out) {
  size_t first = sgen_pointer_queue_search(&pin_queue, start);
  size_t last = sgen_pointer_queue_search(&pin_queue, end);
  check_pin_queue_area(last, end);
  *first_out = first;
  *last_out = last;
  return first != last;
}

extern "C" void sgen_find_section_pin_queue_start_end(SgenNurserySection* section) {
  section->pin_first = sgen_pointer_queue_search(&pin_queue, section->data_start);
  section->pin_last = sgen_pointer_queue_search(&pin_queue, section->data_end);
  check_pin_queue_area(section->pin_last, section->data_end);
}

extern "C" void sgen_pinning_setup_section(SgenNurserySection* section) {
  section->pin_first = 0;
  section->pin_last = pin_queue.next_slot.load();
}

extern "C" void sgen_pinning_trim_queue_to_section(SgenNurserySection* section) {
  if (section->pin_first != 0) SGEN_FATAL("Pin queue trimming assumes the whole pin queue is used by the nursery");
  pin_queue.next_slot.store(section->pin_last);
}

extern "C" void sgen_pin_queue_clear_discarded_entries(SgenNurserySection* section, size_t max_pin_slot) {
  size_t count = pin_queue.next_slot.load();
  if (count < section->pin_last || count < max_pin_slot) SGEN_FATAL("Pin queue entry out of range");
  // Nulls the slots from the section's current pin_last up to max_pin_slot, stopping at the first
  // entry outside the section's bounds. The count is left alone, so the nulls remain in the queue.
  for (size_t i = section->pin_last; i < max_pin_slot; ++i) {
    auto* p = (char*)pin_queue.data[i];
    if (p < section->data_start || p > section->data_end) break;
    pin_queue.data[i] = nullptr;
  }
}

extern "C" void sgen_pinning_register_pinned_in_nursery(GCObject* obj) { sgen_pointer_queue_add(&pin_queue_objs, obj); }

extern "C" void sgen_scan_pin_queue_objects(ScanCopyContext ctx) {
  vexa_os_mutex_lock(&pin_queue_mutex);
  for (size_t i = 0; i < pin_queue_objs.next_slot.load(); ++i) {
    auto* obj = (GCObject*)pin_queue_objs.data[i];
    ctx.ops->scan_object(obj, sgen_client_vtable_get_descriptor(sgen_object_vtable(obj)), ctx.queue);
  }
  vexa_os_mutex_unlock(&pin_queue_mutex);
}

extern "C" void sgen_dump_pin_queue(void) {}

extern "C" void sgen_cement_init(bool enabled) { cement_enabled = enabled; }

extern "C" void sgen_cement_reset(void) {
  sgen_binary_protocol_cement_reset();
  for (auto& e : cement_hash) {
    // A forced entry outlives this reset but loses its flag, so the next reset drops it unless
    // sgen_cement_force_pinned marks it again.
    if (e.forced) {
      e.forced = 0;
    } else {
      e.obj.store(nullptr);
      e.count.store(0);
    }
  }
}

extern "C" void sgen_cement_force_pinned(void) {
  if (!cement_enabled) return;
  for (auto& e : cement_hash) {
    GCObject* obj = e.obj.load();
    if (!obj || e.count.load() < SGEN_CEMENT_THRESHOLD) continue;
    if (e.forced) SGEN_FATAL("Why do we have a forced cemented object before forcing ?");
    // Finds the first queued address at or above the object's start, since a root may point into
    // its middle. For an object at 0x1000 of 0x20 bytes, 0x1010 forces it and 0x1020 does not.
    size_t index = sgen_pointer_queue_search(&pin_queue, obj);
    if (index == pin_queue.next_slot.load()) continue;
    auto* found = (char*)pin_queue.data[index];
    if (found < (char*)obj) SGEN_FATAL("Binary search should return a pointer greater than the search target");
    if (found < (char*)obj + sgen_client_par_object_get_size(sgen_object_vtable(obj), obj)) e.forced = 1;
  }
}

extern "C" bool sgen_cement_is_forced(GCObject* obj) {
  require_nursery_lookup(obj);
  if (!cement_enabled) return false;
  CementHashEntry& e = cement_entry(obj);
  return e.obj.load() == obj && e.forced;
}

extern "C" bool sgen_cement_lookup(GCObject* obj) {
  require_nursery_lookup(obj);
  if (!cement_enabled) return false;
  CementHashEntry& e = cement_entry(obj);
  return e.obj.load() == obj && e.count.load() >= SGEN_CEMENT_THRESHOLD;
}

extern "C" bool sgen_cement_lookup_or_register(GCObject* obj) {
  if (!cement_enabled) return false;
  if (!sgen_ptr_in_nursery(obj)) SGEN_FATAL("Can only cement pointers to nursery objects");
  CementHashEntry& e = cement_entry(obj);
  GCObject* holder = nullptr;
  // A failed exchange loads the current holder, which may be this same object. A different holder
  // is a collision, and obj cannot be cemented while that object keeps the entry.
  if (!e.obj.compare_exchange_strong(holder, obj) && holder != obj) return false;
  if (e.count.load() >= SGEN_CEMENT_THRESHOLD) return true;
  // fetch_add returns the old count, so the caller that sees 999 made the 1000th registration and
  // alone records and tags the object. It still returns false; the next registration returns true
  // above.
  if (e.count.fetch_add(1) != SGEN_CEMENT_THRESHOLD - 1) return false;
  GCVTable vtable = sgen_object_vtable(obj);
  sgen_binary_protocol_cement(obj, (void*)vtable, sgen_client_par_object_get_size(vtable, obj));
  sgen_cement_object_tag(obj);
  return false;
}

extern "C" void sgen_pin_cemented_objects(void) {
  for (auto& e : cement_hash) {
    if (!e.count.load()) continue;
    // Partial counts must have been removed by sgen_cement_clear_below_threshold beforehand, so a
    // nonzero count below 1000 is fatal here.
    if (e.count.load() < SGEN_CEMENT_THRESHOLD) SGEN_FATAL("Cementing hash inconsistent");
    GCObject* obj = e.obj.load();
    sgen_client_pinned_cemented_object(obj);
    sgen_pin_stage_ptr(obj);
    sgen_cement_object_tag(obj);
  }
}

extern "C" void sgen_cement_clear_below_threshold(void) {
  for (auto& e : cement_hash) {
    if (e.count.load() < SGEN_CEMENT_THRESHOLD) {
      e.obj.store(nullptr);
      e.count.store(0);
    }
  }
}
