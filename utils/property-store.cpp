// The property store: GHashTable of GHashTables, both with direct hashing.

#include "utils/property-store.h"

namespace {

// Stores values in two levels of hash tables, first by property id and then by object address. Ids
// are widened to pointer size to serve as keys, because both levels hash and compare the raw
// pointer. The inner table for a property is created on its first insert and belongs to the outer
// table.
inline void* property_key(uint32_t property) { return reinterpret_cast<void*>((uintptr_t)property); }

// Called by the outer table for each inner one when it is destroyed. Inner tables have no
// destructors, so objects and values are left alone.
void free_inner(void* inner) { vexaeg_g_hash_table_destroy(static_cast<GHashTable*>(inner)); }

void remove_from_inner(void* key, void* inner, void* object) {
  (void)key;
  vexaeg_g_hash_table_remove(static_cast<GHashTable*>(inner), object);
}

}  // namespace

extern "C" {

VexaPropertyHash* vexa_property_hash_new(void) {
  VexaPropertyHash* hash = vexaeg_new0(VexaPropertyHash, 1);
  hash->hash = vexaeg_g_hash_table_new_full(nullptr, nullptr, nullptr, free_inner);
  return hash;
}

void vexa_property_hash_destroy(VexaPropertyHash* hash) {
  vexaeg_g_hash_table_destroy(hash->hash);
  vexaeg_g_free(hash);
}

void vexa_property_hash_insert(VexaPropertyHash* hash, void* object, uint32_t property, void* value) {
  auto* inner = static_cast<GHashTable*>(vexaeg_g_hash_table_lookup(hash->hash, property_key(property)));
  if (inner == nullptr) {
    inner = vexaeg_g_hash_table_new(nullptr, nullptr);
    vexaeg_g_hash_table_insert(hash->hash, property_key(property), inner);
  }
  vexaeg_g_hash_table_insert(inner, object, value);
}

void* vexa_property_hash_lookup(VexaPropertyHash* hash, void* object, uint32_t property) {
  auto* inner = static_cast<GHashTable*>(vexaeg_g_hash_table_lookup(hash->hash, property_key(property)));
  // Null means no entry, but also an entry whose stored value is null.
  return inner != nullptr ? vexaeg_g_hash_table_lookup(inner, object) : nullptr;
}

// Visits every property's table, whether or not it holds the object. Only inner tables change, so
// the outer one is not modified while it is being walked; emptied inner tables stay until the
// store is destroyed.
void vexa_property_hash_remove_object(VexaPropertyHash* hash, void* object) {
  vexaeg_g_hash_table_foreach(hash->hash, remove_from_inner, object);
}

}  // extern "C"
