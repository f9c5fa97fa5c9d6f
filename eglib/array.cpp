/*
 * Growable arrays: `GArray` of fixed-size elements (and `GByteArray`, its
 * byte form) and `GPtrArray` of pointers.
 *
 * GArray grows to (n + n/2 + 63) rounded down to a multiple of 64 elements
 * when it needs room for n; a zero-terminated array keeps room for one zeroed
 * element after the last. GPtrArray grows to the next power of two, at least
 * 16. Null-array checks of GArray log a critical message and return; those of
 * GPtrArray's add, remove, remove_index_fast and free are assertions.
 */
#include "eglib/glib.h"

#include <string.h>

namespace {

// Makes room for the given total number of elements, not for that many more. It never shrinks and
// leaves len alone.
void array_ensure_capacity(GArray* array, size_t needed) {
  if (needed <= array->capacity)
    return;
  vexa_assert(needed <= UINT32_MAX);
  // Rounding down loses at most 63, which the added 63 makes up for, so the result is at least
  // needed + needed / 2. For 16 it is 87 rounded down to 64, for 100 it is 213 rounded down to
  // 192.
  size_t capacity = (needed + needed / 2 + 63) & ~(size_t)63;
  // Capacity is stored in 32 bits. The clamp still covers the request, which the assertion above
  // has bounded by the same limit.
  if (capacity > UINT32_MAX)
    capacity = UINT32_MAX;
  array->data = static_cast<char*>(
      vexaeg_realloc(array->data, vexaeg_size_mul_checked(capacity, array->element_size)));
  // Only the added tail is zeroed. This must come before capacity is updated, because the old
  // value marks where the tail begins.
  if (array->clear) {
    size_t old_bytes = (size_t)array->capacity * array->element_size;
    memset(array->data + old_bytes, 0, capacity * array->element_size - old_bytes);
  }
  array->capacity = (uint32_t)capacity;
}

GArray* array_create(bool zero_terminated, bool clear, uint32_t element_size) {
  GArray* array = vexaeg_new0(GArray, 1);
  array->zero_terminated = zero_terminated;
  array->clear = clear;
  array->element_size = element_size;
  return array;
}

// Rounds up to a power of two, at least 16: 17 gives 32. The assertion keeps the loop finite, as
// doubling 0x80000000 would wrap to 0.
uint32_t ptr_array_capacity_for(size_t needed) {
  vexa_assert(needed <= 0x80000000u);
  uint32_t size = 16;
  while (size < needed)
    size *= 2;
  return size;
}

}  // namespace

// Asking for 16 elements yields storage for 64 by the growth rule.
extern "C" GArray* vexaeg_g_array_new(bool zero_terminated, bool clear, uint32_t element_size) {
  GArray* array = array_create(zero_terminated, clear, element_size);
  array_ensure_capacity(array, 16);
  return array;
}

// With reserved 0 nothing is allocated and data stays null until the first growth.
extern "C" GArray* vexaeg_g_array_sized_new(bool zero_terminated, bool clear, uint32_t element_size,
                                            uint32_t reserved) {
  GArray* array = array_create(zero_terminated, clear, element_size);
  array_ensure_capacity(array, reserved);
  return array;
}

extern "C" GArray* vexaeg_g_array_append_vals(GArray* array, const void* source, uint32_t count) {
  vexaeg_g_return_val_if_fail(array != NULL, nullptr);
  // The sum is formed in size_t so that it cannot wrap at 32 bits before the limit is checked.
  array_ensure_capacity(array, (size_t)array->len + count + (array->zero_terminated ? 1 : 0));
  size_t element_size = array->element_size;
  if (count)
    memmove(array->data + array->len * element_size, source, count * element_size);
  array->len += count;
  // Rewritten after each append, since the new elements have overwritten the previous terminator.
  if (array->zero_terminated)
    memset(array->data + array->len * element_size, 0, element_size);
  return array;
}

extern "C" void vexaeg_g_array_set_size(GArray* array, int32_t length) {
  vexaeg_g_return_if_fail(array != NULL);
  vexaeg_g_return_if_fail(length >= 0);
  // Shrinking only lowers len; the storage and capacity stay for later growth.
  if ((uint32_t)length > array->capacity)
    array_ensure_capacity(array, (uint32_t)length);
  array->len = (uint32_t)length;
}

// With free_data false the caller takes over the element storage and must release it; the array
// header is gone either way.
extern "C" char* vexaeg_g_array_free(GArray* array, bool free_data) {
  vexaeg_g_return_val_if_fail(array != NULL, nullptr);
  char* data = array->data;
  free(array);
  if (free_data) {
    free(data);
    return nullptr;
  }
  return data;
}

// The element size is 1, so lengths and counts are bytes, and clear is set, so newly allocated
// bytes are zero.
extern "C" GByteArray* vexaeg_g_byte_array_new(void) {
  return vexaeg_g_array_new(false, true, 1);
}

extern "C" char* vexaeg_g_byte_array_free(GByteArray* array, bool free_data) {
  return vexaeg_g_array_free(array, free_data);
}

extern "C" GByteArray* vexaeg_g_byte_array_append(GByteArray* array, const uint8_t* source, uint32_t count) {
  return vexaeg_g_array_append_vals(array, source, count);
}

extern "C" void vexaeg_g_byte_array_set_size(GByteArray* array, int32_t length) {
  vexaeg_g_array_set_size(array, length);
}

extern "C" GPtrArray* vexaeg_g_ptr_array_new(void) {
  return vexaeg_new0(GPtrArray, 1);
}

// The reserved slots are not initialised, and len stays 0. With reserved 0 this equals
// vexaeg_g_ptr_array_new.
extern "C" GPtrArray* vexaeg_g_ptr_array_sized_new(uint32_t reserved) {
  GPtrArray* array = vexaeg_new0(GPtrArray, 1);
  if (reserved) {
    array->size = ptr_array_capacity_for(reserved);
    array->pdata = vexaeg_new(void*, array->size);
  }
  return array;
}

extern "C" void vexaeg_g_ptr_array_add(GPtrArray* array, void* pointer) {
  vexa_assert(array);
  // Capacity doubles when full: an empty array gets 16 slots on the first add and 32 on the 17th.
  if ((size_t)array->len + 1 > array->size) {
    array->size = ptr_array_capacity_for((size_t)array->len + 1);
    array->pdata = vexaeg_renew(void*, array->pdata, array->size);
  }
  array->pdata[array->len++] = pointer;
}

// Removes the first match by address and keeps the order: removing A from A, B, A leaves B, A.
// Returns false if the pointer is absent.
extern "C" bool vexaeg_g_ptr_array_remove(GPtrArray* array, void* pointer) {
  vexa_assert(array);
  for (uint32_t i = 0; i < array->len; ++i) {
    if (array->pdata[i] == pointer) {
      memmove(array->pdata + i, array->pdata + i + 1, (array->len - i - 1) * sizeof(void*));
      array->len--;
      array->pdata[array->len] = nullptr;
      return true;
    }
  }
  return false;
}

// Constant time, but the order changes: removing index 1 from A, B, C, D leaves A, D, C. A forward
// loop must look at the same index again.
extern "C" void* vexaeg_g_ptr_array_remove_index_fast(GPtrArray* array, uint32_t index) {
  vexa_assert(array);
  // Also rejects an empty array, so len - 1 below cannot wrap.
  vexaeg_g_return_val_if_fail(index < array->len, nullptr);
  void* removed = array->pdata[index];
  uint32_t last = array->len - 1;
  if (index != last)
    array->pdata[index] = array->pdata[last];
  array->len = last;
  array->pdata[last] = nullptr;
  return removed;
}

extern "C" void vexaeg_g_ptr_array_foreach(GPtrArray* array, GFunc function, void* user_data) {
  vexaeg_g_return_if_fail(array != NULL);
  // Both len and pdata are read afresh on each pass, so entries the callback appends are visited
  // too.
  for (uint32_t i = 0; i < array->len; ++i)
    function(array->pdata[i], user_data);
}

// Frees the slots at most, never the objects they point to. With free_storage false the caller
// owns the returned block, which is null if nothing was ever allocated.
extern "C" void** vexaeg_g_ptr_array_free(GPtrArray* array, bool free_storage) {
  vexa_assert(array);
  void** data = array->pdata;
  free(array);
  if (free_storage) {
    free(data);
    return nullptr;
  }
  return data;
}
