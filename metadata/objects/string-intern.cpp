// The intern pool: one GC-aware hash table mapping each pooled string to
// itself, created on first use and kept for the whole process; its arrays
// are collector roots, so pooled strings never die.
//
// Every lookup and insertion holds the ldstr lock, a plain mutex taken
// cooperatively (a try, then a blocking wait inside a GC-safe region, so a
// stop-the-world never waits for a thread that only waits for this lock).
// With a moving collector a new entry is a pinned copy of the string, made
// outside the lock; a second lookup under the lock makes two threads that
// copied equal strings agree on the first one inserted. A literal already
// pooled is found from its units before any string is allocated.
#include "metadata/objects/string-intern.h"

#include <string.h>

#include <atomic>

#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/loader/gc-hash-table.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/objects/object.h"
#include "utils/collector-services.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

VexaOSMutex ldstr_lock = PTHREAD_MUTEX_INITIALIZER;
VexaGHashTable* pool;  // under ldstr_lock

class LdstrLock {
 public:
  LdstrLock() {
    if (vexa_os_mutex_trylock(&ldstr_lock) == 0) return;
    VEXA_ENTER_GC_SAFE;
    vexa_os_mutex_lock(&ldstr_lock);
    VEXA_EXIT_GC_SAFE;
  }
  ~LdstrLock() { vexa_os_mutex_unlock(&ldstr_lock); }
  LdstrLock(const LdstrLock&) = delete;
  LdstrLock& operator=(const LdstrLock&) = delete;
};

// The string hash, its bits mixed before the table takes it modulo its size:
// literals that differ only in their last characters have hashes a few
// multiples of 31 apart, which linear probing would turn into long runs.
uint32_t pool_hash(const void* key) {
  uint32_t h = vexa_string_hash_internal(static_cast<const VexaString*>(key));
  h ^= h >> 16;
  h *= 0x85EBCA6Bu;
  h ^= h >> 13;
  h *= 0xC2B2AE35u;
  h ^= h >> 16;
  return h;
}
bool pool_equal(const void* a, const void* b) {
  return vexa_string_equal_internal(static_cast<const VexaString*>(a), static_cast<const VexaString*>(b));
}

// The pooled string equal to `s`, or null; pooled as itself when `add` is set
// and none is. Holds the ldstr lock.
VexaString* pool_find(VexaString* s, bool add) {
  LdstrLock guard;
  if (!pool)
    pool = vexa_g_hash_table_new_type_internal(pool_hash, pool_equal, VEXA_HASH_KEY_VALUE_GC, VEXA_ROOT_SOURCE_DOMAIN,
                                               vexa_get_root_domain(), "Domain String Pool Table");
  auto* found = static_cast<VexaString*>(vexa_g_hash_table_lookup(pool, s));
  if (!found && add) {
    vexa_g_hash_table_insert_internal(pool, s, s);
    found = s;
  }
  return found;
}

// The byte size of a copy of the string, computed in size_t so that it never
// wraps to a block the characters would overrun.
size_t copy_size(const VexaString* s) { return 2 * (size_t)(uint32_t)s->length + VEXA_STRING_FIXED_SIZE; }

// False, with out of memory, above the largest string the collector can hold.
bool copy_size_fits(const VexaString* s, VexaError* error) {
  if ((uint32_t)s->length <= (uint32_t)VEXA_STRING_MAX_LENGTH) return true;
  vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", copy_size(s));
  return false;
}

// A copy of the string (of a length copy_size_fits accepted) in the
// collector's non-moving space.
VexaString* pinned_copy(VexaObjectHandle str, VexaError* error) {
  uint32_t length = (uint32_t) reinterpret_cast<VexaString*>(*str)->length;
  size_t size = copy_size(reinterpret_cast<VexaString*>(*str));
  auto* copy = reinterpret_cast<VexaString*>(vexa_gc_alloc_pinned_obj((*str)->vtable, size));
  if (!copy) {
    vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
    return nullptr;
  }
  auto* s = reinterpret_cast<VexaString*>(*str);  // read again: the allocation may have moved it
  copy->length = (int32_t)length;
  memcpy(copy->chars, s->chars, 2 * (size_t)length);
  return copy;
}

// The pooled string of `count` UTF-16LE units at `data`, or null. The key is
// built on the stack (it is never stored), so a hit allocates nothing; longer
// texts are not looked up this way.
VexaString* pool_find_units(const char* data, uint32_t count) {
  constexpr uint32_t kMaxKeyUnits = 128;
  if (count > kMaxKeyUnits) return nullptr;
  alignas(VexaString) char buf[VEXA_STRING_FIXED_SIZE + 2 * kMaxKeyUnits];
  auto* key = reinterpret_cast<VexaString*>(buf);
  key->length = (int32_t)count;
  memcpy(key->chars, data, 2 * (size_t)count);
  return pool_find(key, false);
}

// Interns the string of `count` UTF-16LE units at `data` (unaligned) into `dest`.
VexaString* intern_units(const char* data, uint32_t count, VexaObjectHandle dest, VexaError* error) {
  if (VexaString* pooled = pool_find_units(data, count)) {
    *dest = reinterpret_cast<VexaObject*>(pooled);
    return pooled;
  }
  VexaString* s = vexa_string_new_size_checked(count, error);
  if (!s) return nullptr;
  memcpy(s->chars, data, 2 * (size_t)count);
  *dest = reinterpret_cast<VexaObject*>(s);
  VexaObjectHandle pooled = vexa_string_is_interned_lookup(dest, true, error);
  if (!pooled) return nullptr;
  *dest = *pooled;
  return reinterpret_cast<VexaString*>(*dest);
}

}  // namespace

extern "C" {

const char* vexa_user_string_checked(VexaImage* image, uint32_t index, uint32_t* bytes, VexaError* error) {
  const char* data = vexa_metadata_user_string_bounded(image, index, bytes);
  if (!data) vexa_error_set_bad_image(error, image, "Invalid user string index 0x%x", index);
  return data;
}

uint32_t vexa_string_hash_internal(const VexaString* s) {
  uint32_t h = 0;
  for (int32_t i = 0; i < s->length; i++) h = h * 31 + s->chars[i];
  return h;
}

bool vexa_string_equal_internal(const VexaString* a, const VexaString* b) {
  if (a == b) return true;
  return a->length == b->length && memcmp(a->chars, b->chars, 2 * (size_t)(uint32_t)a->length) == 0;
}

VexaObjectHandle vexa_string_is_interned_lookup(VexaObjectHandle str, bool insert, VexaError* error) {
  error_init(error);
  auto* s = reinterpret_cast<VexaString*>(*str);
  bool copy_needed = insert && vexa_gc_is_moving();
  // A copy too large to exist is refused before the characters are hashed;
  // no equal string can be pooled.
  if (copy_needed && !copy_size_fits(s, error)) return nullptr;
  if (VexaString* found = pool_find(s, false)) return vexa_handle_new(reinterpret_cast<VexaObject*>(found), nullptr);
  if (!insert) return nullptr;
  VexaObjectHandle result = vexa_handle_new(*str, nullptr);
  if (copy_needed) {
    VexaString* copy = pinned_copy(str, error);
    if (!copy) return nullptr;
    *result = reinterpret_cast<VexaObject*>(copy);
  }
  *result = reinterpret_cast<VexaObject*>(pool_find(reinterpret_cast<VexaString*>(*result), true));
  return result;
}

VexaString* vexa_ldstr_metadata_sig(const char* entry, VexaObjectHandle dest, VexaError* error) {
  error_init(error);
  const char* data = nullptr;
  uint32_t bytes = vexa_metadata_decode_blob_size(entry, &data);
  return intern_units(data, bytes / 2, dest, error);
}

VexaString* vexa_ldstr_checked(VexaImage* image, uint32_t index, VexaError* error) {
  error_init(error);
  if (vexa_image_is_dynamic(image)) {
    // Emitted images register their strings by token; no emitter exists yet.
    vexa_error_set_not_supported(error, "No string registered for token 0x%08x", 0x70000000u | index);
    return nullptr;
  }
  uint32_t bytes = 0;
  const char* data = vexa_user_string_checked(image, index, &bytes, error);
  if (!data) return nullptr;
  // Pooled strings neither die nor move, so the result outlives the handles.
  VexaHandleFrame frame;
  return intern_units(data, bytes / 2, vexa_new_null(), error);
}

VexaObjectHandle vexa_ldstr_handle(VexaImage* image, uint32_t index, VexaError* error) {
  return vexa_handle_new(reinterpret_cast<VexaObject*>(vexa_ldstr_checked(image, index, error)), nullptr);
}

// String.Intern and String.IsInterned.
VexaObjectHandle ves_icall_System_String_InternalIntern(VexaObjectHandle str, VexaError* error) {
  VexaObjectHandle pooled = vexa_string_is_interned_lookup(str, true, error);
  return pooled ? pooled : vexa_new_null();
}

VexaObjectHandle ves_icall_System_String_InternalIsInterned(VexaObjectHandle str, VexaError* error) {
  VexaObjectHandle pooled = vexa_string_is_interned_lookup(str, false, error);
  return pooled ? pooled : vexa_new_null();
}

}  // extern "C"
