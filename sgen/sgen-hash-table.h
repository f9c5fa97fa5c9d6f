// The collector's chained hash table: entries {next, key, data} from the
// internal allocator, grown when the entries reach twice the chains (13
// chains at first, then the foundation's spaced primes). Not thread-safe:
// each owner serialises its use. Owners iterate the chains directly.
//
// A table that is filled and emptied in every collection can take its
// entries from slabs instead: laid one after the other in the order they are
// added (walks that follow that order stay in the cache), never freed one by
// one, and kept with the chains when the table is cleared for the next fill.
#pragma once

#include <stddef.h>
#include <stdint.h>

typedef uint32_t (*SgenHashFunc)(const void* key);
typedef bool (*SgenEqualFunc)(const void* a, const void* b);

struct SgenHashTableEntry {
  SgenHashTableEntry* next;
  void* key;
  char data[];  // data_size bytes
};

struct SgenHashTableSlab;

// A zero-filled table with its types and functions set is an empty table.
struct SgenHashTable {
  int table_mem_type;
  int entry_mem_type;
  size_t data_size;
  SgenHashFunc hash_func;
  SgenEqualFunc equal_func;
  SgenHashTableEntry** table;
  uint32_t size;
  uint32_t num_entries;
  bool entries_in_slabs;
  SgenHashTableSlab* slabs;         // all of them, in order
  SgenHashTableSlab* current_slab;  // the one new entries come from
};

#define SGEN_HASH_TABLE_INIT(table_type, entry_type, data_size, hash_func, equal_func) \
  { (table_type), (entry_type), (data_size), (hash_func), (equal_func), nullptr, 0, 0, false, nullptr, nullptr }
// A table whose entries come from slabs (of entry_type's memory).
#define SGEN_HASH_TABLE_INIT_SLABS(table_type, entry_type, data_size, hash_func, equal_func) \
  { (table_type), (entry_type), (data_size), (hash_func), (equal_func), nullptr, 0, 0, true, nullptr, nullptr }

extern "C" {
void sgen_init_hash_table(void);
void* sgen_hash_table_lookup(SgenHashTable* table, const void* key);
bool sgen_hash_table_replace(SgenHashTable* table, void* key, const void* new_value, void* old_value);
// The data of key's entry; a missing entry is added first, zero-filled.
void* sgen_hash_table_lookup_or_add(SgenHashTable* table, void* key);
bool sgen_hash_table_set_key(SgenHashTable* table, const void* old_key, void* new_key);
bool sgen_hash_table_remove(SgenHashTable* table, const void* key, void* data_return);
// Frees the entries (the slabs) and the chains.
void sgen_hash_table_clean(SgenHashTable* table);
// Empties the table but keeps the chains, and the slabs, for an owner that
// fills it again soon with about as many entries.
void sgen_hash_table_clear(SgenHashTable* table);
// Unlinks the entry at *link from its chain and frees it (a slab's entry
// only once the table is cleared).
void sgen_hash_table_remove_at(SgenHashTable* table, SgenHashTableEntry** link);
}

// Calls visit(key, data) for every entry, in bucket order.
template <typename Visit>
inline void sgen_hash_table_foreach(SgenHashTable* table, Visit&& visit) {
  for (uint32_t i = 0; i < table->size; ++i)
    for (SgenHashTableEntry* e = table->table[i]; e; e = e->next) visit(e->key, (void*)e->data);
}

// Calls visit(key, data) for every entry, in bucket order; an entry for which
// it returns true is removed during the walk.
template <typename Visit>
inline void sgen_hash_table_foreach_remove(SgenHashTable* table, Visit&& visit) {
  for (uint32_t i = 0; i < table->size; ++i)
    for (SgenHashTableEntry** link = &table->table[i]; *link;) {
      if (visit((*link)->key, (void*)(*link)->data))
        sgen_hash_table_remove_at(table, link);
      else
        link = &(*link)->next;
    }
}
