// The collector's chained hash table: entries {next, key, data} from the
// internal allocator, grown when the entries reach twice the chains (13
// chains at first, then the foundation's spaced primes). Not thread-safe:
// each owner serialises its use. Owners iterate the chains directly.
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
};

#define SGEN_HASH_TABLE_INIT(table_type, entry_type, data_size, hash_func, equal_func) \
  { (table_type), (entry_type), (data_size), (hash_func), (equal_func), nullptr, 0, 0 }

extern "C" {
void sgen_init_hash_table(void);
void* sgen_hash_table_lookup(SgenHashTable* table, const void* key);
bool sgen_hash_table_replace(SgenHashTable* table, void* key, const void* new_value, void* old_value);
// The data of key's entry; a missing entry is added first, zero-filled.
void* sgen_hash_table_lookup_or_add(SgenHashTable* table, void* key);
bool sgen_hash_table_set_key(SgenHashTable* table, const void* old_key, void* new_key);
bool sgen_hash_table_remove(SgenHashTable* table, const void* key, void* data_return);
void sgen_hash_table_clean(SgenHashTable* table);
// Frees every entry but keeps the chains, for an owner that fills the table
// again soon with about as many entries.
void sgen_hash_table_clear(SgenHashTable* table);
// Unlinks the entry at *link from its chain and frees it.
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
