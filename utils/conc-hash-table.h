// Concurrent hash table: lock-free lookups, one writer at a time.
//
// Open addressing with linear probing over a power-of-two slot array. Lookups
// take no lock and may run while a writer inserts or removes; writers are
// serialised by a lock the caller holds (the table has none). A writer stores
// a value before its key and clears a value before turning its key into a
// tombstone, with full fences between, so a reader that sees a key either sees
// its value or knows to retry. The slot array is rebuilt (doubled, or at the
// same size when most occupied slots are tombstones) when it is three quarters
// full; the old array is freed once no reader's hazard pointer names it.
//
// Removed keys and values are handed to their destroy functions through
// hazardous free: a reader comparing a key publishes it in a hazard slot
// first, so a key is never destroyed under a running comparison. A value
// returned by a lookup is the caller's to keep alive: remove only values that
// no lookup result is still in use for.
#pragma once

#include <stdint.h>

#include "eglib/hash-table.h"

struct VexaConcurrentHashTable;

extern "C" {
VexaConcurrentHashTable* vexa_conc_hashtable_new(GHashFunc hash_func, GEqualFunc key_equal_func);
VexaConcurrentHashTable* vexa_conc_hashtable_new_full(GHashFunc hash_func, GEqualFunc key_equal_func,
                                                      GDestroyNotify key_destroy_func,
                                                      GDestroyNotify value_destroy_func);
void vexa_conc_hashtable_destroy(VexaConcurrentHashTable* hash_table);
void* vexa_conc_hashtable_lookup(VexaConcurrentHashTable* hash_table, void* key);
// Returns null when inserted, else the value already stored under an equal key.
void* vexa_conc_hashtable_insert(VexaConcurrentHashTable* hash_table, void* key, void* value);
void* vexa_conc_hashtable_remove(VexaConcurrentHashTable* hash_table, void* key);
// Slots of the current array (a power of two); for tests and diagnostics.
int32_t vexa_conc_hashtable_table_size(VexaConcurrentHashTable* hash_table);
}
