// Allocation of managed strings: by length, from UTF-16 units, from UTF-8
// and WTF-8 text, and the domain's shared empty string.
//
// Sizes are computed in size_t. A length above VEXA_STRING_MAX_LENGTH is
// refused as out of memory before the collector is asked: 2 × length + 22
// would no longer fit the collector's 31-bit object sizes, and in 32-bit
// arithmetic it would wrap to a small block that the characters overrun.
#include <string.h>

#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-vtable.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

// A null string is wrapped like any other, so the handle entry points need no failure branch of
// their own and leave the outcome in `error`.
VexaObjectHandle in_handle(VexaString* s) { return vexa_handle_new(reinterpret_cast<VexaObject*>(s), nullptr); }

// A string of `len` units converted from UTF-8 or WTF-8: the units in a
// temporary buffer, then copied.
VexaString* from_units(uint16_t* units, long len, VexaError* error) {
  VexaString* s = vexa_string_new_size_checked(len, error);
  if (s && len > 0) memcpy(s->chars, units, (size_t)len * 2);
  // The buffer is owned here and freed even when the allocation failed, so callers must not use
  // `units` after the call.
  vexaeg_g_free(units);
  return s;
}

}  // namespace

extern "C" {

VexaString* vexa_string_new_size_checked(intptr_t len, VexaError* error) {
  error_init(error);
  // Negative lengths must go before the cast to size_t: there -1 would wrap to a size of 20 bytes,
  // less than an empty string's 22.
  if (len < 0) {
    vexa_error_set_out_of_memory(error, "Could not allocate %i bytes", -1);
    return nullptr;
  }
  // A five-character string takes 2 * 5 + 22 = 32 bytes: header 16, length 4, characters 10,
  // terminator 2.
  size_t size = 2 * (size_t)len + VEXA_STRING_FIXED_SIZE;
  if (len > VEXA_STRING_MAX_LENGTH) {
    vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
    return nullptr;
  }
  // On failure `error` already holds the class's own failure, so it is not overwritten with out of
  // memory.
  VexaVTable* vtable = vexa_class_vtable_checked(vexa_defaults.string_class, error);
  if (!vtable) return nullptr;
  // The limit check above is what makes narrowing the length to 32 bits lossless.
  auto* s = reinterpret_cast<VexaString*>(vexa_gc_alloc_string(vtable, size, (int32_t)len));
  if (!s) vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
  return s;
}

VexaObjectHandle vexa_string_new_size_handle(intptr_t len, VexaError* error) {
  return in_handle(vexa_string_new_size_checked(len, error));
}

// The JIT's "ves_icall_string_alloc".
VexaString* ves_icall_string_alloc_impl(int32_t length) {
  VexaError error;
  VexaString* s = vexa_string_new_size_checked(length, &error);
  // The caller has no error parameter, so a failure is handed on as the thread's pending exception
  // alongside the null result.
  vexa_error_set_pending_exception_slow(&error);
  return s;
}

// The length is explicit, so zero units inside the text are copied too, and `text` is not read
// when `len` is 0.
VexaObjectHandle vexa_string_new_utf16_handle(const uint16_t* text, intptr_t len, VexaError* error) {
  VexaString* s = vexa_string_new_size_checked(len, error);
  if (s && len > 0) memcpy(s->chars, text, (size_t)len * 2);
  return in_handle(s);
}

// Null data gives a null string with no error set. Otherwise the data must end in a zero unit,
// which stops the count and is not included in it.
VexaString* vexa_string_from_utf16_checked(const uint16_t* data, VexaError* error) {
  error_init(error);
  if (!data) return nullptr;
  intptr_t len = 0;
  while (data[len]) len++;
  VexaString* s = vexa_string_new_size_checked(len, error);
  if (s && len > 0) memcpy(s->chars, data, (size_t)len * 2);
  return s;
}

// `length` counts bytes while `written` counts UTF-16 units: the two bytes C3 A9 become one unit.
// Text that does not convert is reported as an argument error.
VexaString* vexa_string_new_len_checked(const char* text, unsigned int length, VexaError* error) {
  error_init(error);
  GError* gerror = nullptr;
  long written = 0;
  uint16_t* units = vexaeg_g_utf8_to_utf16(text, (long)length, nullptr, &written, &gerror);
  if (gerror) {
    vexa_error_set_argument(error, "string", gerror->message);
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(units);
    return nullptr;
  }
  return from_units(units, written, error);
}

VexaObjectHandle vexa_string_new_utf8_len(const char* text, unsigned int length, VexaError* error) {
  return in_handle(vexa_string_new_len_checked(text, length, error));
}

// Takes zero-terminated text, and reports a failed conversion as an execution engine error instead
// of an argument error.
VexaString* vexa_string_new_checked(const char* text, VexaError* error) {
  error_init(error);
  GError* gerror = nullptr;
  long written = 0;
  uint16_t* units = vexaeg_g_utf8_to_utf16(text, (long)strlen(text), nullptr, &written, &gerror);
  if (gerror) {
    vexa_error_set_execution_engine(error, "String conversion error: %s", gerror->message);
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(units);
    return nullptr;
  }
  return from_units(units, written, error);
}

VexaObjectHandle vexa_string_new_handle(const char* text, VexaError* error) {
  return in_handle(vexa_string_new_checked(text, error));
}

// WTF-8 also admits lone surrogates, which strict UTF-8 rejects. A failed conversion returns null
// and leaves `error` clear.
VexaString* vexa_string_new_wtf8_len_checked(const char* text, unsigned int length, VexaError* error) {
  error_init(error);
  GError* gerror = nullptr;
  long written = 0;
  uint16_t* units = eg_wtf8_to_utf16(text, (long)length, nullptr, &written, &gerror);
  if (gerror) {
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(units);
    return nullptr;
  }
  return from_units(units, written, error);
}

VexaString* vexa_string_new_wrapper_internal_impl(const char* text) {
  VexaError error;
  VexaString* s = vexa_string_new_checked(text, &error);
  // Only running out of memory trips the assertion; after any other failure the error is discarded
  // and the caller sees just null.
  vexa_assert_text(vexa_error_get_error_code(&error) != VEXA_ERROR_OUT_OF_MEMORY, "is_ok (error)");
  vexa_error_cleanup(&error);
  return s;
}

VexaString* vexa_string_new(const char* text) {
  VexaString* s;
  VEXA_ENTER_GC_UNSAFE;
  s = vexa_string_new_wrapper_internal_impl(text);
  VEXA_EXIT_GC_UNSAFE;
  return s;
}

// Hands out the domain's one shared object without allocating, so the domain's empty string must
// be set before the first call.
VexaString* vexa_string_empty_internal(VexaDomain* domain) {
  vexa_assert(domain);
  vexa_assert(domain->empty_string);
  return reinterpret_cast<VexaString*>(domain->empty_string);
}

VexaObjectHandle vexa_string_empty_handle(void) { return in_handle(vexa_string_empty_internal(vexa_get_root_domain())); }

}  // extern "C"
