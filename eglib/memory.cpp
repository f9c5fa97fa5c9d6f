/*
 * Allocation wrappers of the container library.
 *
 * Every block comes from the system allocator, so any of them may be released
 * with vexaeg_g_free. Zero-byte requests give null without allocating. A
 * failed allocation is fatal: an error-level log "Could not allocate ..."
 * whose default handler stops the process; should an installed handler return
 * instead, the process aborts here, so callers never see null for a non-zero
 * request. Sizes are printed as unsigned 64-bit values, so large requests
 * show their real size.
 */
#include "eglib/glib.h"

#include <string.h>

namespace {

// Decimal text of a 128-bit product, for overflowing count × size requests.
const char* u128_text(unsigned __int128 value, char (&buffer)[48]) {
  char* p = buffer + sizeof(buffer) - 1;
  *p = '\0';
  do {
    *--p = (char)('0' + (int)(value % 10));
    value /= 10;
  } while (value != 0);
  return p;
}

[[noreturn]] void fail_size(size_t size) {
  vexaeg_g_error("Could not allocate %zu bytes", size);
}

[[noreturn]] void fail_count(size_t count, size_t element_size) {
  char buffer[48];
  const char* total = u128_text((unsigned __int128)count * element_size, buffer);
  vexaeg_g_error("Could not allocate %s (%zu * %zu) bytes", total, count, element_size);
}

}  // namespace

extern "C" void* vexaeg_malloc(size_t size) {
  if (size == 0)
    return nullptr;
  void* block = malloc(size);
  if (G_UNLIKELY(!block))
    fail_size(size);
  return block;
}

extern "C" void* vexaeg_g_calloc(size_t count, size_t element_size) {
  if (count == 0 || element_size == 0)
    return nullptr;
  void* block = calloc(count, element_size);
  if (G_UNLIKELY(!block))
    fail_count(count, element_size);
  return block;
}

extern "C" void* vexaeg_malloc0(size_t size) {
  return vexaeg_g_calloc(1, size);
}

extern "C" size_t vexaeg_size_mul_checked(size_t count, size_t element_size) {
  size_t total;
  if (G_UNLIKELY(__builtin_mul_overflow(count, element_size, &total)))
    fail_count(count, element_size);
  return total;
}

extern "C" void* vexaeg_malloc_n(size_t count, size_t element_size) {
  size_t total = vexaeg_size_mul_checked(count, element_size);
  if (total == 0)
    return nullptr;
  void* block = malloc(total);
  if (G_UNLIKELY(!block))
    fail_count(count, element_size);
  return block;
}

extern "C" void* vexaeg_realloc(void* block, size_t size) {
  if (size == 0) {
    free(block);
    return nullptr;
  }
  void* grown = realloc(block, size);
  if (G_UNLIKELY(!grown))
    fail_size(size);
  return grown;
}

extern "C" void* vexaeg_g_memdup(const void* source, size_t size) {
  if (!source || size == 0)
    return nullptr;
  void* copy = vexaeg_malloc(size);
  memcpy(copy, source, size);
  return copy;
}

extern "C" void* vexaeg_try_malloc(size_t size) {
  if (size == 0)
    return nullptr;
  return malloc(size);
}

extern "C" void vexaeg_g_free(void* block) {
  free(block);
}

extern "C" void vexa_free(void* block) {
  free(block);
}
