// The weak GC-aware hash table (see weak-hash-table.h).
//
// Open addressing with linear probing over the native key array, as in
// VexaGHashTable; the value of slot i is element i of the holder's value
// array, written only through the array-reference barrier. The holder and its
// arrays are read again after every allocation, since a collection may move
// them.
#include "metadata/objects/weak-hash-table.h"

#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "utils/suspend-policy.h"

namespace {

enum { kHolderKeys = 0, kHolderValues = 1, kHolderLength = 2 };

bool keys_managed(int type) { return type == VEXA_HASH_KEY_GC || type == VEXA_HASH_KEY_VALUE_GC; }
bool values_managed(int type) { return type == VEXA_HASH_VALUE_GC || type == VEXA_HASH_KEY_VALUE_GC; }

inline VexaObject** elements(VexaArray* array) { return reinterpret_cast<VexaObject**>(array->vector); }

// The holder, or null once its owner has died.
VexaArray* holder_of(VexaWeakHashTable* t) {
  return reinterpret_cast<VexaArray*>(vexa_gchandle_get_target_internal(t->holder));
}

VexaArray* holder_array(VexaArray* holder, int index) { return reinterpret_cast<VexaArray*>(elements(holder)[index]); }

// A managed object array of the core library; failure stops the process.
VexaArray* new_object_array(int32_t size) {
  VexaError error;
  error_init(&error);
  VexaArray* array = vexa_array_new_checked(vexa_get_object_class(), (uintptr_t)size, &error);
  vexa_assertf(is_ok(&error), "%s", vexa_error_get_message(&error));
  return array;
}

void set_holder_array(VexaArray* holder, int index, VexaArray* array) {
  vexa_gc_wbarrier_set_arrayref_internal(&holder->obj, &elements(holder)[index], &array->obj);
}

void set_value(VexaArray* values, int32_t slot, void* value) {
  vexa_gc_wbarrier_set_arrayref_internal(&values->obj, &elements(values)[slot], static_cast<VexaObject*>(value));
}

void check_supported(VexaWeakHashTable* t) {
  vexa_assert(t->gc_type == VEXA_HASH_VALUE_GC);
}

int32_t find_slot(void** keys, int32_t size, GHashFunc hash, GEqualFunc equal, const void* key) {
  int32_t i = (int32_t)(hash(key) % (uint32_t)size);
  for (;;) {
    void* k = keys[i];
    if (!k || (equal ? equal(k, key) : k == key))
      return i;
    if (++i == size)
      i = 0;
  }
}

int32_t find_slot(VexaWeakHashTable* t, const void* key) {
  return find_slot(t->keys, t->table_size, t->hash_func, t->key_equal_func, key);
}

// Grows to about three times the size: a new value array goes into the
// holder, a new native key array replaces the old one, and every pair moves.
void grow(VexaWeakHashTable* t) {
  vexa_assert(values_managed(t->gc_type));
  vexa_assert(vexa_threads_is_cooperative_suspension_enabled() || vexa_threads_is_hybrid_suspension_enabled());
  int32_t new_size = (int32_t)vexaeg_g_spaced_primes_closest((uint32_t)((float)t->in_use / 0.7f * 3.0f));
  VexaArray* new_values = new_object_array(new_size);
  // The allocation may have collected: read the holder only now.
  VexaArray* holder = holder_of(t);
  vexa_assert(holder);
  VexaArray* old_values = holder_array(holder, kHolderValues);
  set_holder_array(holder, kHolderValues, new_values);
  void** old_keys = t->keys;
  int32_t old_size = t->table_size;
  t->keys = vexaeg_new0(void*, new_size);
  t->table_size = new_size;
  for (int32_t i = 0; i < old_size; i++) {
    if (!old_keys[i])
      continue;
    int32_t s = find_slot(t, old_keys[i]);
    t->keys[s] = old_keys[i];
    set_value(new_values, s, elements(old_values)[i]);
  }
  vexaeg_g_free(old_keys);
}

}  // namespace

extern "C" {

VexaWeakHashTable* vexa_weak_hash_table_new(GHashFunc hash_func, GEqualFunc key_equal_func, int type,
                                            VexaGCHandle holder_handle) {
  vexa_assert(type <= VEXA_HASH_KEY_VALUE_GC);
  VexaObject* holder = vexa_gchandle_get_target_internal(holder_handle);
  vexa_assert(holder);
  auto* t = vexaeg_new0(VexaWeakHashTable, 1);
  t->hash_func = hash_func ? hash_func : vexaeg_g_direct_hash;
  t->key_equal_func = key_equal_func;
  t->gc_type = type;
  t->holder = holder_handle;
  t->table_size = 11;
  for (int side : {kHolderKeys, kHolderValues}) {
    bool managed = side == kHolderKeys ? keys_managed(type) : values_managed(type);
    if (managed) {
      VexaArray* array = new_object_array(t->table_size);
      VexaArray* h = holder_of(t);
      vexa_assert(h);
      set_holder_array(h, side, array);
    } else {
      (side == kHolderKeys ? t->keys : t->values) = vexaeg_new0(void*, t->table_size);
    }
  }
  return t;
}

void* vexa_weak_hash_table_lookup(VexaWeakHashTable* table, const void* key) {
  check_supported(table);
  int32_t s = find_slot(table, key);
  if (!table->keys[s])
    return nullptr;
  VexaArray* holder = holder_of(table);
  if (!holder)
    return nullptr;  // the values died with their owner
  return elements(holder_array(holder, kHolderValues))[s];
}

void vexa_weak_hash_table_insert(VexaWeakHashTable* table, void* key, void* value) {
  check_supported(table);
  if ((float)table->in_use > 0.7f * (float)table->table_size)
    grow(table);
  VexaArray* holder = holder_of(table);
  vexa_assert(holder);
  int32_t s = find_slot(table, key);
  if (!table->keys[s]) {
    table->keys[s] = key;
    table->in_use++;
  }
  set_value(holder_array(holder, kHolderValues), s, value);
}

void vexa_weak_hash_table_destroy(VexaWeakHashTable* table) {
  vexaeg_g_free(table->keys);
  vexaeg_g_free(table->values);
  vexaeg_g_free(table);
}

}  // extern "C"
