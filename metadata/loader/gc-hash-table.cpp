// GC-aware hash tables (see gc-hash-table.h for the two designs).
//
// Arrays whose entries are managed references are registered with the
// collector as write-barrier roots described by the vector descriptor (every
// word a reference) and written only through the generic store barrier, so a
// collection may run between any two steps of a writer.
#include "metadata/loader/gc-hash-table.h"

#include <string.h>

#include <atomic>

#include "utils/collector-services.h"
#include "utils/hazard-pointer.h"
#include "utils/suspend-policy.h"

namespace {

// The GC type works as two flags, 1 for managed keys and 2 for managed values, with 3 meaning
// both. Type 0 is false for both tests, so its arrays are never registered and its stores are
// plain.
bool keys_managed(int type) { return type == VEXA_HASH_KEY_GC || type == VEXA_HASH_KEY_VALUE_GC; }
bool values_managed(int type) { return type == VEXA_HASH_VALUE_GC || type == VEXA_HASH_KEY_VALUE_GC; }

// The array comes back zeroed, so each slot reads as empty, and a managed array is registered
// before a caller can store into it. Release it with free_slot_array and the same managed flag.
void** new_slot_array(int32_t size, bool managed, int source, void* key, const char* msg) {
  void** a = vexaeg_new0(void*, size);
  if (managed)
    vexa_gc_register_root_wbarrier(reinterpret_cast<char*>(a), sizeof(void*) * (size_t)size,
                                   vexa_gc_make_vector_descr(), source, key, msg);
  return a;
}

void free_slot_array(void** a, bool managed) {
  // Deregistration must precede the free; in the other order a collection could scan memory that
  // has already gone back to the heap.
  if (managed)
    vexa_gc_deregister_root(reinterpret_cast<char*>(a));
  vexaeg_g_free(a);
}

// The flag must match the array being written, not the table as a whole: a table of type 1 has
// barriered keys but plain values.
inline void store(void** slot, void* value, bool managed) {
  if (managed)
    vexa_gc_wbarrier_generic_store_internal(slot, static_cast<VexaObject*>(value));
  else
    *slot = value;
}

// ----------------------------------------------------------------------------
// VexaGHashTable

inline uint32_t hash_of(VexaGHashTable* h, const void* key) { return h->hash_func(key); }

// Returns the slot holding the key, or else the empty slot where it would go; callers tell the two
// apart by testing keys[slot]. Null marks an empty slot, so it cannot serve as a key. The loop has
// no probe limit and ends only because inserts rehash at about 70 percent full, which leaves empty
// slots.
int32_t find_slot(VexaGHashTable* h, const void* key) {
  uint32_t start = hash_of(h, key) % (uint32_t)h->table_size;
  int32_t i = (int32_t)start;
  for (;;) {
    void* k = h->keys[i];
    if (!k)
      return i;
    if (h->key_equal_func ? h->key_equal_func(k, key) : k == key)
      return i;
    if (++i == h->table_size)
      i = 0;
  }
}

// Carries the new arrays into do_rehash and the old ones back out, through the same two fields.
struct RehashData {
  VexaGHashTable* hash;
  int32_t new_size;
  void** keys;
  void** values;
};

void* do_rehash(void* p) {
  auto* d = static_cast<RehashData*>(p);
  VexaGHashTable* h = d->hash;
  void** old_keys = h->keys;
  void** old_values = h->values;
  int32_t old_size = h->table_size;
  // The table must point at the new arrays before the loop, because find_slot reads the arrays and
  // size from it. The old arrays stay registered until rehash frees them, so references not yet
  // moved remain visible to the collector.
  h->keys = d->keys;
  h->values = d->values;
  h->table_size = d->new_size;
  bool km = keys_managed(h->gc_type), vm = values_managed(h->gc_type);
  for (int32_t i = 0; i < old_size; i++) {
    if (!old_keys[i])
      continue;
    int32_t s = find_slot(h, old_keys[i]);
    store(&h->keys[s], old_keys[i], km);
    store(&h->values[s], old_values[i], vm);
  }
  d->keys = old_keys;
  d->values = old_values;
  return nullptr;
}

void rehash(VexaGHashTable* h) {
  RehashData d;
  d.hash = h;
  // The size follows the live count, so one formula both grows and shrinks. With 8 entries it asks
  // for a prime near 34 (8 / 0.7 * 3, truncated).
  d.new_size = (int32_t)vexaeg_g_spaced_primes_closest((uint32_t)((float)h->in_use / 0.7f * 3.0f));
  d.keys = new_slot_array(d.new_size, keys_managed(h->gc_type), h->source, h->key, h->msg);
  d.values = new_slot_array(d.new_size, values_managed(h->gc_type), h->source, h->key, h->msg);
  if (vexa_threads_is_cooperative_suspension_enabled() || vexa_threads_is_hybrid_suspension_enabled())
    do_rehash(&d);
  else
    vexa_gc_invoke_with_gc_lock(do_rehash, &d);
  // d now holds the old arrays.
  free_slot_array(d.keys, keys_managed(h->gc_type));
  free_slot_array(d.values, values_managed(h->gc_type));
}

// Empties slot i, then closes the gap by pulling later entries of the same run back into it.
// Without this, a later find_slot would stop at the hole and miss keys that had probed past it.
void remove_at(VexaGHashTable* h, int32_t i) {
  bool km = keys_managed(h->gc_type), vm = values_managed(h->gc_type);
  store(&h->keys[i], nullptr, km);
  store(&h->values[i], nullptr, vm);
  h->in_use--;
  int32_t j = i;
  for (;;) {
    if (++j == h->table_size)
      j = 0;
    if (!h->keys[j])
      break;
    int32_t k = (int32_t)(hash_of(h, h->keys[j]) % (uint32_t)h->table_size);
    // An entry at j may fill hole i only if its home k is not in the circular range after i up to
    // j. With i = 3 and j = 5, home 3 moves but home 4 stays, since slot 3 lies before its probe
    // path. The second form handles j having wrapped below i: with i = 9 and j = 1, home 9 moves
    // and home 10 stays.
    bool move = (i < j) ? (k > j || k <= i) : (k > j && k <= i);
    if (move) {
      store(&h->keys[i], h->keys[j], km);
      store(&h->values[i], h->values[j], vm);
      store(&h->keys[j], nullptr, km);
      store(&h->values[j], nullptr, vm);
      i = j;
    }
  }
}

}  // namespace

extern "C" {

VexaGHashTable* vexa_g_hash_table_new_type_internal(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                                    int source, void* key, const char* msg) {
  if (type < 0 || type > VEXA_HASH_KEY_VALUE_GC)
    vexaeg_g_error("wrong type for gc hashtable");
  auto* h = vexaeg_new0(VexaGHashTable, 1);
  // A null hash function falls back to hashing the pointer itself; a null equality function is
  // kept as null and makes find_slot compare pointers.
  h->hash_func = hash_func ? hash_func : vexaeg_g_direct_hash;
  h->key_equal_func = key_equal_func;
  h->table_size = 11;
  h->gc_type = type;
  h->source = source;
  h->key = key;
  h->msg = msg;
  h->keys = new_slot_array(h->table_size, keys_managed(type), source, key, msg);
  h->values = new_slot_array(h->table_size, values_managed(type), source, key, msg);
  return h;
}

VexaGHashTable* vexa_g_hash_table_new_type(GHashFunc hash_func, GEqualFunc key_equal_func, int type, int source,
                                           void* key, const char* msg) {
  return vexa_g_hash_table_new_type_internal(hash_func, key_equal_func, type, source, key, msg);
}

// A stored null value and a missing key both give null here; use the extended lookup to tell them
// apart.
void* vexa_g_hash_table_lookup(VexaGHashTable* hash, const void* key) {
  void* value = nullptr;
  vexa_g_hash_table_lookup_extended(hash, key, nullptr, &value);
  return value;
}

// On a miss the two outputs are left untouched, so callers must initialise them, as the plain
// lookup does.
bool vexa_g_hash_table_lookup_extended(VexaGHashTable* hash, const void* key, void** orig_key, void** value) {
  vexaeg_g_return_val_if_fail(hash != NULL, false);
  int32_t s = find_slot(hash, key);
  if (!hash->keys[s])
    return false;
  if (orig_key)
    *orig_key = hash->keys[s];
  if (value)
    *value = hash->values[s];
  return true;
}

void vexa_g_hash_table_insert_replace(VexaGHashTable* hash, void* key, void* value, bool replace) {
  vexaeg_g_return_if_fail(hash != NULL);
  // The check has to run before find_slot, because a rehash changes the slot numbers. A table of
  // 11 slots passes the limit of 7.7 at 8 entries, so the ninth insert finds it too full.
  // Overwriting an existing key can trigger it too.
  if ((float)hash->in_use > 0.7f * (float)hash->table_size)
    rehash(hash);
  int32_t s = find_slot(hash, key);
  bool km = keys_managed(hash->gc_type), vm = values_managed(hash->gc_type);
  if (hash->keys[s]) {
    // Without replace, the key object first inserted stays in the table and only the value
    // changes, which matters when equal keys are different objects.
    if (replace)
      store(&hash->keys[s], key, km);
    store(&hash->values[s], value, vm);
  } else {
    store(&hash->keys[s], key, km);
    store(&hash->values[s], value, vm);
    hash->in_use++;
  }
}

void vexa_g_hash_table_insert_internal(VexaGHashTable* hash, void* key, void* value) {
  vexa_g_hash_table_insert_replace(hash, key, value, false);
}

void vexa_g_hash_table_insert(VexaGHashTable* hash, void* key, void* value) {
  vexa_g_hash_table_insert_replace(hash, key, value, false);
}

bool vexa_g_hash_table_remove(VexaGHashTable* hash, const void* key) {
  vexaeg_g_return_val_if_fail(hash != NULL, false);
  int32_t s = find_slot(hash, key);
  if (!hash->keys[s])
    return false;
  remove_at(hash, s);
  return true;
}

// The callback must not insert or remove: a rehash would swap the arrays during the walk, and a
// removal shifts entries between slots.
void vexa_g_hash_table_foreach(VexaGHashTable* hash, GHFunc func, void* user_data) {
  vexaeg_g_return_if_fail(hash != NULL);
  vexaeg_g_return_if_fail(func != NULL);
  for (int32_t i = 0; i < hash->table_size; i++)
    if (hash->keys[i])
      func(hash->keys[i], hash->values[i], user_data);
}

uint32_t vexa_g_hash_table_foreach_remove(VexaGHashTable* hash, GHRFunc func, void* user_data) {
  vexaeg_g_return_val_if_fail(hash != NULL, 0);
  vexaeg_g_return_val_if_fail(func != NULL, 0);
  uint32_t count = 0;
  for (int32_t i = 0; i < hash->table_size; i++) {
    // The slot is tested again after a removal, because remove_at may have pulled another entry
    // into it that the callback has yet to judge.
    while (hash->keys[i] && func(hash->keys[i], hash->values[i], user_data)) {
      remove_at(hash, i);
      count++;
    }
  }
  // Shrinking waits until the walk is over, since it renumbers the slots. For example, 101 slots
  // holding 5 entries qualify (5.05 > 5).
  if (0.05f * (float)hash->table_size > (float)hash->in_use)
    rehash(hash);
  return count;
}

// Frees the arrays and the table only; plain keys and values remain the caller's to release.
void vexa_g_hash_table_destroy(VexaGHashTable* hash) {
  vexaeg_g_return_if_fail(hash != NULL);
  free_slot_array(hash->keys, keys_managed(hash->gc_type));
  free_slot_array(hash->values, values_managed(hash->gc_type));
  vexaeg_g_free(hash);
}

}  // extern "C"

// ----------------------------------------------------------------------------
// VexaConcGHashTable

namespace {

// The tombstone of tables whose keys are not managed. Tables with managed keys
// would use the domain's ephemeron tombstone object, which exists only once
// the core library's classes do; until then they use the same marker.
void* const kTombstone = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

inline std::atomic<void*>* slot_ref(void** a, int32_t i) { return reinterpret_cast<std::atomic<void*>*>(&a[i]); }
inline std::atomic<VexaConcGHashSlots*>* table_ref(VexaConcGHashTable* h) {
  return reinterpret_cast<std::atomic<VexaConcGHashSlots*>*>(&h->table);
}

// The products are unsigned so that overflow wraps. The result may be negative, but callers mask
// it with size - 1, which gives a valid index. A hash of 1 gives 3 ^ 1823232, so its home slot in
// a 32-slot table is 3.
inline int32_t mix_hash(uint32_t hash) {
  int32_t h = (int32_t)hash;
  uint32_t a = (uint32_t)h * 215497u;
  uint32_t b = (uint32_t)h * 1823232u;
  return (int32_t)(((int32_t)a >> 16) ^ (int32_t)b);
}

// The size must be a power of two, since probes use size - 1 as a mask; it starts at 32 and is
// only kept or doubled.
VexaConcGHashSlots* conc_table_new(VexaConcGHashTable* h, int32_t size) {
  auto* t = vexaeg_new0(VexaConcGHashSlots, 1);
  t->size = size;
  // The slot table keeps its own copy of the type so that conc_table_free can run later without
  // the owning table.
  t->gc_type = h->gc_type;
  t->keys = new_slot_array(size, keys_managed(h->gc_type), h->source, h->key, h->msg);
  t->values = new_slot_array(size, values_managed(h->gc_type), h->source, h->key, h->msg);
  return t;
}

void conc_table_free(void* p) {
  auto* t = static_cast<VexaConcGHashSlots*>(p);
  free_slot_array(t->keys, keys_managed(t->gc_type));
  free_slot_array(t->values, values_managed(t->gc_type));
  vexaeg_g_free(t);
}

inline void conc_store(void** a, int32_t i, void* v, bool managed) {
  if (managed)
    vexa_gc_wbarrier_generic_store_internal(&a[i], static_cast<VexaObject*>(v));
  else
    slot_ref(a, i)->store(v, std::memory_order_relaxed);
}

// Copies the live entries into a fresh table and publishes it with one pointer store. The old
// table is not modified, so readers still inside it keep a consistent view.
void conc_rebuild(VexaConcGHashTable* h, int32_t factor) {
  VexaConcGHashSlots* old = table_ref(h)->load(std::memory_order_relaxed);
  VexaConcGHashSlots* t = conc_table_new(h, old->size * factor);
  bool km = keys_managed(h->gc_type), vm = values_managed(h->gc_type);
  for (int32_t i = 0; i < old->size; i++) {
    void* k = slot_ref(old->keys, i)->load(std::memory_order_relaxed);
    if (!k || k == kTombstone)
      continue;
    int32_t mask = t->size - 1;
    int32_t s = mix_hash(h->hash_func(k)) & mask;
    while (t->keys[s])
      s = (s + 1) & mask;
    conc_store(t->values, s, slot_ref(old->values, i)->load(std::memory_order_relaxed), vm);
    conc_store(t->keys, s, k, km);
  }
  std::atomic_thread_fence(std::memory_order_seq_cst);
  table_ref(h)->store(t, std::memory_order_release);
  // The limit is three quarters of the slots, 24 of 32 or 48 of 64, so a probe can always reach an
  // empty slot.
  h->overflow_count = (int32_t)((float)t->size * 0.75f);
  // element_count includes tombstones, because they lengthen probes as live keys do. None were
  // copied, so they leave the count here.
  h->element_count -= h->tombstone_count;
  h->tombstone_count = 0;
  // Retired only after the new table is published; a reader may still hold the old one through its
  // hazard pointer.
  vexa_thread_hazardous_queue_free(old, conc_table_free);
}

void conc_check_rebuild(VexaConcGHashTable* h) {
  // When over half the used slots are tombstones, cleaning is enough and the size stays. With 24
  // used, 13 tombstones rebuild at 32 slots, while 12 double to 64.
  if (h->element_count >= h->overflow_count)
    conc_rebuild(h, h->element_count / 2 < h->tombstone_count ? 1 : 2);
}

}  // namespace

extern "C" {

VexaConcGHashTable* vexa_conc_g_hash_table_new_type(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                                    int source, void* key, const char* msg) {
  if (type < 0 || type > VEXA_HASH_KEY_VALUE_GC)
    vexaeg_g_error("wrong type for gc hashtable");
  auto* h = vexaeg_new0(VexaConcGHashTable, 1);
  h->hash_func = hash_func ? hash_func : vexaeg_g_direct_hash;
  h->equal_func = key_equal_func;
  h->gc_type = type;
  h->source = source;
  h->key = key;
  h->msg = msg;
  h->overflow_count = 24;
  table_ref(h)->store(conc_table_new(h, 32), std::memory_order_release);
  return h;
}

// Takes no lock. Unlike the other table's extended lookup, a miss sets both outputs to null.
bool vexa_conc_g_hash_table_lookup_extended(VexaConcGHashTable* hash, const void* key, void** orig_key,
                                            void** value) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  // The home hash does not depend on the table size, so it survives a retry; the mask is taken
  // again from the table just loaded.
  int32_t home = mix_hash(hash->hash_func(key));
retry:
  auto* t = static_cast<VexaConcGHashSlots*>(
      vexa_get_hazardous_pointer(reinterpret_cast<void**>(&hash->table), hp, 0));
  int32_t mask = t->size - 1;
  int32_t i = home & mask;
  for (;;) {
    void* k = slot_ref(t->keys, i)->load(std::memory_order_acquire);
    if (!k)
      break;
    bool match = hash->equal_func ? (k != kTombstone && hash->equal_func(k, key)) : k == key;
    if (match) {
      std::atomic_thread_fence(std::memory_order_seq_cst);
      void* v = slot_ref(t->values, i)->load(std::memory_order_acquire);
      if (!v)
        goto retry;  // a writer is between its two stores
      vexa_hazard_pointer_clear(hp, 0);
      if (orig_key)
        *orig_key = k;
      if (value)
        *value = v;
      return true;
    }
    i = (i + 1) & mask;
  }
  // A miss counts only if the table is still current, because a key inserted after a swap exists
  // only in the new one.
  if (table_ref(hash)->load(std::memory_order_acquire) != t)
    goto retry;
  vexa_hazard_pointer_clear(hp, 0);
  if (orig_key)
    *orig_key = nullptr;
  if (value)
    *value = nullptr;
  return false;
}

void* vexa_conc_g_hash_table_lookup(VexaConcGHashTable* hash, const void* key) {
  void* value = nullptr;
  vexa_conc_g_hash_table_lookup_extended(hash, key, nullptr, &value);
  return value;
}

void* vexa_conc_g_hash_table_insert(VexaConcGHashTable* hash, void* key, void* value) {
  vexa_assert(key != NULL);
  // A null value must never be stored: readers take it as a half-finished write and would retry
  // for as long as it stayed.
  vexa_assert(value != NULL);
  conc_check_rebuild(hash);
  VexaConcGHashSlots* t = table_ref(hash)->load(std::memory_order_relaxed);
  bool km = keys_managed(hash->gc_type), vm = values_managed(hash->gc_type);
  int32_t mask = t->size - 1;
  int32_t i = mix_hash(hash->hash_func(key)) & mask;
  for (;;) {
    void* k = t->keys[i];
    if (!k || k == kTombstone) {
      // The value goes in before the key, with the fence between them, so that a reader who sees
      // the new key can also see its value.
      conc_store(t->values, i, value, vm);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      conc_store(t->keys, i, key, km);
      // Taking an empty slot raises the used count. Reusing a tombstone does not, since that slot
      // was already counted, so only the tombstone count drops.
      if (!k)
        hash->element_count++;
      else
        hash->tombstone_count--;
      return nullptr;
    }
    if (hash->equal_func ? hash->equal_func(k, key) : k == key)
      return t->values[i];
    i = (i + 1) & mask;
  }
}

void* vexa_conc_g_hash_table_remove(VexaConcGHashTable* hash, const void* key) {
  vexa_assert(key != NULL);
  VexaConcGHashSlots* t = table_ref(hash)->load(std::memory_order_relaxed);
  bool km = keys_managed(hash->gc_type), vm = values_managed(hash->gc_type);
  int32_t mask = t->size - 1;
  int32_t i = mix_hash(hash->hash_func(key)) & mask;
  for (;;) {
    void* k = t->keys[i];
    if (!k)
      return nullptr;
    bool match = hash->equal_func ? (k != kTombstone && hash->equal_func(k, key)) : k == key;
    if (match) {
      void* v = t->values[i];
      conc_store(t->values, i, nullptr, vm);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      conc_store(t->keys, i, kTombstone, km);
      // element_count stays as it is, because the slot is still in use for probing.
      hash->tombstone_count++;
      conc_check_rebuild(hash);
      return v;
    }
    i = (i + 1) & mask;
  }
}

// Frees the slot table at once instead of queueing it, so no reader or writer may still be using
// the table.
void vexa_conc_g_hash_table_destroy(VexaConcGHashTable* hash) {
  conc_table_free(table_ref(hash)->load(std::memory_order_relaxed));
  vexaeg_g_free(hash);
}

}  // extern "C"
