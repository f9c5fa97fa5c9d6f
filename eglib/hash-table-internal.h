/*
 * The records behind GHashTable, for the table's own code and for tests that
 * check the growth rule. Other code uses the entry points of hash-table.h.
 */
#ifndef VEXA_EGLIB_HASH_TABLE_INTERNAL_H
#define VEXA_EGLIB_HASH_TABLE_INTERNAL_H

#include "eglib/hash-table.h"

/* One entry; a new node goes to the head of its bucket's chain. */
typedef struct _GHashNode GHashNode;
struct _GHashNode {
  void* key;
  void* value;
  GHashNode* next;
};

struct _GHashTable {
  GHashFunc hash_func;
  GEqualFunc key_equal_func;
  GHashNode** table;  /* bucket heads */
  int32_t table_size; /* number of buckets; 11 at creation */
  uint64_t bucket_magic; /* 2^64 / table_size rounded up: a remainder without a division */
  int32_t in_use;     /* number of entries */
  int32_t last_rehash; /* bucket count in force before the latest rehash */
  GDestroyNotify value_destroy_func;
  GDestroyNotify key_destroy_func;
};

#endif /* VEXA_EGLIB_HASH_TABLE_INTERNAL_H */
