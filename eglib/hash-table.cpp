// GHashTable: the runtime's general-purpose separately chained hash table.
//
// Each entry is a node {key, value, next} at the head of its bucket's chain.
// Bucket counts come from a fixed table of primes. Growth is lazy: before each
// insertion (and after a foreach_remove that removed something) the table
// compares the entry count with the bucket count in force before the last
// rehash, and rehashes only when they have drifted apart by more than
// 2 x size / 0.75 entries. That tolerates chains of about three nodes and makes
// rehashes rare; the table never shrinks. The table does no locking.
//
// Iteration, foreach, foreach_remove, remove_all and destroy all visit bucket
// 0 to the last bucket and, within a bucket, the newest entry first.

#include "eglib/hash-table-internal.h"

#include <cstring>

namespace {

// Bucket counts: each about 1.5 to 2 times the one before.
constexpr uint32_t kPrimes[] = {11,      19,      37,      73,      109,     163,     251,     367,     557,
                                823,     1237,    1861,    2777,    4177,    6247,    9371,    14057,   21089,
                                31627,   47431,   71143,   106721,  160073,  240101,  360163,  540217,  810343,
                                1215497, 1823231, 2734867, 4102283, 6153409, 9230113, 13845163};
static_assert(sizeof(kPrimes) / sizeof(kPrimes[0]) == 34);

bool test_prime_odd(int64_t x) {
  for (int64_t n = 3; n * n <= x; n += 2)
    if (x % n == 0) return false;
  return true;
}

// The smallest prime at or above (x with bit 0 cleared) - 1, searching odd
// candidates below INT32_MAX; x itself when there is none.
uint32_t calc_prime(uint32_t x) {
  for (int64_t i = (int64_t)(x & ~1u) - 1; i < INT32_MAX; i += 2)
    if (test_prime_odd(i)) return (uint32_t)i;
  return x;
}

// Bucket counts change only at a rehash, so the remainder by the count is a
// multiplication by a reciprocal kept beside it (exact for every 32-bit hash).
inline uint64_t magic_for(uint32_t divisor) { return UINT64_MAX / divisor + 1; }

inline void set_table_size(GHashTable* hash, uint32_t size) {
  hash->table_size = (int32_t)size;
  hash->bucket_magic = magic_for(size);
}

inline uint32_t bucket_for_hash(const GHashTable* hash, uint32_t h) {
  uint64_t low = hash->bucket_magic * h;
  return (uint32_t)(((unsigned __int128)low * (uint32_t)hash->table_size) >> 64);
}

// The two common key kinds (pointers, and texts with the runtime's string
// hash) are hashed and compared inline instead of through the function
// pointers: calls to exported functions cannot be inlined, and they cost more
// than the rest of a lookup.
inline uint32_t direct_hash(const void* key) { return (uint32_t)(uintptr_t)key; }
inline bool direct_equal(const void* a, const void* b) { return a == b; }

// h = h * 31 - c for each character after the first, the terminating zero
// included. Four characters fold into one step, h * 31^4 - (c0 * 31^3 +
// c1 * 31^2 + c2 * 31 + c3), which is the same value in wrap-around
// arithmetic but leaves one multiplication on the dependency chain instead of
// four.
inline uint32_t string_hash(const void* key) {
  const auto* text = static_cast<const unsigned char*>(key);
  if (*text == 0) return 0;
  const unsigned char* p = text + 1;
  const unsigned char* end = text + strlen(reinterpret_cast<const char*>(text)) + 1;  // past the zero
  uint32_t hash = 0;
  for (; end - p >= 4; p += 4)
    hash = hash * 923521u - (p[0] * 29791u + p[1] * 961u + p[2] * 31u + p[3]);
  for (; p < end; p++) hash = hash * 31u - *p;
  return hash;
}
inline bool string_equal(const void* a, const void* b) {
  return a == b || strcmp(static_cast<const char*>(a), static_cast<const char*>(b)) == 0;
}

inline uint32_t hash_of(GHashTable* hash, const void* key) {
  if (hash->hash_func == vexaeg_g_direct_hash) return direct_hash(key);
  if (hash->hash_func == vexaeg_g_str_hash) return string_hash(key);
  return hash->hash_func(key);
}

inline uint32_t bucket_of(GHashTable* hash, const void* key) { return bucket_for_hash(hash, hash_of(hash, key)); }

template <typename Hash, typename Equal>
inline GHashNode* find_in_chain(GHashTable* hash, const void* key, Hash hash_key, Equal equal) {
  GHashNode* s = hash->table[bucket_for_hash(hash, hash_key(key))];
  while (s != nullptr && !equal(s->key, key)) s = s->next;
  return s;
}

// The node holding key, or null.
inline GHashNode* find_node(GHashTable* hash, const void* key) {
  if (hash->hash_func == vexaeg_g_direct_hash && hash->key_equal_func == vexaeg_g_direct_equal)
    return find_in_chain(hash, key, direct_hash, direct_equal);
  if (hash->hash_func == vexaeg_g_str_hash && hash->key_equal_func == vexaeg_g_str_equal)
    return find_in_chain(hash, key, string_hash, string_equal);
  return find_in_chain(hash, key, hash->hash_func, hash->key_equal_func);
}

void do_rehash(GHashTable* hash) {
  int current_size = hash->table_size;
  set_table_size(hash, vexaeg_g_spaced_primes_closest((uint32_t)hash->in_use));
  hash->last_rehash = current_size;
  GHashNode** old = hash->table;
  hash->table = static_cast<GHashNode**>(vexaeg_g_calloc((size_t)hash->table_size, sizeof(GHashNode*)));
  for (int i = 0; i < current_size; i++) {
    GHashNode* node = old[i];
    while (node != nullptr) {
      GHashNode* next = node->next;
      uint32_t b = bucket_of(hash, node->key);
      node->next = hash->table[b];
      hash->table[b] = node;
      node = next;
    }
  }
  vexaeg_g_free(old);
}

void rehash(GHashTable* hash) {
  int diff = hash->last_rehash - hash->in_use;
  if (diff < 0) diff = -diff;
  // Rehash only when the drift exceeds about three entries per bucket.
  if (!((double)diff * 0.75 > (double)hash->table_size * 2)) return;
  do_rehash(hash);
}

// Runs the destroy functions on a node's key and value.
inline void destroy_entry(GHashTable* hash, GHashNode* node) {
  if (hash->key_destroy_func != nullptr) hash->key_destroy_func(node->key);
  if (hash->value_destroy_func != nullptr) hash->value_destroy_func(node->value);
}

}  // namespace

extern "C" {

uint32_t vexaeg_g_spaced_primes_closest(uint32_t x) {
  for (uint32_t prime : kPrimes)
    if (x <= prime) return prime;
  return calc_prime(x);
}

GHashTable* vexaeg_g_hash_table_new(GHashFunc hash_func, GEqualFunc key_equal_func) {
  GHashTable* hash = static_cast<GHashTable*>(vexaeg_malloc0(sizeof(GHashTable)));
  hash->hash_func = hash_func != nullptr ? hash_func : vexaeg_g_direct_hash;
  hash->key_equal_func = key_equal_func != nullptr ? key_equal_func : vexaeg_g_direct_equal;
  set_table_size(hash, vexaeg_g_spaced_primes_closest(1));
  hash->table = static_cast<GHashNode**>(vexaeg_g_calloc((size_t)hash->table_size, sizeof(GHashNode*)));
  hash->last_rehash = hash->table_size;
  return hash;
}

GHashTable* vexaeg_g_hash_table_new_full(GHashFunc hash_func, GEqualFunc key_equal_func,
                                         GDestroyNotify key_destroy_func, GDestroyNotify value_destroy_func) {
  GHashTable* hash = vexaeg_g_hash_table_new(hash_func, key_equal_func);
  hash->key_destroy_func = key_destroy_func;
  hash->value_destroy_func = value_destroy_func;
  return hash;
}

void vexaeg_g_hash_table_insert_replace(GHashTable* hash, void* key, void* value, bool replace) {
  vexaeg_g_return_if_fail(hash != NULL);
  rehash(hash);
  if (GHashNode* s = find_node(hash, key)) {
    if (replace) {
      if (hash->key_destroy_func != nullptr) hash->key_destroy_func(s->key);
      s->key = key;
    }
    if (hash->value_destroy_func != nullptr) hash->value_destroy_func(s->value);
    s->value = value;
    return;
  }
  uint32_t b = bucket_of(hash, key);
  GHashNode* s = static_cast<GHashNode*>(vexaeg_malloc(sizeof(GHashNode)));
  s->key = key;
  s->value = value;
  s->next = hash->table[b];
  hash->table[b] = s;
  hash->in_use++;
}

void vexaeg_g_hash_table_insert(GHashTable* hash, void* key, void* value) {
  vexaeg_g_hash_table_insert_replace(hash, key, value, false);
}

void vexaeg_g_hash_table_replace(GHashTable* hash, void* key, void* value) {
  vexaeg_g_hash_table_insert_replace(hash, key, value, true);
}

uint32_t vexaeg_g_hash_table_size(GHashTable* hash) {
  vexaeg_g_return_val_if_fail(hash != NULL, 0);
  return (uint32_t)hash->in_use;
}

void* vexaeg_g_hash_table_lookup(GHashTable* hash, const void* key) {
  vexaeg_g_return_val_if_fail(hash != NULL, nullptr);
  GHashNode* s = find_node(hash, key);
  return s != nullptr ? s->value : nullptr;
}

bool vexaeg_g_hash_table_lookup_extended(GHashTable* hash, const void* key, void** orig_key,
                                             void** value) {
  vexaeg_g_return_val_if_fail(hash != NULL, false);
  GHashNode* s = find_node(hash, key);
  if (s == nullptr) return false;
  if (orig_key != nullptr) *orig_key = s->key;
  if (value != nullptr) *value = s->value;
  return true;
}

bool vexaeg_g_hash_table_contains(GHashTable* hash, const void* key) {
  vexaeg_g_return_val_if_fail(hash != NULL, false);
  vexaeg_g_return_val_if_fail(key != NULL, false);
  return vexaeg_g_hash_table_lookup_extended(hash, key, nullptr, nullptr);
}

void vexaeg_g_hash_table_foreach(GHashTable* hash, GHFunc func, void* user_data) {
  vexaeg_g_return_if_fail(hash != NULL);
  vexaeg_g_return_if_fail(func != NULL);
  for (int i = 0; i < hash->table_size; i++)
    for (GHashNode* s = hash->table[i]; s != nullptr; s = s->next) func(s->key, s->value, user_data);
}

bool vexaeg_g_hash_table_remove(GHashTable* hash, const void* key) {
  vexaeg_g_return_val_if_fail(hash != NULL, false);
  GEqualFunc equal = hash->key_equal_func;
  GHashNode** link = &hash->table[bucket_of(hash, key)];
  for (GHashNode* s = *link; s != nullptr; link = &s->next, s = s->next) {
    if (equal(s->key, key)) {
      destroy_entry(hash, s);
      *link = s->next;
      vexaeg_g_free(s);
      hash->in_use--;
      return true;
    }
  }
  return false;
}

void vexaeg_g_hash_table_remove_all(GHashTable* hash) {
  vexaeg_g_return_if_fail(hash != NULL);
  for (int i = 0; i < hash->table_size; i++)
    while (hash->table[i] != nullptr) vexaeg_g_hash_table_remove(hash, hash->table[i]->key);
}

uint32_t vexaeg_g_hash_table_foreach_remove(GHashTable* hash, GHRFunc func, void* user_data) {
  vexaeg_g_return_val_if_fail(hash != NULL, 0);
  vexaeg_g_return_val_if_fail(func != NULL, 0);
  uint32_t count = 0;
  for (int i = 0; i < hash->table_size; i++) {
    GHashNode** link = &hash->table[i];
    while (*link != nullptr) {
      GHashNode* s = *link;
      if (func(s->key, s->value, user_data)) {
        destroy_entry(hash, s);
        *link = s->next;
        vexaeg_g_free(s);
        hash->in_use--;
        count++;
      } else {
        link = &s->next;
      }
    }
  }
  if (count > 0) rehash(hash);
  return count;
}

void vexaeg_g_hash_table_destroy(GHashTable* hash) {
  if (hash == nullptr) return;
  for (int i = 0; i < hash->table_size; i++) {
    GHashNode* s = hash->table[i];
    while (s != nullptr) {
      GHashNode* next = s->next;
      destroy_entry(hash, s);
      vexaeg_g_free(s);
      s = next;
    }
  }
  vexaeg_g_free(hash->table);
  vexaeg_g_free(hash);
}

void vexaeg_g_hash_table_iter_init(GHashTableIter* iter, GHashTable* hash) {
  memset(iter, 0, sizeof(*iter));
  iter->ht = hash;
  iter->slot_index = -1;
}

bool vexaeg_g_hash_table_iter_next(GHashTableIter* iter, void** key, void** value) {
  GHashTable* hash = iter->ht;
  vexa_assert(iter->slot_index != -2);
  if (iter->current == nullptr) {
    for (;;) {
      iter->slot_index++;
      if (iter->slot_index >= hash->table_size) {
        iter->slot_index = -2;
        return false;
      }
      if (hash->table[iter->slot_index] != nullptr) break;
    }
    iter->current = hash->table[iter->slot_index];
  }
  GHashNode* node = static_cast<GHashNode*>(iter->current);
  if (key != nullptr) *key = node->key;
  if (value != nullptr) *value = node->value;
  iter->current = node->next;
  return true;
}

uint32_t vexaeg_g_direct_hash(const void* v1) { return direct_hash(v1); }

bool vexaeg_g_direct_equal(const void* v1, const void* v2) { return direct_equal(v1, v2); }

bool vexaeg_g_str_equal(const void* v1, const void* v2) { return string_equal(v1, v2); }

uint32_t vexaeg_g_str_hash(const void* v1) { return string_hash(v1); }

}  // extern "C"
