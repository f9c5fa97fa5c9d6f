// Chained hash table over the internal allocator. Replace and remove first
// grow the table when it holds at least twice as many entries as chains: 13
// chains the first time (when the entry type is also registered as a fixed
// internal type of data size + 16 bytes), then the first spaced prime not
// below the entry count. Entries are inserted at the head of their chain.
// Slab entries are carved in turn from 64 KB slabs of the entry type's
// internal memory; clearing the table rewinds to the first slab.
#include <string.h>

#include "eglib/hash-table.h"
#include "sgen/sgen-conf.h"
#include "sgen/sgen-hash-table.h"
#include "sgen/sgen-internal.h"

namespace {

struct SlabHeader {
  SgenHashTableSlab* next;
  size_t used;
};
constexpr size_t kSlabBytes = 64 * 1024;

SlabHeader* header(SgenHashTableSlab* slab) { return reinterpret_cast<SlabHeader*>(slab); }

// A zero-filled entry from the current slab, moving on to the next slab (a
// new one after the last) when it is full.
SgenHashTableEntry* slab_entry(SgenHashTable* t) {
  size_t bytes = SGEN_ALIGN_UP(sizeof(SgenHashTableEntry) + t->data_size);
  SgenHashTableSlab* slab = t->current_slab;
  if (!slab || header(slab)->used + bytes > kSlabBytes) {
    SgenHashTableSlab* next = slab ? header(slab)->next : t->slabs;
    if (!next) {
      next = (SgenHashTableSlab*)sgen_alloc_internal_dynamic(kSlabBytes, t->entry_mem_type, true);
      if (slab)
        header(slab)->next = next;
      else
        t->slabs = next;
    }
    header(next)->used = sizeof(SlabHeader);
    t->current_slab = slab = next;
  }
  auto* e = (SgenHashTableEntry*)((char*)slab + header(slab)->used);
  header(slab)->used += bytes;
  memset(e, 0, bytes);
  return e;
}

void free_slabs(SgenHashTable* t) {
  while (SgenHashTableSlab* slab = t->slabs) {
    t->slabs = header(slab)->next;
    sgen_free_internal_dynamic(slab, kSlabBytes, t->entry_mem_type);
  }
  t->current_slab = nullptr;
}

bool keys_equal(const SgenHashTable* t, const void* a, const void* b) {
  return t->equal_func ? t->equal_func(a, b) : a == b;
}

void rehash_if_necessary(SgenHashTable* t) {
  if (t->num_entries < 2 * t->size) return;
  uint32_t new_size;
  if (!t->table) {
    new_size = 13;
    if (!t->entries_in_slabs)
      sgen_register_fixed_internal_mem_type(t->entry_mem_type, sizeof(SgenHashTableEntry) + t->data_size);
  } else {
    new_size = vexaeg_g_spaced_primes_closest(t->num_entries);
  }
  auto** chains = (SgenHashTableEntry**)sgen_alloc_internal_dynamic(new_size * sizeof(void*), t->table_mem_type, true);
  for (uint32_t i = 0; i < t->size; ++i) {
    SgenHashTableEntry* e = t->table[i];
    while (e) {
      SgenHashTableEntry* next = e->next;
      uint32_t h = t->hash_func(e->key) % new_size;
      e->next = chains[h];
      chains[h] = e;
      e = next;
    }
  }
  sgen_free_internal_dynamic(t->table, t->size * sizeof(void*), t->table_mem_type);
  t->table = chains;
  t->size = new_size;
  if (t->size == 0) SGEN_FATAL("rehash guarantees size > 0");
}

// The link that points at the entry for key (or at the chain's end).
SgenHashTableEntry** find_link(SgenHashTable* t, const void* key) {
  SgenHashTableEntry** link = &t->table[t->hash_func(key) % t->size];
  while (*link && !keys_equal(t, (*link)->key, key)) link = &(*link)->next;
  return link;
}

// A new zero-filled entry for key at the head of its chain.
SgenHashTableEntry* add_entry(SgenHashTable* t, void* key) {
  auto* e = t->entries_in_slabs ? slab_entry(t) : (SgenHashTableEntry*)sgen_alloc_internal(t->entry_mem_type);
  e->key = key;
  SgenHashTableEntry** head = &t->table[t->hash_func(key) % t->size];
  e->next = *head;
  *head = e;
  ++t->num_entries;
  return e;
}

}  // namespace

extern "C" void sgen_init_hash_table(void) {}

extern "C" void* sgen_hash_table_lookup(SgenHashTable* t, const void* key) {
  if (!t->size) return nullptr;
  SgenHashTableEntry* e = *find_link(t, key);
  return e ? e->data : nullptr;
}

extern "C" bool sgen_hash_table_replace(SgenHashTable* t, void* key, const void* new_value, void* old_value) {
  rehash_if_necessary(t);
  SgenHashTableEntry** link = find_link(t, key);
  if (SgenHashTableEntry* e = *link) {
    if (old_value && t->data_size) memcpy(old_value, e->data, t->data_size);
    if (t->data_size) memcpy(e->data, new_value, t->data_size);
    return false;
  }
  SgenHashTableEntry* e = add_entry(t, key);
  if (t->data_size) memcpy(e->data, new_value, t->data_size);
  return true;
}

extern "C" void* sgen_hash_table_lookup_or_add(SgenHashTable* t, void* key) {
  if (t->size)
    if (SgenHashTableEntry* e = *find_link(t, key)) return e->data;
  rehash_if_necessary(t);
  return add_entry(t, key)->data;
}

extern "C" bool sgen_hash_table_set_key(SgenHashTable* t, const void* old_key, void* new_key) {
  if (!t->size) return false;
  SgenHashTableEntry* e = *find_link(t, old_key);
  if (!e) return false;
  e->key = new_key;
  return true;
}

extern "C" bool sgen_hash_table_remove(SgenHashTable* t, const void* key, void* data_return) {
  rehash_if_necessary(t);
  SgenHashTableEntry** link = find_link(t, key);
  if (!*link) return false;
  if (data_return) memcpy(data_return, (*link)->data, t->data_size);
  sgen_hash_table_remove_at(t, link);
  return true;
}

extern "C" void sgen_hash_table_remove_at(SgenHashTable* t, SgenHashTableEntry** link) {
  SgenHashTableEntry* e = *link;
  *link = e->next;
  --t->num_entries;
  if (!t->entries_in_slabs) sgen_free_internal(e, t->entry_mem_type);
}

extern "C" void sgen_hash_table_clear(SgenHashTable* t) {
  if (t->entries_in_slabs) {
    if (t->size) memset(t->table, 0, t->size * sizeof(void*));
    t->current_slab = nullptr;
  } else {
    for (uint32_t i = 0; i < t->size; ++i) {
      SgenHashTableEntry* e = t->table[i];
      t->table[i] = nullptr;
      while (e) {
        SgenHashTableEntry* next = e->next;
        sgen_free_internal(e, t->entry_mem_type);
        e = next;
      }
    }
  }
  t->num_entries = 0;
}

extern "C" void sgen_hash_table_clean(SgenHashTable* t) {
  free_slabs(t);
  if (!t->size) {
    SGEN_ASSERT_TEXT(!t->table, "clean should reset hash_table->table");
    SGEN_ASSERT_TEXT(!t->num_entries, "clean should reset hash_table->num_entries");
    return;
  }
  sgen_hash_table_clear(t);
  sgen_free_internal_dynamic(t->table, t->size * sizeof(void*), t->table_mem_type);
  t->table = nullptr;
  t->size = 0;
  t->num_entries = 0;
}
