// The string and native-memory helpers that marshalling wrappers call as JIT
// internal calls: managed strings to UTF-8, UTF-16 and BSTR buffers and back,
// strings in fixed-size inline buffers, char arrays in inline buffers,
// arrays passed in place, and the marshalling allocator.
//
// On this platform the ANSI and "T" forms are UTF-8. A BSTR points 8 bytes
// into a zeroed heap block whose size is a multiple of 16; the 32-bit byte
// length sits in the 4 bytes before the characters and a terminator follows
// them. Handle-convention helpers report failures through their VexaError,
// which the wrapper raises as a managed exception; they then return null.
#include <string.h>

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"

namespace {

constexpr size_t kBstrHeader = 8;

VexaString* string_of(VexaObjectHandle h) { return h ? reinterpret_cast<VexaString*>(*h) : nullptr; }

// A zeroed block of header + payload + terminator bytes, rounded up to 16;
// the BSTR pointer (8 bytes in) with the byte length before it. Null when the
// allocation fails or the length does not fit the 32-bit count.
char* bstr_alloc(size_t payload_bytes, size_t terminator_bytes) {
  if (payload_bytes > UINT32_MAX - 64) return nullptr;
  size_t size = (kBstrHeader + payload_bytes + terminator_bytes + 15) & ~size_t{15};
  auto* block = static_cast<char*>(vexaeg_try_malloc(size));
  if (!block) return nullptr;
  memset(block, 0, size);
  uint32_t count = static_cast<uint32_t>(payload_bytes);
  memcpy(block + kBstrHeader - sizeof(count), &count, sizeof(count));
  return block + kBstrHeader;
}

uint32_t bstr_byte_length(const void* bstr) {
  uint32_t count;
  memcpy(&count, static_cast<const char*>(bstr) - sizeof(count), sizeof(count));
  return count;
}

void* alloc_or_error(size_t size, VexaError* error) {
  if (size == 0) size = 4;
  void* res = vexaeg_try_malloc(size);
  if (!res) vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
  return res;
}

VexaObjectHandle string_from_utf8(const char* text, size_t length, VexaError* error) {
  if (length > UINT32_MAX) {
    vexa_error_set_argument(error, "string", "The native string is too long.");
    return nullptr;
  }
  return vexa_string_new_utf8_len(text, static_cast<unsigned>(length), error);
}

}  // namespace

extern "C" {

// The characters of the string inside the object: no copy.
void* vexa_marshal_string_to_utf16(VexaString* s) { return s ? vexa_string_chars(s) : nullptr; }

uint16_t* vexa_marshal_string_to_utf16_copy_impl(VexaObjectHandle str, VexaError* error) {
  VexaString* s = string_of(str);
  if (!s) return nullptr;
  size_t length = static_cast<size_t>(vexa_string_length(s));
  auto* res = static_cast<uint16_t*>(alloc_or_error((length + 1) * 2, error));
  if (!res) return nullptr;
  memcpy(res, vexa_string_chars(string_of(str)), length * 2);
  res[length] = 0;
  return res;
}

char* vexa_string_to_utf8str_impl(VexaObjectHandle str, VexaError* error) {
  return vexa_string_handle_to_utf8(str, error);
}

VexaObjectHandle vexa_string_new_len_wrapper_impl(const char* text, uint32_t length, VexaError* error) {
  return text ? vexa_string_new_utf8_len(text, length, error) : nullptr;
}

// The UTF-8 bytes before the first NUL among the first length - 1 bytes.
VexaObjectHandle vexa_string_from_byvalstr_impl(const char* data, int32_t length, VexaError* error) {
  if (!data || length <= 0) return nullptr;
  size_t limit = static_cast<size_t>(length) - 1;
  const void* nul = memchr(data, 0, limit);
  size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - data) : limit;
  return string_from_utf8(data, n, error);
}

VexaObjectHandle vexa_string_from_byvalwstr_impl(const uint16_t* data, int32_t length, VexaError* error) {
  if (!data || length < 0) return nullptr;
  int32_t n = 0;
  while (n < length && data[n]) n++;
  return vexa_string_new_utf16_handle(data, n, error);
}

// At most size - 1 UTF-8 bytes and a NUL; the whole buffer zeroed first.
void vexa_string_to_byvalstr_impl(char* dest, VexaObjectHandle str, int32_t size, VexaError* error) {
  if (!dest || size <= 0) return;
  memset(dest, 0, static_cast<size_t>(size));
  if (!string_of(str)) return;
  long length = 0;
  VexaString* s = string_of(str);
  char* utf8 = vexa_utf16_to_utf8len(vexa_string_chars(s), vexa_string_length(s), &length, error);
  if (!utf8) return;
  size_t n = static_cast<size_t>(length) < static_cast<size_t>(size) - 1 ? static_cast<size_t>(length)
                                                                          : static_cast<size_t>(size) - 1;
  memcpy(dest, utf8, n);
  vexaeg_g_free(utf8);
}

// min(length, size) characters with a NUL at min(length, size - 1).
void vexa_string_to_byvalwstr_impl(uint16_t* dest, VexaObjectHandle str, int32_t size, VexaError*) {
  if (!dest || size <= 0) return;
  VexaString* s = string_of(str);
  if (!s) {
    memset(dest, 0, static_cast<size_t>(size) * 2);
    return;
  }
  int32_t length = vexa_string_length(s);
  int32_t n = length < size ? length : size;
  memcpy(dest, vexa_string_chars(s), static_cast<size_t>(n) * 2);
  dest[length < size - 1 ? length : size - 1] = 0;
}

// BSTRs.

char* vexa_ptr_to_ansibstr(const char* bytes, size_t length) {
  char* res = bstr_alloc(length, 1);
  if (res && bytes) memcpy(res, bytes, length);
  return res;
}

uint16_t* vexa_string_to_bstr_impl(VexaObjectHandle str, VexaError*) {
  VexaString* s = string_of(str);
  if (!s) return nullptr;
  size_t length = static_cast<size_t>(vexa_string_length(s));
  auto* res = reinterpret_cast<uint16_t*>(bstr_alloc(length * 2, 2));
  if (res) memcpy(res, vexa_string_chars(string_of(str)), length * 2);
  return res;
}

VexaObjectHandle vexa_string_from_bstr_icall_impl(const uint16_t* bstr, VexaError* error) {
  if (!bstr) return nullptr;
  return vexa_string_new_utf16_handle(bstr, bstr_byte_length(bstr) / 2, error);
}

void vexa_free_bstr(void* bstr) {
  if (bstr) vexaeg_g_free(static_cast<char*>(bstr) - kBstrHeader);
}

char* vexa_string_to_ansibstr_impl(VexaObjectHandle str, VexaError* error) {
  if (!string_of(str)) return nullptr;
  char* utf8 = vexa_string_handle_to_utf8(str, error);
  if (!utf8) return nullptr;
  char* res = vexa_ptr_to_ansibstr(utf8, strlen(utf8));
  vexaeg_g_free(utf8);
  return res;
}

void* vexa_string_to_tbstr_impl(VexaObjectHandle str, VexaError* error) { return vexa_string_to_ansibstr_impl(str, error); }

VexaObjectHandle vexa_string_from_ansibstr_impl(const char* bstr, VexaError* error) {
  if (!bstr) return nullptr;
  return string_from_utf8(bstr, bstr_byte_length(bstr), error);
}

VexaObjectHandle vexa_string_from_tbstr_impl(const void* bstr, VexaError* error) {
  return vexa_string_from_ansibstr_impl(static_cast<const char*>(bstr), error);
}

// Arrays and char buffers.

void* vexa_array_to_lparray_impl(VexaObjectHandle array, VexaError*) {
  if (!array || !*array) return nullptr;
  return reinterpret_cast<VexaArray*>(*array)->vector;
}

void vexa_free_lparray_impl(VexaObjectHandle, void**, VexaError*) {}

// SAFEARRAY conversion is not supported: only null passes.
void* vexa_array_to_savearray_impl(VexaObjectHandle array, VexaError* error) {
  if (array && *array) vexa_error_set_not_supported(error, "SAFEARRAY marshalling is not supported.");
  return nullptr;
}

// The UTF-8 bytes of an inline buffer decoded into a char array; invalid
// UTF-8 leaves the array as it was.
void vexa_byvalarray_to_byte_array_impl(VexaObjectHandle array, const char* native, uint32_t length, VexaError*) {
  if (!array || !*array || !native) return;
  long written = 0;
  uint16_t* units = vexaeg_g_utf8_to_utf16(native, static_cast<long>(length), nullptr, &written, nullptr);
  if (!units) return;
  auto* a = reinterpret_cast<VexaArray*>(*array);
  uintptr_t n = static_cast<uintptr_t>(written) < vexa_array_length(a) ? static_cast<uintptr_t>(written)
                                                                       : vexa_array_length(a);
  memcpy(a->vector, units, n * 2);
  vexaeg_g_free(units);
}

// The characters of a char array as UTF-8, at most size bytes, no terminator.
void vexa_array_to_byte_byvalarray_impl(void* native, VexaObjectHandle array, int32_t size, VexaError* error) {
  if (!native || !array || !*array || size <= 0) return;
  auto* a = reinterpret_cast<VexaArray*>(*array);
  GError* gerror = nullptr;
  long written = 0;
  char* utf8 = vexaeg_g_utf16_to_utf8(reinterpret_cast<const uint16_t*>(a->vector),
                                      static_cast<long>(vexa_array_length(a)), nullptr, &written, &gerror);
  if (gerror) {
    vexa_error_set_argument(error, "string", gerror->message);
    vexaeg_g_error_free(gerror);
    return;
  }
  size_t n = static_cast<size_t>(written) < static_cast<size_t>(size) ? static_cast<size_t>(written)
                                                                      : static_cast<size_t>(size);
  memcpy(native, utf8, n);
  vexaeg_g_free(utf8);
}

// The marshalling allocator.

void* ves_icall_marshal_alloc_impl(size_t size, VexaError* error) { return alloc_or_error(size, error); }

void vexa_marshal_free(void* ptr) { vexaeg_g_free(ptr); }

void vexa_marshal_free_array(void** ptrs, int32_t count) {
  if (!ptrs) return;
  for (int32_t i = 0; i < count; i++) vexaeg_g_free(ptrs[i]);
}

}  // extern "C"
