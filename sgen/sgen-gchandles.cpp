// GC handles. Creation claims a free slot of the type's array list by
// compare-and-swap from 0 (`next_slot` is raised first, so an iteration
// bound by it never misses a new handle); retargeting swaps the word in a
// compare-and-swap loop; freeing is a plain store of 0. A reader re-reads the
// slot after a full fence and retries when it changed, so it never returns a
// pointer from a word another thread replaced meanwhile. Pinned buckets are
// registered as conservative roots when they are installed; normal handles
// are marked through a user root registered at start-up.
#include "sgen/sgen-gchandles.h"

#include <stdio.h>
#include <stdlib.h>

#include <atomic>

#include "eglib/hash-table.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-finalization.h"
#include "sgen/sgen-gc.h"
#include "sgen/sgen-internal.h"
#include "sgen/sgen-los.h"
#include "sgen/sgen-major-collector.h"
#include "sgen/sgen-descriptor.h"
#include "sgen/sgen-nursery.h"
#include "sgen/sgen-object.h"
#include "sgen/sgen-roots.h"

namespace {

bool is_slot_set(void** slot) { return std::atomic_ref<void*>(*slot).load() != nullptr; }

bool try_occupy_slot(void** slot, void* obj, int type) {
  // A handle without a target stores a metadata word instead of 0, because 0 marks a free slot and
  // another thread could then claim it.
  uintptr_t word = obj ? sgen_gchandle_object_word((GCObject*)obj, type)
                       : sgen_gchandle_metadata_word(sgen_client_default_metadata(), type);
  void* expected = nullptr;
  return std::atomic_ref<void*>(*slot).compare_exchange_strong(expected, (void*)word);
}

// Pinned buckets are scanned conservatively: a slot word (object | 3)
// points into its object's header, which pins it.
void pinned_bucket_alloc_callback(void** bucket, uint32_t bucket_size, bool alloc) {
  if (alloc)
    sgen_register_root((char*)bucket, sizeof(void*) * bucket_size, 0, ROOT_TYPE_PINNED, SGEN_ROOT_SOURCE_GC_HANDLE,
                       (void*)1, "GC Handle Bucket (SGen, Pinned)");
  else
    sgen_deregister_root((char*)bucket);
}

struct SgenHandleData {
  SgenArrayList entries_array;
  uint8_t type;
};

// Indexed by handle type, so the rows must stand in the order of the HANDLE_ constants. Only the
// pinned row has a bucket callback, since the other types don't have their buckets registered as
// roots.
SgenHandleData gc_handles[HANDLE_TYPE_MAX] = {
    {{{}, {}, {}, {}, nullptr, is_slot_set, try_occupy_slot, -1}, HANDLE_WEAK},
    {{{}, {}, {}, {}, nullptr, is_slot_set, try_occupy_slot, -1}, HANDLE_WEAK_TRACK},
    {{{}, {}, {}, {}, nullptr, is_slot_set, try_occupy_slot, -1}, HANDLE_NORMAL},
    {{{}, {}, {}, {}, pinned_bucket_alloc_callback, is_slot_set, try_occupy_slot, -1}, HANDLE_PINNED},
    {{{}, {}, {}, {}, nullptr, is_slot_set, try_occupy_slot, -1}, HANDLE_WEAK_FIELDS},
};

// The slots are plain pointers in the array list, so every access that can race goes through this
// wrapper.
std::atomic_ref<void*> slot_ref(void** slot) { return std::atomic_ref<void*>(*slot); }

// The slot of a handle, or null for the null handle and invalid tags; an
// index beyond the capacity is fatal.
void** handle_slot(SgenGCHandle gchandle, uint32_t* type_out) {
  // The type is written to type_out only when a slot is returned; callers must test the result for
  // null before they use it.
  uint32_t type = sgen_gchandle_type(gchandle);
  if (type >= HANDLE_TYPE_MAX) return nullptr;
  SgenArrayList* list = &gc_handles[type].entries_array;
  uint32_t index = sgen_gchandle_index(gchandle);
  if (index >= list->capacity.load()) SGEN_FATAL("Why are we accessing an entry that is not allocated");
  *type_out = type;
  return sgen_array_list_get_slot(list, index);
}

SgenGCHandle alloc_handle(int type, GCObject* obj) {
  uint32_t index = sgen_array_list_add(&gc_handles[type].entries_array, obj, type, true);
  // The low three bits hold the type plus one and the rest the index. Index 5 of the normal type,
  // which is 2, gives 40 | 3 = 43. Because of the added one, even index 0 of type 0 gives 1, so no
  // valid handle is 0.
  SgenGCHandle handle = index << 3 | (uint32_t)(type + 1);
  sgen_client_gchandle_created(type, obj, handle);
  return handle;
}

// Calls f(slot, word) for every slot below next_slot of a type.
template <typename F>
void for_each_slot(int type, F f) {
  SgenArrayList* list = &gc_handles[type].entries_array;
  // The bound is read once, so handles whose slots lie beyond it are not visited by this walk.
  uint32_t n = list->next_slot.load();
  for (uint32_t i = 0; i < n; ++i) {
    void** slot = sgen_array_list_get_slot(list, i);
    // The callback gets the word as it was loaded, not a live view. Callbacks that store a new
    // word do so without comparing, so they rely on no other thread changing the slot in between.
    f(slot, (uintptr_t)slot_ref(slot).load(std::memory_order_relaxed));
  }
}

}  // namespace

// Nothing to do: the table above is initialised statically. It fills its place in the start-up
// order.
extern "C" void sgen_init_gchandles(void) {}

extern "C" SgenArrayList* sgen_gchandle_entries(int handle_type) { return &gc_handles[handle_type].entries_array; }

extern "C" SgenGCHandle sgen_gchandle_new(GCObject* obj, bool pinned) {
  return alloc_handle(pinned ? HANDLE_PINNED : HANDLE_NORMAL, obj);
}

extern "C" SgenGCHandle sgen_gchandle_new_weakref(GCObject* obj, bool track_resurrection) {
  // The two weak kinds live in separate lists so that the collector can clear them in separate
  // passes, chosen by the `track` argument of sgen_null_link_in_range and sgen_null_links_if.
  return alloc_handle(track_resurrection ? HANDLE_WEAK_TRACK : HANDLE_WEAK, obj);
}

extern "C" GCObject* sgen_gchandle_get_target(SgenGCHandle gchandle) {
  uint32_t type;
  void** slot = handle_slot(gchandle, &type);
  if (!slot) return nullptr;
  for (;;) {
    auto word = (uintptr_t)slot_ref(slot).load();
    // Covers both a freed slot and one that holds only metadata because its target is null or has
    // died.
    if (!sgen_gchandle_word_has_object(word)) return nullptr;
    // Keeps the second load from being ordered before the first; otherwise the comparison could
    // miss a change.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    // Stands between the two loads on purpose: if the slot was changed by the time this call
    // returns, the comparison below fails and the loop starts again with the new word.
    if (sgen_gchandle_type_is_weak((int)type)) sgen_client_ensure_weak_gchandles_accessible();
    if ((uintptr_t)slot_ref(slot).load() == word) return sgen_gchandle_reveal(word, (int)type);
  }
}

extern "C" void sgen_gchandle_set_target(SgenGCHandle gchandle, GCObject* obj) {
  uint32_t type;
  void** slot = handle_slot(gchandle, &type);
  if (!slot) return;
  // A null target stores a metadata word, so the handle stays allocated and can be given a target
  // again.
  uintptr_t word = obj ? sgen_gchandle_object_word(obj, (int)type)
                       : sgen_gchandle_metadata_word(sgen_client_default_metadata(), (int)type);
  void* old = slot_ref(slot).load();
  // A failed exchange reloads `old`, and the occupied bit is then tested anew. If another thread
  // has freed the slot meanwhile, the loop ends in the fatal error rather than filling a slot that
  // may go to a new handle.
  while (((uintptr_t)old & SGEN_HANDLE_OCCUPIED) != 0)
    if (slot_ref(slot).compare_exchange_weak(old, (void*)word)) return;
  SGEN_FATAL("Why are we setting the target on an unoccupied slot?");
}

extern "C" void sgen_gchandle_free(SgenGCHandle gchandle) {
  if (!gchandle) return;
  uint32_t type;
  void** slot = handle_slot(gchandle, &type);
  if (!slot) return;
  // The release order makes this thread's earlier writes visible to whichever thread claims the
  // slot next. The client is notified below even if the slot was already empty.
  if ((uintptr_t)slot_ref(slot).load(std::memory_order_relaxed) & SGEN_HANDLE_OCCUPIED)
    slot_ref(slot).store(nullptr, std::memory_order_release);
  sgen_client_gchandle_destroyed((int)type, gchandle);
}

// The callback decides what becomes of each occupied slot by the word it returns: the same word
// keeps the handle, another occupied word replaces it, and 0 frees the slot.
extern "C" void sgen_gchandle_iterate(int handle_type, int max_generation, SgenGCHandleIterateCallback callback,
                                      void* user) {
  for_each_slot(handle_type, [&](void** slot, uintptr_t word) {
    // A slot is non-zero exactly when it is occupied.
    bool occupied = word & SGEN_HANDLE_OCCUPIED;
    SGEN_ASSERT_TEXT(word ? occupied : !occupied, "hidden ? !!occupied : !occupied");
    if (!occupied) return;
    uintptr_t result = callback(word, handle_type, max_generation, user);
    // A non-zero word without the occupied bit would be neither free to try_occupy_slot nor in use
    // to the other functions, so the slot would be lost.
    if (result && !(result & SGEN_HANDLE_OCCUPIED)) SGEN_FATAL("Why did the callback return an unoccupied entry?");
    slot_ref(slot).store((void*)result, std::memory_order_relaxed);
  });
}

// Clears the target of the weak handles whose object the predicate picks. The slot keeps a
// metadata word and stays allocated until sgen_gchandle_free. For generation 0, objects outside
// the nursery are skipped without asking the predicate.
extern "C" void sgen_null_links_if(SgenObjectPredicateFunc predicate, void* data, int generation, bool track) {
  int type = track ? HANDLE_WEAK_TRACK : HANDLE_WEAK;
  for_each_slot(type, [&](void** slot, uintptr_t word) {
    if (!sgen_gchandle_word_has_object(word)) return;
    GCObject* obj = sgen_gchandle_reveal(word, type);
    if (!obj) SGEN_FATAL("Why is the hidden pointer NULL?");
    if (generation == 0 && !sgen_ptr_in_nursery(obj)) return;
    if (predicate(obj, data))
      slot_ref(slot).store((void*)sgen_gchandle_metadata_word(sgen_client_default_metadata(), type),
                           std::memory_order_relaxed);
  });
}

namespace {
bool is_large_object(GCObject* obj) {
  // The aligned size is what counts, so an object just below the limit can become large by
  // rounding up.
  return SGEN_ALIGN_UP(sgen_par_object_get_size(sgen_object_vtable(obj), obj)) > SGEN_MAX_SMALL_OBJ_SIZE;
}

// Liveness in the current collection, as the weak-fields pass needs it.
bool weak_field_target_alive(GCObject* obj) {
  // The order of the tests matters. Nursery objects have their own survival test. In a nursery
  // collection anything older counts as alive. Only in a major collection do the marks of old
  // objects decide, and large objects keep theirs elsewhere than block objects.
  if (sgen_ptr_in_nursery(obj)) return sgen_nursery_object_survived(obj);
  if (sgen_current_collection_generation == GENERATION_NURSERY) return true;
  if (sgen_object_is_pinned(obj) || sgen_object_is_forwarded(obj)) return true;
  return is_large_object(obj) ? sgen_los_object_is_pinned(obj) : sgen_major_collector.is_object_live(obj);
}

// Works out the new word for one weak handle and leaves storing it to the caller. A word without
// an object, and in a nursery pass an object outside the nursery, comes back unchanged.
uintptr_t null_link_if_dead(uintptr_t word, int type, int generation, ScanCopyContext ctx) {
  if (!sgen_gchandle_word_has_object(word)) return word;
  GCObject* obj = sgen_gchandle_reveal(word, type);
  if (!obj) SGEN_FATAL("Why is the hidden pointer NULL?");
  if (generation == GENERATION_NURSERY && !sgen_ptr_in_nursery(obj)) return word;
  if (sgen_major_collector.is_object_live(obj)) return word;
  // The object is about to be finalized, so the link is cut, but the word keeps metadata derived
  // from the object.
  if (sgen_gc_is_object_ready_for_finalization(obj))
    return sgen_gchandle_metadata_word(sgen_client_metadata_for_object(obj), type);
  // The object may move. The call updates the local pointer, and the slot word has to be built
  // again from the new address.
  GCObject* copy = obj;
  ctx.ops->copy_or_mark_object(&copy, ctx.queue);
  if (!copy) SGEN_FATAL("Why couldn't we copy the object?");
  return sgen_gchandle_object_word(copy, type);
}

uintptr_t update_weak_fields(uintptr_t word, ScanCopyContext ctx) {
  if (!sgen_gchandle_word_has_object(word)) return word;
  GCObject* obj = sgen_gchandle_reveal(word, HANDLE_WEAK_FIELDS);
  // When the object that owns the weak fields is dead, the returned 0 frees its slot.
  if (!weak_field_target_alive(obj)) return 0;
  // Must come before the fields are visited: `obj` may now be a copy, and it is the fields of the
  // copy that have to be cleared or updated.
  ctx.ops->copy_or_mark_object(&obj, ctx.queue);
  int nbits = 0;
  uintptr_t* bitmap = sgen_client_get_weak_bitmap(sgen_object_vtable(obj), &nbits);
  for (int i = 0; i < nbits; ++i) {
    // One bit stands for one pointer-sized word of the object, counted from its start. For i = 70
    // this tests bit 6 of bitmap[1], and the field is the object's word 70.
    if (!(bitmap[i / 64] >> (i % 64) & 1)) continue;
    auto** field = (GCObject**)obj + i;
    if (!*field) continue;
    // A field never keeps its target alive: a dead target is set to null, and only one that is
    // already alive is passed on, so that the field follows it if it moved.
    if (!weak_field_target_alive(*field))
      *field = nullptr;
    else
      ctx.ops->copy_or_mark_object(field, ctx.queue);
  }
  return sgen_gchandle_object_word(obj, HANDLE_WEAK_FIELDS);
}
}  // namespace

extern "C" void sgen_null_link_in_range(int generation, ScanCopyContext ctx, bool track) {
  int type = track ? HANDLE_WEAK_TRACK : HANDLE_WEAK;
  for_each_slot(type, [&](void** slot, uintptr_t word) {
    if (!(word & SGEN_HANDLE_OCCUPIED)) return;
    slot_ref(slot).store((void*)null_link_if_dead(word, type, generation, ctx), std::memory_order_relaxed);
  });
  // Weak fields are handled only in the call for the nursery generation without tracking, so a
  // caller that makes both the tracking and the plain call does not process them twice.
  if (generation != GENERATION_NURSERY || track) return;
  for_each_slot(HANDLE_WEAK_FIELDS, [&](void** slot, uintptr_t word) {
    if (!(word & SGEN_HANDLE_OCCUPIED)) return;
    slot_ref(slot).store((void*)update_weak_fields(word, ctx), std::memory_order_relaxed);
  });
}

extern "C" GCObject* sgen_loader_allocator_target(GCVTable vt) {
  // The stored value is the handle shifted left by one, so 87 stands for handle 43. 0 means there
  // is none.
  uintptr_t handle = sgen_client_vtable_get_loader_alloc(vt);
  return handle ? sgen_gchandle_get_target((SgenGCHandle)(handle >> 1)) : nullptr;
}

extern "C" void sgen_mark_normal_gc_handles(void* /*addr*/, SgenUserMarkFunc mark_func, void* gc_data) {
  for_each_slot(HANDLE_NORMAL, [&](void** slot, uintptr_t word) {
    if (!sgen_gchandle_word_has_object(word)) return;
    // The slot holds a tagged word rather than a plain pointer, so the mark function works on a
    // local copy. It may move the object, and the word is then rebuilt from the new address;
    // without that the handle would point at the old place.
    GCObject* revealed = sgen_gchandle_reveal(word, HANDLE_NORMAL);
    mark_func(&revealed, gc_data);
    SGEN_ASSERT(revealed);
    slot_ref(slot).store((void*)sgen_gchandle_object_word(revealed, HANDLE_NORMAL), std::memory_order_relaxed);
  });
}

// Statistics: per class ("namespace.name"), the number of handles of each type.
namespace {
bool do_gchandle_stats;
uint32_t class_key_hash(const void* key) { return vexaeg_g_str_hash(key); }
bool class_key_equal(const void* a, const void* b) { return vexaeg_g_str_equal(a, b); }
// Each entry holds one count per handle type. The keys are heap strings that belong to the table.
SgenHashTable gchandle_class_hash_table = SGEN_HASH_TABLE_INIT(
    INTERNAL_MEM_STATISTICS, INTERNAL_MEM_STAT_GCHANDLE_CLASS, sizeof(long[HANDLE_TYPE_MAX]), class_key_hash,
    class_key_equal);

void clear_class_table() {
  SgenHashTable* t = &gchandle_class_hash_table;
  // The keys are freed first, while the entries can still be reached; after the clean their
  // addresses would be gone.
  for (uint32_t i = 0; i < t->size; ++i)
    for (SgenHashTableEntry* e = t->table[i]; e; e = e->next) vexaeg_g_free(e->key);
  sgen_hash_table_clean(t);
}

void count_handle(int type, GCObject* obj) {
  GCVTable vt = sgen_object_vtable(obj);
  char* key = vexaeg_g_strdup_printf("%s.%s", sgen_client_vtable_get_namespace(vt), sgen_client_vtable_get_name(vt));
  auto* counts = (long*)sgen_hash_table_lookup(&gchandle_class_hash_table, key);
  if (counts) {
    // The class already has an entry with an equal key of its own, so this copy is dropped. In the
    // other branch the table keeps the string, and clear_class_table frees it.
    vexaeg_g_free(key);
  } else {
    long zero[HANDLE_TYPE_MAX] = {};
    sgen_hash_table_replace(&gchandle_class_hash_table, key, zero, nullptr);
    // Looked up again to get the row inside the table; counting in the local array would be lost.
    counts = (long*)sgen_hash_table_lookup(&gchandle_class_hash_table, key);
  }
  ++counts[type];
}
}  // namespace

extern "C" void sgen_gchandle_stats_enable(void) { do_gchandle_stats = true; }

extern "C" void sgen_gchandle_stats_report(void) {
  if (!do_gchandle_stats) return;
  // Each report counts afresh; without this, the numbers of an earlier report would be added in.
  clear_class_table();
  for (int type = 0; type < HANDLE_TYPE_MAX; ++type)
    for_each_slot(type, [&](void**, uintptr_t word) {
      // Handles without a target have no class to be counted under and are left out.
      if (sgen_gchandle_word_has_object(word)) count_handle(type, sgen_gchandle_reveal(word, type));
    });
  FILE* out = sgen_gc_debug_file ? sgen_gc_debug_file : stderr;
  fprintf(out, "\n%-60s  %10s  %10s  %10s\n", "Class", "Normal", "Weak", "Pinned");
  fflush(out);
  SgenHashTable* t = &gchandle_class_hash_table;
  for (uint32_t i = 0; i < t->size; ++i) {
    for (SgenHashTableEntry* e = t->table[i]; e; e = e->next) {
      auto* counts = (long*)e->data;
      fprintf(out, "%-60s", (const char*)e->key);
      fprintf(out, "  %10ld", counts[HANDLE_NORMAL]);
      // All three weak kinds share one column: 2 plain, 1 tracking and 0 weak-field handles print
      // as 3.
      fprintf(out, "  %10ld", counts[HANDLE_WEAK] + counts[HANDLE_WEAK_TRACK] + counts[HANDLE_WEAK_FIELDS]);
      fprintf(out, "  %10ld", counts[HANDLE_PINNED]);
      fprintf(out, "\n");
      fflush(out);
    }
  }
}

extern "C" void sgen_gc_handles_report_roots(SgenUserReportRootFunc report_func, void* gc_data) {
  for_each_slot(HANDLE_NORMAL, [&](void** slot, uintptr_t word) {
    // Passes the slot's address together with the plain object pointer, since the word in the slot
    // is tagged. Nothing is written back, so the handles stay as they are.
    if (sgen_gchandle_word_has_object(word)) report_func(slot, sgen_gchandle_reveal(word, HANDLE_NORMAL), gc_data);
  });
}
