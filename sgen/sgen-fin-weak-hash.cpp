// Finalisable objects: one table per generation (nursery objects, all
// others) whose keys are the objects, with bit 0 as the bridge's tag.
// Mutators stage registrations and unregistrations in a fixed area of 1024
// entries through a lock-free protocol; a collection applies the area before
// it looks at the tables, and a mutator that finds the area full applies it
// itself under the GC lock. During a collection the unreachable registered
// objects are revived and queued for finalisation; survivors are re-keyed.
#include <unistd.h>

#include "sgen/sgen-bridge.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-public.h"
#include "utils/suspend-policy.h"

namespace {

// Running threads leave finaliser requests in the staging array through try_stage, and
// process_stage_entries moves them into the table of the generation that holds the object. In a
// collection, sgen_collect_bridge_objects runs before sgen_finalize_in_range, so bridge objects it
// has kept alive are no longer ready for finalisation when the second walk reaches them. Both
// walks also keep keys in step with objects that move. The stage index and the per-entry states
// are the only coordination between threads that stage and the one that applies.
enum { STAGE_ENTRY_FREE = 0, STAGE_ENTRY_BUSY = 1, STAGE_ENTRY_USED = 2, STAGE_ENTRY_INVALID = 3 };
constexpr int32_t kNumFinStageEntries = 1024;

// An entry goes from FREE to BUSY to USED and back to FREE. Processing may turn BUSY into INVALID,
// and then only the thread that claimed the entry frees it again. The plain fields belong to the
// claiming thread until the state becomes USED, and to processing after that.
struct StageEntry {
  std::atomic<int32_t> state;
  GCObject* obj;
  void* user_data;
};

StageEntry fin_stage_entries[kNumFinStageEntries];
// Holds the index to try next, 1024 or more when the area is full, or -1 while the entries are
// being applied.
std::atomic<int32_t> next_fin_stage_entry{0};

// The shift drops bit 0, so tagged and untagged keys land in the same bucket: 0x1000 and 0x1001
// both hash to 0x200.
uint32_t tagged_object_hash(const void* key) { return (uint32_t)((uintptr_t)key >> 3); }
bool tagged_object_equals(const void* a, const void* b) {
  return ((uintptr_t)a & ~(uintptr_t)1) == ((uintptr_t)b & ~(uintptr_t)1);
}

SgenHashTable minor_finalizable_hash = SGEN_HASH_TABLE_INIT(INTERNAL_MEM_FIN_TABLE, INTERNAL_MEM_FINALIZE_ENTRY, 0,
                                                            tagged_object_hash, tagged_object_equals);
SgenHashTable major_finalizable_hash = SGEN_HASH_TABLE_INIT(INTERNAL_MEM_FIN_TABLE, INTERNAL_MEM_FINALIZE_ENTRY, 0,
                                                            tagged_object_hash, tagged_object_equals);

SgenHashTable* table_for(int generation) {
  switch (generation) {
    case GENERATION_NURSERY:
      return &minor_finalizable_hash;
    case GENERATION_OLD:
      return &major_finalizable_hash;
    default:
      SGEN_UNREACHABLE();
  }
}

void process_stage_entries() {
  // A thread that set -1 may wait for the GC lock while a collection applies the entries and
  // resets the index to 0. The area is then in use again and must not be processed a second time.
  if (next_fin_stage_entry.load() != -1) return;
  for (StageEntry& e : fin_stage_entries) {
    for (;;) {
      int32_t state = e.state.load();
      if (state == STAGE_ENTRY_FREE || state == STAGE_ENTRY_INVALID) break;
      if (state == STAGE_ENTRY_BUSY) {
        // The owner may still be writing the fields, so they are not read here. If the exchange
        // fails, the owner has just finished and the loop looks at the new state.
        if (e.state.compare_exchange_strong(state, STAGE_ENTRY_INVALID)) break;
        continue;
      }
      if (state != STAGE_ENTRY_USED) SGEN_FATAL("Invalid stage entry state");
      SgenHashTable* table = table_for(sgen_ptr_in_nursery(e.obj) ? GENERATION_NURSERY : GENERATION_OLD);
      // A non-null user_data registers the object and null unregisters it; the value itself is not
      // kept in the table.
      if (e.user_data)
        sgen_hash_table_replace(table, e.obj, nullptr, nullptr);
      else
        sgen_hash_table_remove(table, e.obj, nullptr);
      e.obj = nullptr;
      e.user_data = nullptr;
      e.state.store(STAGE_ENTRY_FREE);
      break;
    }
  }
  next_fin_stage_entry.store(0);
}

// Whether the staged request was placed; false: start over.
bool try_stage(GCObject* obj, void* user_data) {
  int32_t index = next_fin_stage_entry.load();
  if (index >= kNumFinStageEntries) {
    int32_t again = next_fin_stage_entry.load();
    if (again >= kNumFinStageEntries && next_fin_stage_entry.compare_exchange_strong(again, -1)) {
      sgen_gc_lock();
      process_stage_entries();
      sgen_gc_unlock();
    }
    return false;
  }
  if (index < 0) {
    // In this mode a collection does not have to wait for the sleeping thread, which may be the
    // very thing that resets the index.
    VEXA_ENTER_GC_SAFE;
    while (next_fin_stage_entry.load() < 0) usleep(200);
    VEXA_EXIT_GC_SAFE;
    return false;
  }
  StageEntry& e = fin_stage_entries[index];
  int32_t free_state = STAGE_ENTRY_FREE;
  if (e.state.load() != STAGE_ENTRY_FREE || !e.state.compare_exchange_strong(free_state, STAGE_ENTRY_BUSY)) {
    int32_t expected = index;
    // Moves the index past an entry somebody else holds, for instance from 5 to 6. Failure is
    // harmless, as the index has then already changed.
    next_fin_stage_entry.compare_exchange_strong(expected, index + 1);
    return false;
  }
  int32_t expected = index;
  // A larger value means another thread advanced the index past this claimed entry, which is fine.
  // A smaller one means processing began or finished since the index was read, so the claim is
  // given up.
  if (!next_fin_stage_entry.compare_exchange_strong(expected, index + 1) && expected < index) {
    e.state.store(STAGE_ENTRY_FREE);
    return false;
  }
  e.obj = obj;
  e.user_data = user_data;
  // Must be read before the entry becomes USED. After that, processing may consume the entry and
  // reset the index to 0, and the check below would fail for no reason.
  int32_t next = next_fin_stage_entry.load();
  int32_t busy = STAGE_ENTRY_BUSY;
  if (e.state.compare_exchange_strong(busy, STAGE_ENTRY_USED)) {
    if (next >= 0 && next < index)
      SGEN_FATAL("Invalid next entry index - as long as we're busy, other thread can only increment or invalidate it");
    return true;
  }
  if (busy != STAGE_ENTRY_INVALID)
    SGEN_FATAL("Invalid state transition - other thread can only make busy state invalid");
  e.obj = nullptr;
  e.user_data = nullptr;
  e.state.store(STAGE_ENTRY_FREE);
  return false;
}
}  // namespace

extern "C" void sgen_init_fin_weak_hash(void) {}

extern "C" void sgen_object_register_for_finalization(GCObject* obj, void* user_data) {
  while (!try_stage(obj, user_data)) {
  }
}

extern "C" void sgen_process_fin_stage_entries(void) {
  // Takes no lock, unlike the other two paths into process_stage_entries, so the caller must
  // already have exclusive use of the tables.
  next_fin_stage_entry.store(-1);
  process_stage_entries();
}

extern "C" void sgen_finalize_in_range(int generation, ScanCopyContext ctx) {
  SgenHashTable* table = table_for(generation);
  SgenPointerQueue moved;
  sgen_pointer_queue_init(&moved, INTERNAL_MEM_TEMPORARY);
  sgen_hash_table_foreach_remove(table, [&](void* key, void*) {
    auto* obj = (GCObject*)((uintptr_t)key & ~(uintptr_t)1);
    uintptr_t tag = (uintptr_t)key & 1;
    if (sgen_major_collector.is_object_live(obj)) return false;
    GCObject* copy = obj;
    if (sgen_gc_is_object_ready_for_finalization(obj)) {
      if (sgen_client_object_finalize_eagerly(obj)) return true;
      ctx.ops->copy_or_mark_object(&copy, ctx.queue);
      sgen_queue_finalization_entry(copy);
      // Returning true removes the entry, so an object is queued once per registration.
      return true;
    }
    ctx.ops->copy_or_mark_object(&copy, ctx.queue);
    // The object survived and was promoted, so its entry follows it to the major table with the
    // bridge tag intact.
    if (generation == GENERATION_NURSERY && !sgen_ptr_in_nursery(copy)) {
      sgen_hash_table_replace(&major_finalizable_hash, (void*)((uintptr_t)copy | tag), nullptr, nullptr);
      return true;
    }
    if (copy == obj) return false;
    // New addresses wait in a side queue because inserting them now would change the table being
    // walked.
    sgen_pointer_queue_add(&moved, (void*)((uintptr_t)copy | tag));
    return true;
  });
  for (size_t i = 0; i < moved.next_slot.load(); ++i) sgen_hash_table_replace(table, moved.data[i], nullptr, nullptr);
  sgen_pointer_queue_free(&moved);
}

extern "C" void sgen_collect_bridge_objects(int generation, ScanCopyContext ctx) {
  SgenHashTable* table = table_for(generation);
  SgenPointerQueue moved;
  sgen_pointer_queue_init(&moved, INTERNAL_MEM_TEMPORARY);
  sgen_hash_table_foreach_remove(table, [&](void* key, void*) {
    if ((uintptr_t)key & 1) return false;  // its component was declared dead
    auto* obj = (GCObject*)key;
    if (!sgen_gc_is_object_ready_for_finalization(obj) || !sgen_is_bridge_object(obj)) return false;
    GCObject* copy = obj;
    ctx.ops->copy_or_mark_object(&copy, ctx.queue);
    sgen_bridge_register_finalized_object(copy);
    if (generation == GENERATION_NURSERY && !sgen_ptr_in_nursery(copy)) {
      sgen_hash_table_replace(&major_finalizable_hash, copy, nullptr, nullptr);
      return true;
    }
    if (copy == obj) return false;
    sgen_pointer_queue_add(&moved, copy);
    return true;
  });
  for (size_t i = 0; i < moved.next_slot.load(); ++i) sgen_hash_table_replace(table, moved.data[i], nullptr, nullptr);
  sgen_pointer_queue_free(&moved);
}

extern "C" void sgen_mark_bridge_object(GCObject* obj) {
  SgenHashTable* table = table_for(sgen_ptr_in_nursery(obj) ? GENERATION_NURSERY : GENERATION_OLD);
  // Both forms of the key compare equal, so the untagged one is taken out before the tagged one
  // goes in. An object that is not registered is left alone.
  if (sgen_hash_table_remove(table, obj, nullptr))
    sgen_hash_table_replace(table, (void*)((uintptr_t)obj | 1), nullptr, nullptr);
}

extern "C" void sgen_finalize_all(void) {
  sgen_gc_lock();
  next_fin_stage_entry.store(-1);
  process_stage_entries();
  for (SgenHashTable* table : {&minor_finalizable_hash, &major_finalizable_hash}) {
    SgenPointerQueue objects;
    sgen_pointer_queue_init(&objects, INTERNAL_MEM_TEMPORARY);
    sgen_hash_table_foreach(table, [&](void* key, void*) {
      sgen_pointer_queue_add(&objects, (void*)((uintptr_t)key & ~(uintptr_t)1));
    });
    // The table is emptied before anything is queued; liveness is not tested, so reachable objects
    // are queued too.
    sgen_hash_table_clean(table);
    for (size_t i = 0; i < objects.next_slot.load(); ++i) sgen_queue_finalization_entry((GCObject*)objects.data[i]);
    sgen_pointer_queue_free(&objects);
  }
  sgen_gc_unlock();
}

// Requests still in the staging area are not counted.
extern "C" size_t sgen_finalizable_count(int generation) { return table_for(generation)->num_entries; }
