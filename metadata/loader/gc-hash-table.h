// Hash tables whose keys, values or both are managed references, so that the
// collector must see them.
//
// VexaGHashTable: single-writer open addressing with linear probing and
// backward-shift removal (no tombstones). The arrays holding managed
// references are registered as write-barrier roots; every store into them goes
// through the collector's generic store barrier.
//
// VexaConcGHashTable: the same idea with lock-free readers. Writers (one at a
// time, under their owner's lock) store value then key on insertion, and null
// value then tombstone on removal; readers protect the slot table with a
// hazard pointer and retry when they see a key without its value or a table
// swapped under them. Old slot tables are freed through the hazard-pointer
// deferred free.
//
// Neither table locks internally.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "eglib/glib.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaObject VexaObject;

// GC type of a table.
enum {
  VEXA_HASH_CONSERVATIVE_GC = 0,
  VEXA_HASH_KEY_GC = 1,
  VEXA_HASH_VALUE_GC = 2,
  VEXA_HASH_KEY_VALUE_GC = 3,
};

typedef struct VexaGHashTable {
  GHashFunc hash_func;
  GEqualFunc key_equal_func;
  void** keys;
  void** values;
  int32_t table_size;
  int32_t in_use;
  int gc_type;
  int source;
  void* key;
  const char* msg;
} VexaGHashTable;

VexaGHashTable* vexa_g_hash_table_new_type_internal(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                                    int source, void* key, const char* msg);
VexaGHashTable* vexa_g_hash_table_new_type(GHashFunc hash_func, GEqualFunc key_equal_func, int type, int source,
                                           void* key, const char* msg);
void* vexa_g_hash_table_lookup(VexaGHashTable* hash, const void* key);
bool vexa_g_hash_table_lookup_extended(VexaGHashTable* hash, const void* key, void** orig_key, void** value);
void vexa_g_hash_table_insert_replace(VexaGHashTable* hash, void* key, void* value, bool replace);
void vexa_g_hash_table_insert_internal(VexaGHashTable* hash, void* key, void* value);
void vexa_g_hash_table_insert(VexaGHashTable* hash, void* key, void* value);
bool vexa_g_hash_table_remove(VexaGHashTable* hash, const void* key);
void vexa_g_hash_table_foreach(VexaGHashTable* hash, GHFunc func, void* user_data);
uint32_t vexa_g_hash_table_foreach_remove(VexaGHashTable* hash, GHRFunc func, void* user_data);
void vexa_g_hash_table_destroy(VexaGHashTable* hash);

typedef struct VexaConcGHashSlots {
  int32_t size;
  int gc_type;
  void** keys;
  void** values;
} VexaConcGHashSlots;

typedef struct VexaConcGHashTable {
  VexaConcGHashSlots* table;  // read and published atomically
  GHashFunc hash_func;
  GEqualFunc equal_func;
  int32_t element_count;
  int32_t tombstone_count;
  int32_t overflow_count;
  int gc_type;
  int source;
  void* key;
  const char* msg;
} VexaConcGHashTable;

VexaConcGHashTable* vexa_conc_g_hash_table_new_type(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                                    int source, void* key, const char* msg);
void* vexa_conc_g_hash_table_lookup(VexaConcGHashTable* hash, const void* key);
bool vexa_conc_g_hash_table_lookup_extended(VexaConcGHashTable* hash, const void* key, void** orig_key,
                                            void** value);
void* vexa_conc_g_hash_table_insert(VexaConcGHashTable* hash, void* key, void* value);
void* vexa_conc_g_hash_table_remove(VexaConcGHashTable* hash, const void* key);
void vexa_conc_g_hash_table_destroy(VexaConcGHashTable* hash);

#ifdef __cplusplus
}
#endif
