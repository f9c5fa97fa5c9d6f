/*
 * VexaInternalHashTable: an intrusive chained hash table. Stored values carry
 * their own key (read through key_extract) and their own next-link word
 * (reached through next_value), so the table allocates nothing per entry.
 * Keys are compared by identity. The table is embedded in its owner, starts
 * with 11 buckets, grows when the entries reach three per bucket, and never
 * shrinks. No locking: callers serialise access.
 */
#ifndef VEXA_UTILS_INTERNAL_HASH_TABLE_H
#define VEXA_UTILS_INTERNAL_HASH_TABLE_H

#include "eglib/glib.h"

VEXAEG_BEGIN_DECLS

typedef void* (*VexaInternalHashKeyExtractFunc)(void* value);
typedef void** (*VexaInternalHashNextValueFunc)(void* value);

typedef struct {
  GHashFunc hash_func;
  VexaInternalHashKeyExtractFunc key_extract;
  VexaInternalHashNextValueFunc next_value;
  int32_t size;        /* number of buckets */
  int32_t num_entries; /* number of stored values */
  void** table;        /* bucket heads */
} VexaInternalHashTable;

typedef void (*VexaInternalHashApplyFunc)(void* value, void* user_data);

void vexa_internal_hash_table_init(VexaInternalHashTable* table, GHashFunc hash_func,
                                   VexaInternalHashKeyExtractFunc key_extract,
                                   VexaInternalHashNextValueFunc next_value);
/* Frees the bucket array; the values are untouched. */
void vexa_internal_hash_table_destroy(VexaInternalHashTable* table);
void* vexa_internal_hash_table_lookup(VexaInternalHashTable* table, void* key);
/* The value's key must be key, its next link null, and key not present yet. */
void vexa_internal_hash_table_insert(VexaInternalHashTable* table, void* key, void* value);
/* Unlinks the value stored under key and clears its next link. */
bool vexa_internal_hash_table_remove(VexaInternalHashTable* table, void* key);
void vexa_internal_hash_table_apply(VexaInternalHashTable* table, VexaInternalHashApplyFunc func, void* user_data);

VEXAEG_END_DECLS

#endif /* VEXA_UTILS_INTERNAL_HASH_TABLE_H */
