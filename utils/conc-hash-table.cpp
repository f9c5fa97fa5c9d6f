// Concurrent hash table (see conc-hash-table.h).
//
// Hazard slots of a lookup: 0 the slot array, 1 the key being compared. A
// key is compared only after it has been published and found still in its
// slot of a still-current array, so its removal (which turns the slot into a
// tombstone, then checks the hazard slots) cannot destroy it under a reader.
// Insertion looks for an equal live key along the whole probe sequence (up to
// the first never-used slot), tombstones included, before it reuses the first
// tombstone it passed, so one key is never stored twice. Because slots are
// reused, a reader re-reads the key after the value: if the slot changed hands
// in between, the value may belong to another key and the lookup starts over.
#include "utils/conc-hash-table.h"

#include <new>

#include "eglib/glib.h"
#include "utils/hazard-pointer.h"

#define TOMBSTONE ((void*)(intptr_t)-1)

namespace {
struct KeyValue {
  std::atomic<void*> key;
  std::atomic<void*> value;
};

struct ConcTable {
  int32_t table_size;
  KeyValue* kvs;
};

constexpr int32_t INITIAL_SIZE = 32;
}  // namespace

struct VexaConcurrentHashTable {
  std::atomic<ConcTable*> table;
  GHashFunc hash_func;
  GEqualFunc equal_func;
  int32_t element_count;
  int32_t tombstone_count;
  int32_t overflow_count;
  GDestroyNotify key_destroy_func;
  GDestroyNotify value_destroy_func;
};

namespace {
ConcTable* conc_table_new(int32_t size) {
  auto* table = (ConcTable*)vexaeg_malloc(sizeof(ConcTable));
  table->table_size = size;
  table->kvs = (KeyValue*)vexaeg_malloc_n((size_t)size, sizeof(KeyValue));
  for (int32_t i = 0; i < size; ++i) new (&table->kvs[i]) KeyValue{{nullptr}, {nullptr}};
  return table;
}

void conc_table_free(void* ptr) {
  auto* table = static_cast<ConcTable*>(ptr);
  vexaeg_g_free(table->kvs);
  vexaeg_g_free(table);
}

int32_t mix_hash(uint32_t hash) {
  return (int32_t)((uint32_t)((int32_t)(hash * 215497u) >> 16) ^ (hash * 1823232u));
}

int32_t overflow_for(int32_t size) { return (int32_t)((float)size * 0.75f); }

void insert_one_key(ConcTable* table, GHashFunc hash_func, void* key, void* value) {
  int32_t table_mask = table->table_size - 1;
  int32_t i = mix_hash(hash_func(key)) & table_mask;
  while (table->kvs[i].key.load(std::memory_order_relaxed) != nullptr) i = (i + 1) & table_mask;
  table->kvs[i].value.store(value, std::memory_order_relaxed);
  table->kvs[i].key.store(key, std::memory_order_relaxed);
}

void rehash_table(VexaConcurrentHashTable* ht, int32_t multiplier) {
  ConcTable* old_table = ht->table.load(std::memory_order_relaxed);
  ConcTable* new_table = conc_table_new(old_table->table_size * multiplier);
  for (int32_t i = 0; i < old_table->table_size; ++i) {
    void* key = old_table->kvs[i].key.load(std::memory_order_relaxed);
    if (key != nullptr && key != TOMBSTONE)
      insert_one_key(new_table, ht->hash_func, key, old_table->kvs[i].value.load(std::memory_order_relaxed));
  }
  // The new array is complete before readers can reach it.
  ht->table.store(new_table, std::memory_order_seq_cst);
  ht->overflow_count = overflow_for(new_table->table_size);
  ht->element_count -= ht->tombstone_count;
  ht->tombstone_count = 0;
  vexa_thread_hazardous_try_free(old_table, conc_table_free);
}

void check_table_size(VexaConcurrentHashTable* ht) {
  if (ht->element_count >= ht->overflow_count) {
    // A table that is mostly tombstones is rebuilt at the same size.
    rehash_table(ht, ht->element_count / 2 < ht->tombstone_count ? 1 : 2);
  }
}

bool keys_equal(VexaConcurrentHashTable* ht, void* stored, void* key) {
  return ht->equal_func ? ht->equal_func(stored, key) : stored == key;
}

// Hands a removed key or value to its destroy function once no reader holds it.
void release(void* p, GDestroyNotify destroy) {
  if (destroy != nullptr) vexa_thread_hazardous_try_free(p, destroy);
}
}  // namespace

extern "C" VexaConcurrentHashTable* vexa_conc_hashtable_new(GHashFunc hash_func, GEqualFunc key_equal_func) {
  auto* ht = (VexaConcurrentHashTable*)vexaeg_malloc0(sizeof(VexaConcurrentHashTable));
  ht->hash_func = hash_func ? hash_func : vexaeg_g_direct_hash;
  ht->equal_func = key_equal_func;
  ht->table.store(conc_table_new(INITIAL_SIZE));
  ht->overflow_count = overflow_for(INITIAL_SIZE);
  return ht;
}

extern "C" VexaConcurrentHashTable* vexa_conc_hashtable_new_full(GHashFunc hash_func, GEqualFunc key_equal_func,
                                                                 GDestroyNotify key_destroy_func,
                                                                 GDestroyNotify value_destroy_func) {
  VexaConcurrentHashTable* ht = vexa_conc_hashtable_new(hash_func, key_equal_func);
  ht->key_destroy_func = key_destroy_func;
  ht->value_destroy_func = value_destroy_func;
  return ht;
}

extern "C" void vexa_conc_hashtable_destroy(VexaConcurrentHashTable* ht) {
  ConcTable* table = ht->table.load();
  if (ht->key_destroy_func || ht->value_destroy_func) {
    for (int32_t i = 0; i < table->table_size; ++i) {
      void* key = table->kvs[i].key.load();
      if (key == nullptr || key == TOMBSTONE) continue;
      if (ht->key_destroy_func) ht->key_destroy_func(key);
      if (ht->value_destroy_func) ht->value_destroy_func(table->kvs[i].value.load());
    }
  }
  conc_table_free(table);
  vexaeg_g_free(ht);
}

extern "C" void* vexa_conc_hashtable_lookup(VexaConcurrentHashTable* ht, void* key) {
  VexaHazardPointers* hp = vexa_hazard_pointer_get();
  int32_t hash = mix_hash(ht->hash_func(key));
retry:
  ConcTable* table = vexa_get_hazardous_pointer(&ht->table, hp, 0);
  int32_t table_mask = table->table_size - 1;
  KeyValue* kvs = table->kvs;
  int32_t i = hash & table_mask;
  void* result = nullptr;
  if (ht->equal_func) {
    for (;;) {
      // Publish the key before comparing, so that a concurrent removal cannot destroy it under us.
      void* kvs_key = vexa_get_hazardous_pointer(reinterpret_cast<void**>(&kvs[i].key), hp, 1);
      if (kvs_key == nullptr) break;
      if (kvs_key == TOMBSTONE) {
        i = (i + 1) & table_mask;
        continue;
      }
      // A replaced array still holds keys the writer may have removed (and
      // destroyed) from the new one since: the key is only safe to use if the
      // array was still current after the key was published.
      if (ht->table.load() != table) {
        vexa_hazard_pointer_clear(hp, 1);
        vexa_hazard_pointer_clear(hp, 0);
        goto retry;
      }
      if (ht->equal_func(kvs_key, key)) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        void* value = kvs[i].value.load();
        // Null: being removed. A changed key: the slot was removed and reused
        // for another key meanwhile, so the value may be that key's.
        bool stale = value == nullptr || kvs[i].key.load() != kvs_key;
        vexa_hazard_pointer_clear(hp, 1);
        vexa_hazard_pointer_clear(hp, 0);
        if (stale) goto retry;
        return value;
      }
      i = (i + 1) & table_mask;
    }
    vexa_hazard_pointer_clear(hp, 1);
  } else {
    for (;;) {
      void* kvs_key = kvs[i].key.load();
      if (kvs_key == nullptr) break;
      if (kvs_key == key) {
        std::atomic_thread_fence(std::memory_order_seq_cst);
        result = kvs[i].value.load();
        if (result != nullptr && kvs[i].key.load() != kvs_key) {  // slot reused for another key meanwhile
          vexa_hazard_pointer_clear(hp, 0);
          goto retry;
        }
        vexa_hazard_pointer_clear(hp, 0);
        return result;
      }
      i = (i + 1) & table_mask;
    }
  }
  // A miss counts only if the array was not replaced meanwhile.
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (table != ht->table.load()) {
    vexa_hazard_pointer_clear(hp, 0);
    goto retry;
  }
  vexa_hazard_pointer_clear(hp, 0);
  return nullptr;
}

extern "C" void* vexa_conc_hashtable_insert(VexaConcurrentHashTable* ht, void* key, void* value) {
  vexa_assert(key != NULL && key != TOMBSTONE);
  vexa_assert(value != NULL);
  check_table_size(ht);
  ConcTable* table = ht->table.load(std::memory_order_relaxed);
  KeyValue* kvs = table->kvs;
  int32_t table_mask = table->table_size - 1;
  int32_t i = mix_hash(ht->hash_func(key)) & table_mask;
  int32_t first_tombstone = -1;
  for (;;) {
    void* cur_key = kvs[i].key.load(std::memory_order_relaxed);
    if (cur_key == nullptr) break;
    if (cur_key == TOMBSTONE) {
      if (first_tombstone < 0) first_tombstone = i;
    } else if (keys_equal(ht, cur_key, key)) {
      return kvs[i].value.load(std::memory_order_relaxed);
    }
    i = (i + 1) & table_mask;
  }
  int32_t slot = first_tombstone >= 0 ? first_tombstone : i;
  kvs[slot].value.store(value);
  std::atomic_thread_fence(std::memory_order_seq_cst);
  if (first_tombstone >= 0)
    --ht->tombstone_count;
  else
    ++ht->element_count;
  kvs[slot].key.store(key);
  return nullptr;
}

extern "C" void* vexa_conc_hashtable_remove(VexaConcurrentHashTable* ht, void* key) {
  vexa_assert(key != NULL && key != TOMBSTONE);
  ConcTable* table = ht->table.load(std::memory_order_relaxed);
  KeyValue* kvs = table->kvs;
  int32_t table_mask = table->table_size - 1;
  int32_t i = mix_hash(ht->hash_func(key)) & table_mask;
  for (;;) {
    void* cur_key = kvs[i].key.load(std::memory_order_relaxed);
    if (cur_key == nullptr) return nullptr;
    if (cur_key != TOMBSTONE && keys_equal(ht, cur_key, key)) {
      void* value = kvs[i].value.load(std::memory_order_relaxed);
      kvs[i].value.store(nullptr);
      std::atomic_thread_fence(std::memory_order_seq_cst);
      kvs[i].key.store(TOMBSTONE);
      ++ht->tombstone_count;
      release(cur_key, ht->key_destroy_func);
      release(value, ht->value_destroy_func);
      check_table_size(ht);
      return value;
    }
    i = (i + 1) & table_mask;
  }
}

extern "C" int32_t vexa_conc_hashtable_table_size(VexaConcurrentHashTable* ht) { return ht->table.load()->table_size; }
