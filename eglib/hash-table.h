/*
 * GHashTable: the general-purpose map of the runtime (caches keyed by
 * pointers, names or numbers, registries, and sets that map a key to itself).
 *
 * Separately chained, prime bucket counts, lazy growth that accepts chains of
 * about three nodes, never shrinks. Not thread-safe: callers lock around it.
 * Every entry point given a null table logs the critical message and returns
 * a neutral answer. Walks (foreach, foreach_remove, remove_all, destroy and
 * iteration) visit bucket 0 to the last bucket, newest entry first within a
 * bucket.
 *
 * Included by eglib/glib.h.
 */
#ifndef VEXA_EGLIB_HASH_TABLE_H
#define VEXA_EGLIB_HASH_TABLE_H

#include "eglib/glib.h"

VEXAEG_BEGIN_DECLS

typedef struct _GHashTable GHashTable;

typedef uint32_t (*GHashFunc)(const void* key);
/* Called as (stored key, probe key). */
typedef bool (*GEqualFunc)(const void* stored_key, const void* key);
typedef void (*GHFunc)(void* key, void* value, void* user_data);
typedef bool (*GHRFunc)(void* key, void* value, void* user_data);

/* Caller-owned iterator. slot_index is -1 before the first step and -2 once
 * the end was reached; current is the node the next step returns, or null
 * when the next step must look for the next non-empty bucket. */
typedef struct {
  GHashTable* ht;
  int32_t slot_index;
  void* current;
} GHashTableIter;

GHashTable* vexaeg_g_hash_table_new(GHashFunc hash_func, GEqualFunc key_equal_func);
GHashTable* vexaeg_g_hash_table_new_full(GHashFunc hash_func, GEqualFunc key_equal_func,
                                         GDestroyNotify key_destroy_func, GDestroyNotify value_destroy_func);
/* replace false: an existing key stays and the passed key is neither stored
 * nor destroyed; replace true: the stored key is destroyed and replaced. The
 * old value is destroyed in both cases. */
void vexaeg_g_hash_table_insert_replace(GHashTable* hash, void* key, void* value, bool replace);
void vexaeg_g_hash_table_insert(GHashTable* hash, void* key, void* value);
void vexaeg_g_hash_table_replace(GHashTable* hash, void* key, void* value);
void* vexaeg_g_hash_table_lookup(GHashTable* hash, const void* key);
bool vexaeg_g_hash_table_lookup_extended(GHashTable* hash, const void* key, void** orig_key, void** value);
/* A null key is refused with the critical message. */
bool vexaeg_g_hash_table_contains(GHashTable* hash, const void* key);
uint32_t vexaeg_g_hash_table_size(GHashTable* hash);
/* func must not change the table. */
void vexaeg_g_hash_table_foreach(GHashTable* hash, GHFunc func, void* user_data);
bool vexaeg_g_hash_table_remove(GHashTable* hash, const void* key);
void vexaeg_g_hash_table_remove_all(GHashTable* hash);
/* The supported way to remove entries while walking the table. */
uint32_t vexaeg_g_hash_table_foreach_remove(GHashTable* hash, GHRFunc func, void* user_data);
void vexaeg_g_hash_table_destroy(GHashTable* hash);

/* The caller may remove the entry just returned and continue; any other change
 * during an iteration is not allowed. Stepping after the end is fatal. */
void vexaeg_g_hash_table_iter_init(GHashTableIter* iter, GHashTable* hash);
bool vexaeg_g_hash_table_iter_next(GHashTableIter* iter, void** key, void** value);

uint32_t vexaeg_g_direct_hash(const void* v);
bool vexaeg_g_direct_equal(const void* v1, const void* v2);
/* Skips the first character and includes the terminating zero: texts that
 * differ only in their first character collide. */
uint32_t vexaeg_g_str_hash(const void* v);
bool vexaeg_g_str_equal(const void* v1, const void* v2);

/* The first entry of the bucket-count prime table not below x; beyond the
 * table, a prime computed near x. */
uint32_t vexaeg_g_spaced_primes_closest(uint32_t x);

VEXAEG_END_DECLS

#endif /* VEXA_EGLIB_HASH_TABLE_H */
