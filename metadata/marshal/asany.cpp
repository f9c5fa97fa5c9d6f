// As-any marshalling: an argument declared as object with the as-any native
// type is turned into a native pointer by its run-time type before a
// platform call, and what the callee wrote is copied back afterwards.
//
// Strings cross as a new native copy in the requested encoding; boxed
// primitives, blittable and explicit-layout value types and arrays of them
// cross in place (the address of their data); other formatted classes and
// structures through a native buffer filled and read back by the class's
// structure wrappers; char arrays as a UTF-8 copy written back into the
// array. Everything else is refused with ArgumentException.
#include <string.h>

#include <algorithm>

#include "metadata/marshal/asany.h"

#include "eglib/encoding.h"
#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/native-layout.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/marshal-icalls.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/objects/runtime-invoke.h"
#include "metadata/objects/string-convert.h"
#include "metadata/services/jit-icall-ids.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "utils/error.h"

namespace {

// The most UTF-8 bytes one UTF-16 unit takes.
constexpr size_t kUtf8PerUnit = 3;

bool has_layout(VexaClass* klass) { return (vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) != 0; }

bool out_only(int32_t attrs) { return (attrs & (VEXA_PARAM_ATTR_IN | VEXA_PARAM_ATTR_OUT)) == VEXA_PARAM_ATTR_OUT; }

// A value type whose managed form is its native form.
bool crosses_in_place(VexaClass* klass) {
  return m_class_is_valuetype(klass) &&
         ((vexa_class_get_flags(klass) & VEXA_TYPE_ATTR_LAYOUT_MASK) == VEXA_TYPE_ATTR_EXPLICIT_LAYOUT ||
          vexa_class_test_flag(klass, VEXA_CLASS_BLITTABLE) || m_class_is_enumtype(klass));
}

void* data_of(VexaObject* obj) { return reinterpret_cast<uint8_t*>(obj) + VEXA_OBJECT_HEADER_SIZE; }

void refuse(VexaError* error) {
  vexa_error_set_argument(error, nullptr, "No PInvoke conversion exists for value passed to Object-typed parameter.");
}

// The wrappers only ask for the encodings of a platform call's character
// sets, so another one is a broken invariant.
[[noreturn]] void unsupported_encoding(int32_t encoding) {
  vexaeg_g_error("%s", vexa_not_built_message("The AsAny conversion of string encoding %d", encoding));
  __builtin_unreachable();
}

void* string_to_native(VexaObjectHandle obj, int32_t encoding, VexaError* error) {
  switch (encoding) {
    case VEXA_NATIVE_LPSTR:
    case VEXA_NATIVE_UTF8STR:
      return vexa_string_handle_to_utf8(obj, error);
    case VEXA_NATIVE_LPWSTR:
      return vexa_marshal_string_to_utf16_copy_impl(obj, error);
    default:
      unsupported_encoding(encoding);
  }
}

// The array's characters as UTF-8 in a zeroed buffer room enough for any
// text of that many units, so the copy back reads inside it whatever the
// callee left there.
char* chars_to_utf8(VexaArray* array, VexaError* error) {
  const size_t capacity = array->max_length * kUtf8PerUnit + 1;
  auto* buffer = static_cast<char*>(vexaeg_try_malloc(capacity));
  if (!buffer) {
    vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", capacity);
    return nullptr;
  }
  memset(buffer, 0, capacity);
  long length = 0;
  char* text = vexa_utf16_to_utf8len(reinterpret_cast<const uint16_t*>(array->vector), array->max_length, &length,
                                     error);
  if (!text) {
    vexaeg_g_free(buffer);
    return nullptr;
  }
  memcpy(buffer, text, std::min((size_t)length, capacity - 1));
  vexaeg_g_free(text);
  return buffer;
}

// The callee's text back into the array: as many units as the array holds,
// the rest zeroed; a text that is not UTF-8 leaves the array as it was.
void utf8_to_chars(const char* buffer, VexaArray* array) {
  const size_t capacity = array->max_length * kUtf8PerUnit + 1;
  long written = 0;
  uint16_t* units = vexaeg_g_utf8_to_utf16(buffer, (long)strnlen(buffer, capacity - 1), nullptr, &written, nullptr);
  if (!units) return;
  const size_t count = std::min((size_t)written, (size_t)array->max_length);
  memcpy(array->vector, units, count * 2);
  memset(array->vector + count * 2, 0, (array->max_length - count) * 2);
  vexaeg_g_free(units);
}

void* array_to_native(VexaObjectHandle obj, VexaClass* klass, int32_t attrs, VexaError* error) {
  auto* array = reinterpret_cast<VexaArray*>(vexa_handle_get(obj));
  VexaClass* eklass = klass->element_class;
  const bool is_char = eklass == vexa_defaults.char_class;
  if (((attrs & VEXA_PARAM_ATTR_IN) && !is_char) || klass->rank > 1 ||
      (array->bounds && array->bounds->lower_bound != 0) || !has_layout(eklass)) {
    refuse(error);
    return nullptr;
  }
  if (is_char) return chars_to_utf8(array, error);
  vexa_marshal_load_type_info(eklass);  // settles the blittable flag
  if (crosses_in_place(eklass)) return array->vector;
  refuse(error);
  return nullptr;
}

void* structure_to_native(VexaObjectHandle obj, VexaClass* klass, int32_t attrs, VexaError* error) {
  if (!has_layout(klass)) {
    refuse(error);
    return nullptr;
  }
  uint32_t size = (uint32_t)vexa_class_native_size(klass, nullptr);  // settles the blittable flag
  if (crosses_in_place(klass)) return data_of(vexa_handle_get(obj));
  if (!size) size = 4;
  void* buffer = vexaeg_try_malloc(size);
  if (!buffer) {
    vexa_error_set_out_of_memory(error, "Could not allocate %zu bytes", (size_t)size);
    return nullptr;
  }
  // An [Out]-only buffer is not filled; zeroed, it reads back as nulls
  // where the callee wrote nothing.
  memset(buffer, 0, size);
  if (out_only(attrs)) return buffer;
  bool delete_old = false;
  void* params[] = {vexa_handle_get(obj), &buffer, &delete_old};
  vexa_runtime_invoke_handle_void(vexa_marshal_get_struct_to_ptr(klass), nullptr, params, error);
  if (!is_ok(error)) {
    vexaeg_g_free(buffer);
    return nullptr;
  }
  return buffer;
}

void structure_from_native(VexaObjectHandle obj, VexaClass* klass, void* native, int32_t attrs, VexaError* error) {
  if (crosses_in_place(klass)) return;
  if (attrs & VEXA_PARAM_ATTR_OUT) {
    void* params[] = {&native, vexa_handle_get(obj)};
    vexa_runtime_invoke_handle_void(vexa_marshal_get_ptr_to_struct(klass), nullptr, params, error);
    if (!is_ok(error)) return;
  }
  if (!out_only(attrs)) vexa_struct_delete_old(klass, static_cast<char*>(native));
  vexaeg_g_free(native);
}

}  // namespace

extern "C" {

int vexa_marshal_emit_asany(VexaMethodBuilder* mb, int argnum, uint16_t attrs, int32_t encoding, int conv_arg,
                            MarshalAction action) {
  switch (action) {
    case MARSHAL_ACTION_CONV_IN:
      conv_arg = vexa_mb_add_local(mb, m_class_get_byval_arg(vexa_defaults.int_class));
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_icon(mb, encoding);
      vexa_mb_emit_icon(mb, attrs);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_asany);
      vexa_mb_emit_stloc(mb, (uint32_t)conv_arg);
      break;
    case MARSHAL_ACTION_PUSH:
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      break;
    case MARSHAL_ACTION_CONV_OUT:
      vexa_mb_emit_ldarg(mb, (uint32_t)argnum);
      vexa_mb_emit_ldloc(mb, (uint32_t)conv_arg);
      vexa_mb_emit_icon(mb, encoding);
      vexa_mb_emit_icon(mb, attrs);
      vexa_mb_emit_icall_id(mb, VEXA_JIT_ICALL_vexa_marshal_free_asany);
      break;
    default:
      vexaeg_g_error("as-any marshalling has no action %d", (int)action);
  }
  return conv_arg;
}

void* vexa_marshal_asany_impl(VexaObjectHandle obj, int32_t encoding, int32_t attrs, VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(obj)) return nullptr;
  VexaClass* klass = vexa_object_get_class(vexa_handle_get(obj));
  switch (klass->byval_arg.type) {
    case VEXA_TYPE_STRING:
      return string_to_native(obj, encoding, error);
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_CLASS:
      return structure_to_native(obj, klass, attrs, error);
    case VEXA_TYPE_BOOLEAN:
    case VEXA_TYPE_CHAR:
    case VEXA_TYPE_I1:
    case VEXA_TYPE_U1:
    case VEXA_TYPE_I2:
    case VEXA_TYPE_U2:
    case VEXA_TYPE_I4:
    case VEXA_TYPE_U4:
    case VEXA_TYPE_I8:
    case VEXA_TYPE_U8:
    case VEXA_TYPE_R4:
    case VEXA_TYPE_R8:
    case VEXA_TYPE_PTR:
    case VEXA_TYPE_I:
      return data_of(vexa_handle_get(obj));
    case VEXA_TYPE_SZARRAY:
      return array_to_native(obj, klass, attrs, error);
    default:
      refuse(error);
      return nullptr;
  }
}

void vexa_marshal_free_asany_impl(VexaObjectHandle obj, void* native, int32_t encoding, int32_t attrs,
                                  VexaError* error) {
  if (VEXA_HANDLE_IS_NULL(obj)) return;
  VexaClass* klass = vexa_object_get_class(vexa_handle_get(obj));
  switch (klass->byval_arg.type) {
    case VEXA_TYPE_STRING:
      if (encoding != VEXA_NATIVE_LPSTR && encoding != VEXA_NATIVE_LPWSTR && encoding != VEXA_NATIVE_UTF8STR)
        unsupported_encoding(encoding);
      vexaeg_g_free(native);
      return;
    case VEXA_TYPE_SZARRAY:
      if (klass->element_class == vexa_defaults.char_class && native) {
        utf8_to_chars(static_cast<const char*>(native), reinterpret_cast<VexaArray*>(vexa_handle_get(obj)));
        vexaeg_g_free(native);
      }
      return;
    case VEXA_TYPE_VALUETYPE:
    case VEXA_TYPE_CLASS:
      if (native) structure_from_native(obj, klass, native, attrs, error);
      return;
    default:
      return;
  }
}

}  // extern "C"
