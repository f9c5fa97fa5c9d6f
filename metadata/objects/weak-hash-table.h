// A hash table whose values are managed objects that die with their owner.
//
// Keys are native pointers in a native array; the values live in a managed
// object array held by a two-element object array, the holder, which the
// table reaches only through a weak GC handle: element 0 would hold a managed
// key array, element 1 holds the value array. The owner keeps the holder
// alive (a collectible memory manager keeps it in its loader-allocator
// object), so the values are reachable exactly as long as the owner, and are
// not roots. Once the holder is gone, lookups find nothing.
//
// Only managed values with native keys (VEXA_HASH_VALUE_GC) are supported for
// lookup, insertion and growth. The table does not lock: every caller holds
// its owner's lock.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/loader/gc-hash-table.h"
#include "utils/collector-services.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaWeakHashTable {
  GHashFunc hash_func;
  GEqualFunc key_equal_func;
  void** keys;    // native keys (null = free slot)
  void** values;  // native values; used only when values are not managed
  int32_t table_size;
  int32_t in_use;
  int gc_type;
  VexaGCHandle holder;  // weak handle of the two-element holder array
} VexaWeakHashTable;

VexaWeakHashTable* vexa_weak_hash_table_new(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                            VexaGCHandle holder);
void* vexa_weak_hash_table_lookup(VexaWeakHashTable* table, const void* key);
void vexa_weak_hash_table_insert(VexaWeakHashTable* table, void* key, void* value);
// Frees the native arrays and the record; the managed arrays die with the holder.
void vexa_weak_hash_table_destroy(VexaWeakHashTable* table);

#ifdef __cplusplus
}
#endif
