// The intrusive hash table: values linked through their own next-link word.
// New values go to the head of their bucket; growth rehashes bucket by bucket
// from bucket 0, each chain from its head, to the head of the new bucket.

#include "utils/internal-hash-table.h"

namespace {

// The bucket count is a parameter because resize needs indexes for the new array while table->size
// still holds the old count. A hash of 25 gives bucket 3 with 11 buckets.
inline uint32_t bucket_of(VexaInternalHashTable* table, void* key, int32_t size) {
  return table->hash_func(key) % (uint32_t)size;
}

void resize(VexaInternalHashTable* table) {
  int32_t new_size = (int32_t)vexaeg_g_spaced_primes_closest((uint32_t)table->num_entries);
  void** new_table = vexaeg_new0(void*, new_size);
  for (int32_t i = 0; i < table->size; i++) {
    void* value = table->table[i];
    while (value != nullptr) {
      void** next_link = table->next_value(value);
      // Saved first, because relinking overwrites the value's own link word with the head of its
      // new chain.
      void* next = *next_link;
      uint32_t b = bucket_of(table, table->key_extract(value), new_size);
      *next_link = new_table[b];
      new_table[b] = value;
      value = next;
    }
  }
  // Only the old array goes; the values now hang off the new one.
  vexaeg_g_free(table->table);
  table->table = new_table;
  table->size = new_size;
}

}  // namespace

extern "C" {

void vexa_internal_hash_table_init(VexaInternalHashTable* table, GHashFunc hash_func,
                                   VexaInternalHashKeyExtractFunc key_extract,
                                   VexaInternalHashNextValueFunc next_value) {
  table->hash_func = hash_func;
  table->key_extract = key_extract;
  table->next_value = next_value;
  table->size = 11;
  table->num_entries = 0;
  // The zeroed array makes each bucket an empty chain.
  table->table = vexaeg_new0(void*, table->size);
}

void vexa_internal_hash_table_destroy(VexaInternalHashTable* table) {
  vexaeg_g_free(table->table);
  // With the pointer null, a later lookup or insert trips lookup's assertion.
  table->table = nullptr;
}

void* vexa_internal_hash_table_lookup(VexaInternalHashTable* table, void* key) {
  vexa_assert(table->table != NULL);
  for (void* value = table->table[bucket_of(table, key, table->size)]; value != nullptr;
       value = *table->next_value(value)) {
    // Different key pointers never match, even when their hashes are equal.
    if (table->key_extract(value) == key) return value;
  }
  return nullptr;
}

void vexa_internal_hash_table_insert(VexaInternalHashTable* table, void* key, void* value) {
  vexa_assert(table->key_extract(value) == key);
  // The link word is about to be overwritten, which would cut off the rest of a chain the value
  // still belonged to.
  vexa_assert(*(table->next_value (value)) == NULL);
  vexa_assert(vexa_internal_hash_table_lookup (table, key) == NULL);
  uint32_t b = bucket_of(table, key, table->size);
  *table->next_value(value) = table->table[b];
  table->table[b] = value;
  table->num_entries++;
  // With 11 buckets the 33rd entry triggers growth. The new value is already linked, so it is
  // rehashed with the others.
  if (table->num_entries >= table->size * 3) resize(table);
}

bool vexa_internal_hash_table_remove(VexaInternalHashTable* table, void* key) {
  // link addresses the word that points at the current value, either the bucket head or the
  // predecessor's link, so removing the first value needs no special case.
  void** link = &table->table[bucket_of(table, key, table->size)];
  while (*link != nullptr) {
    void* value = *link;
    void** next_link = table->next_value(value);
    if (table->key_extract(value) == key) {
      *link = *next_link;
      // A removed value can be inserted again.
      *next_link = nullptr;
      table->num_entries--;
      return true;
    }
    link = next_link;
  }
  return false;
}

void vexa_internal_hash_table_apply(VexaInternalHashTable* table, VexaInternalHashApplyFunc func, void* user_data) {
  for (int32_t i = 0; i < table->size; i++) {
    void* value = table->table[i];
    while (value != nullptr) {
      // Read before the callback, so func may remove or free the value it is given. An insert from
      // func can trigger a resize, which moves values between buckets and can make the walk skip
      // or repeat some.
      void* next = *table->next_value(value);
      func(value, user_data);
      value = next;
    }
  }
}

}  // extern "C"
