// Conversions between the core library's StringBuilder and native text
// buffers, behind the JIT internal calls that parameter conversions call.
//
// A StringBuilder is a chain of chunks reached from the builder itself (its
// last chunk): each has a char array, a link to the previous chunk, the
// characters it uses and the characters in all earlier chunks. Its length is
// the last chunk's used count plus offset; its capacity the last chunk's
// array length plus offset. To native, every chunk's text goes to its
// offset in one buffer sized for the capacity; back, the text (cut to the
// capacity) is spread over the chunks again.
#include <string.h>

#include <atomic>

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method-queries.h"
#include "utils/assert-text.h"
#include "utils/collector-services.h"

namespace {

struct ChunkFields {
  int32_t chars, previous, length, offset;
};

int32_t field_offset(VexaClass* klass, const char* name) {
  VexaClassField* field = vexa_class_get_field_from_name(klass, name);
  vexa_assert_text(field != nullptr, name);
  return field->offset;
}

const ChunkFields& chunk_fields() {
  static const ChunkFields fields = [] {
    VexaClass* klass = vexa_class_try_get_stringbuilder_class();
    vexa_assert_text(klass != nullptr, "StringBuilder");
    return ChunkFields{field_offset(klass, "chunkChars"), field_offset(klass, "chunkPrevious"),
                       field_offset(klass, "chunkLength"), field_offset(klass, "chunkOffset")};
  }();
  return fields;
}

template <typename T>
T& slot(VexaObject* chunk, int32_t offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<uint8_t*>(chunk) + offset);
}

VexaArray* chars_of(VexaObject* chunk) { return slot<VexaArray*>(chunk, chunk_fields().chars); }
VexaObject* previous_of(VexaObject* chunk) { return slot<VexaObject*>(chunk, chunk_fields().previous); }
int32_t& length_of(VexaObject* chunk) { return slot<int32_t>(chunk, chunk_fields().length); }
int32_t& offset_of(VexaObject* chunk) { return slot<int32_t>(chunk, chunk_fields().offset); }
uint16_t* units(VexaArray* chars) { return reinterpret_cast<uint16_t*>(chars->vector); }
int32_t size_of(VexaArray* chars) { return chars ? (int32_t)chars->max_length : 0; }

int32_t capacity_of(VexaObject* sb) { return size_of(chars_of(sb)) + offset_of(sb); }

void* alloc_or_error(size_t size, VexaError* error) {
  void* p = vexaeg_try_malloc(size);
  if (!p) vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", size);
  return p;
}

// Copies `length` units of `text` into the builder's chunks (the builder's
// capacity holds them), setting each chunk's used count.
void vexa_string_utf16_to_builder_copy(VexaObject* sb, const uint16_t* text, int32_t length) {
  vexa_assert_text(capacity_of(sb) >= length, "capacity >= string_len");
  for (VexaObject* chunk = sb; chunk; chunk = previous_of(chunk)) {
    VexaArray* chars = chars_of(chunk);
    const int32_t size = size_of(chars);
    const int32_t offset = offset_of(chunk);
    if (size && offset < length) {
      const int32_t count = length - offset < size ? length - offset : size;
      memcpy(units(chars), text + offset, (size_t)count * 2);
      length_of(chunk) = count;
    } else {
      length_of(chunk) = 0;
    }
  }
}

// A new builder of `capacity` through its .ctor(int).
VexaObjectHandle vexa_string_builder_new(int32_t capacity, VexaError* error) {
  static std::atomic<VexaMethod*> ctor{nullptr};
  VexaClass* klass = vexa_class_try_get_stringbuilder_class();
  vexa_assert_text(klass != nullptr, "StringBuilder");
  VexaMethod* m = ctor.load(std::memory_order_acquire);
  if (!m) {
    m = vexa_class_get_method_from_name(klass, ".ctor", 1);
    vexa_assert_text(m != nullptr, "StringBuilder:.ctor(int)");
    ctor.store(m, std::memory_order_release);
  }
  if (capacity < 0) capacity = 0;
  VexaObjectHandle sb = vexa_object_new_handle(klass, error);
  if (!is_ok(error)) return nullptr;
  void* params[] = {&capacity};
  vexa_runtime_invoke_handle_void(m, sb, params, error);
  if (!is_ok(error)) return nullptr;
  vexa_assert_text(size_of(chars_of(*sb)) >= capacity, "first chunk holds the capacity");
  return sb;
}

// The UTF-8 text decoded strictly and copied back, cut to the capacity;
// the chunk chain is cut to the last chunk first.
void vexa_string_utf8len_to_builder(VexaObject* sb, const char* text) {
  if (!sb || !text) return;
  long written = 0;
  GError* gerror = nullptr;
  uint16_t* wide = vexaeg_g_utf8_to_utf16(text, (long)strlen(text), nullptr, &written, &gerror);
  if (gerror) {
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(wide);
    return;
  }
  const int32_t capacity = capacity_of(sb);
  const int32_t n = written < capacity ? (int32_t)written : capacity;
  // The chain becomes one chunk of the whole capacity: cutting the link alone
  // would leave a last chunk that starts past the text, and lose it.
  if (previous_of(sb)) {
    VexaError error;
    error_init(&error);
    VexaArray* whole = vexa_array_new_checked(vexa_defaults.char_class, (uintptr_t)capacity, &error);
    if (!is_ok(&error)) {
      vexa_error_cleanup(&error);
      vexaeg_g_free(wide);
      return;
    }
    vexa_gc_wbarrier_set_field_internal(sb, &slot<VexaArray*>(sb, chunk_fields().chars),
                                        reinterpret_cast<VexaObject*>(whole));
    offset_of(sb) = 0;
    vexa_gc_wbarrier_set_field_internal(sb, &slot<VexaObject*>(sb, chunk_fields().previous), nullptr);
  }
  vexa_string_utf16_to_builder_copy(sb, wide, n);
  vexaeg_g_free(wide);
}

}  // namespace

extern "C" {

uint16_t* vexa_string_builder_to_utf16_impl(VexaObjectHandle handle, VexaError* error) {
  VexaObject* sb = vexa_handle_get(handle);
  if (!sb) return nullptr;
  const int32_t capacity = capacity_of(sb);
  auto* buf = static_cast<uint16_t*>(alloc_or_error(((size_t)capacity + 2) * 2, error));
  if (!buf) return nullptr;
  buf[capacity] = buf[capacity + 1] = 0;
  for (VexaObject* chunk = sb; chunk; chunk = previous_of(chunk)) {
    const int32_t length = length_of(chunk);
    const int32_t offset = offset_of(chunk);
    // A chunk that would reach past the buffer is never copied.
    if (length > 0 && offset >= 0 && offset + length <= capacity && length <= size_of(chars_of(chunk)))
      memcpy(buf + offset, units(chars_of(chunk)), (size_t)length * 2);
  }
  const int32_t length = length_of(sb) + offset_of(sb);
  buf[length >= 0 && length <= capacity ? length : capacity] = 0;
  return buf;
}

char* vexa_string_builder_to_utf8_impl(VexaObjectHandle handle, VexaError* error) {
  VexaObject* sb = vexa_handle_get(handle);
  if (!sb) return nullptr;
  uint16_t* wide = vexa_string_builder_to_utf16_impl(handle, error);
  if (!wide) return nullptr;
  const int32_t capacity = capacity_of(sb);
  const int32_t length = length_of(sb) + offset_of(sb);
  long written = 0;
  GError* gerror = nullptr;
  char* utf8 = vexaeg_g_utf16_to_utf8(wide, length, nullptr, &written, &gerror);
  vexaeg_g_free(wide);
  if (gerror) {
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(utf8);
    vexa_error_set_execution_engine(error, "Failed to convert StringBuilder from utf16 to utf8");
    return nullptr;
  }
  size_t size = (size_t)written + 1 > (size_t)capacity + 1 ? (size_t)written + 1 : (size_t)capacity + 1;
  auto* res = static_cast<char*>(alloc_or_error(size ? size : 4, error));
  if (res) {
    memcpy(res, utf8, (size_t)written);
    res[written] = 0;
  }
  vexaeg_g_free(utf8);
  return res;
}

void vexa_string_utf16_to_builder_impl(VexaObjectHandle handle, const uint16_t* text, VexaError*) {
  VexaObject* sb = vexa_handle_get(handle);
  if (!sb || !text) return;
  const int32_t length = (int32_t)vexaeg_utf16_len(text);
  const int32_t capacity = capacity_of(sb);
  vexa_string_utf16_to_builder_copy(sb, text, length < capacity ? length : capacity);
}

void vexa_string_utf8_to_builder_impl(VexaObjectHandle handle, const char* text, VexaError*) {
  vexa_string_utf8len_to_builder(vexa_handle_get(handle), text);
}

VexaObjectHandle vexa_string_utf16_to_builder2_impl(const uint16_t* text, VexaError* error) {
  if (!text) return nullptr;
  const int32_t length = (int32_t)vexaeg_utf16_len(text);
  VexaObjectHandle sb = vexa_string_builder_new(length, error);
  if (!sb) return nullptr;
  const int32_t capacity = capacity_of(*sb);
  vexa_string_utf16_to_builder_copy(*sb, text, length < capacity ? length : capacity);
  return sb;
}

VexaObjectHandle vexa_string_utf8_to_builder2_impl(const char* text, VexaError* error) {
  if (!text) return nullptr;
  VexaObjectHandle sb = vexa_string_builder_new((int32_t)strlen(text), error);
  if (!sb) return nullptr;
  vexa_string_utf8len_to_builder(*sb, text);
  return sb;
}

}  // extern "C"
