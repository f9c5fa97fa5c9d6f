// Unsafe accessors (see unsafe-accessor.h).
//
// The attribute is read with the native blob decoder: one constructor
// argument (the kind) and an optional named property "Name". The target
// search first walks the class's MethodDef rows without setting up the class
// (only for a plain class whose methods are not set up yet), then its method
// list. Both compare signatures with custom modifiers ignored; when that
// finds two candidates the search is repeated with exact comparison, and
// only a single exact match resolves it.
#include "metadata/reflection/unsafe-accessor.h"

#include <string.h>

#include <atomic>
#include <mutex>

#include "metadata/image/metadata-tables.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/unsafe-accessor-wrapper.h"
#include "metadata/reflection/custom-attr-decode.h"
#include "metadata/reflection/custom-attr-lists.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/method.h"

namespace {

constexpr const char* kAmbiguous = "Ambiguity in binding of UnsafeAccessorAttribute.";

// The core library's attribute class, looked up once; null when it lacks it.
VexaClass* accessor_attribute_class() {
  static std::atomic<int> looked_up{0};
  static std::atomic<VexaClass*> klass{nullptr};
  if (!looked_up.load(std::memory_order_acquire)) {
    klass.store(vexa_class_try_load_from_name(vexa_defaults.corlib, "System.Runtime.CompilerServices",
                                              "UnsafeAccessorAttribute"),
                std::memory_order_release);
    looked_up.store(1, std::memory_order_release);
  }
  return klass.load(std::memory_order_acquire);
}

VexaMemoryManager* owning_mem_manager(VexaMethod* method) {
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    if (VexaMemoryManager* owner = reinterpret_cast<VexaMethodInflated*>(method)->owner) return owner;
  }
  return vexa_class_get_mem_manager(method->klass);
}

// Reads the kind and the Name property from a decoded blob; false when the
// blob does not have the attribute's shape.
bool read_attr_data(VexaMethod* method, VexaDecodeCustomAttr* decoded, int32_t* kind, const char** member_name) {
  if (decoded->typed_args_num != 1 || !decoded->typed_args[0]) return false;
  const VexaCustomAttrValue* arg = decoded->typed_args[0];
  if (arg->type == VEXA_TYPE_STRING || arg->type == VEXA_TYPE_CLASS || arg->type == VEXA_TYPE_SZARRAY ||
      arg->type == VEXA_TYPE_OBJECT)
    return false;
  memcpy(kind, arg->value, sizeof(int32_t));
  for (int32_t j = 0; j < decoded->named_args_num; j++) {
    const VexaCattrNamedArg& info = decoded->named_args_info[j];
    const VexaCustomAttrValue* value = decoded->named_args[j];
    if (!info.prop || strcmp(info.prop->name, "Name") != 0 || !value || value->type != VEXA_TYPE_STRING) continue;
    // The decoder checked the string's bounds.
    const char* text;
    uint32_t len = vexa_metadata_decode_value(static_cast<const char*>(value->value), &text);
    char* copy = static_cast<char*>(vexa_mem_manager_alloc(owning_mem_manager(method), len + 1));
    memcpy(copy, text, len);
    copy[len] = '\0';
    *member_name = copy;
  }
  return true;
}

bool signatures_match(VexaMethodSignature* candidate, VexaMethodSignature* wanted, bool ignore_cmods) {
  if (wanted->call_convention == VEXA_CALL_VARARG)
    return ignore_cmods ? vexa_metadata_signature_equal_vararg_ignore_custom_modifier(candidate, wanted)
                        : vexa_metadata_signature_equal_vararg(candidate, wanted);
  return ignore_cmods ? vexa_metadata_signature_equal_ignore_custom_modifier(candidate, wanted)
                      : vexa_metadata_signature_equal(candidate, wanted);
}

void set_ambiguous(VexaError* error) {
  vexa_error_set_generic_error(error, "System.Reflection", "AmbiguousMatchException", "%s", kAmbiguous);
}

bool simple_search_applies(VexaClass* klass, VexaClass* in_class) {
  return klass->type_token && !vexa_image_is_dynamic(klass->image) && !klass->methods && !klass->rank &&
         klass == in_class && m_class_get_class_kind(klass) != VEXA_CLASS_GINST;
}

// Over the MethodDef rows of `klass`.
VexaMethod* simple_search(VexaClass* klass, const char* name, VexaMethodSignature* sig, bool ignore_cmods,
                          VexaError* error) {
  VexaImage* image = klass->image;
  const VexaTableInfo* methods = vexa_image_get_table_info(image, VEXA_TABLE_METHOD);
  uint32_t rows = vexa_image_get_table_rows(image, VEXA_TABLE_METHOD);
  uint32_t first = vexa_class_get_first_method_idx(klass);
  uint32_t count = vexa_class_get_method_count(klass);
  VexaMethod* found = nullptr;
  for (uint32_t i = 0; i < count; i++) {
    uint32_t row = first + i + 1;
    uint32_t physical = vexa_metadata_translate_token_index(image, VEXA_TABLE_METHOD, row);
    if (physical == 0 || physical > rows) break;
    const char* row_name =
        vexa_metadata_string_heap(image, vexa_metadata_decode_row_col(methods, (int)physical - 1, VEXA_METHOD_NAME));
    if (!row_name || strcmp(row_name, name) != 0) continue;
    VexaMethod* m = vexa_get_method_checked(image, 0x06000000u | row, klass, nullptr, error);
    if (!m) return nullptr;
    VexaMethodSignature* msig = vexa_method_signature_checked(m, error);
    if (!msig) return nullptr;
    if (!signatures_match(msig, sig, ignore_cmods)) continue;
    if (found) {
      if (ignore_cmods) {
        VexaMethod* exact = simple_search(klass, name, sig, false, error);
        if (exact || !is_ok(error)) return exact;
      }
      set_ambiguous(error);
      return nullptr;
    }
    found = m;
  }
  return found;
}

// Over the method list of `klass`; `*index` gets the match's position.
VexaMethod* slow_search(VexaClass* klass, const char* name, VexaMethodSignature* sig, bool ignore_cmods,
                        uint32_t* index, VexaError* error) {
  VexaMethod** methods = vexa_class_get_methods(klass);
  uint32_t count = vexa_class_get_method_count(klass);
  VexaMethod* found = nullptr;
  for (uint32_t i = 0; methods && i < count; i++) {
    VexaMethod* m = methods[i];
    if (!m || strcmp(m->name, name) != 0) continue;
    VexaMethodSignature* msig = vexa_method_signature_checked(m, error);
    if (!msig) return nullptr;
    if (!signatures_match(msig, sig, ignore_cmods)) continue;
    if (found) {
      if (ignore_cmods) {
        VexaMethod* exact = slow_search(klass, name, sig, false, index, error);
        if (exact || !is_ok(error)) return exact;
      }
      set_ambiguous(error);
      return nullptr;
    }
    found = m;
    *index = i;
  }
  return found;
}

}  // namespace

extern "C" {

bool vexa_method_get_unsafe_accessor_attr_data(VexaMethod* method, int32_t* kind, const char** member_name,
                                               VexaError* error) {
  error_init(error);
  // The wrapper generator sits below this layer: it finds targets through
  // the search it is handed here, before the first accessor is compiled
  // (when the program has the generator at all).
  static std::once_flag install;
  std::call_once(install, [] {
    if (vexa_marshal_install_unsafe_accessor_find)
      vexa_marshal_install_unsafe_accessor_find(vexa_unsafe_accessor_find_method);
  });
  VexaCustomAttrInfo* list = vexa_custom_attrs_from_method_checked(method, error);
  if (!list) return false;
  VexaClass* attr_class = accessor_attribute_class();
  const VexaCustomAttrEntry* entry = nullptr;
  for (int32_t i = 0; attr_class && i < list->num_attrs && !entry; i++)
    if (list->attrs[i].ctor && list->attrs[i].ctor->klass == attr_class) entry = &list->attrs[i];
  bool found = false;
  if (entry) {
    VexaDecodeCustomAttr* decoded = vexa_reflection_create_custom_attr_data_args_noalloc(
        m_class_get_image(attr_class), entry->ctor, reinterpret_cast<const char*>(entry->data), entry->data_size,
        error);
    if (decoded) found = read_attr_data(method, decoded, kind, member_name);
    vexa_reflection_free_custom_attr_data_args_noalloc(decoded);
    // A malformed blob makes the method no accessor.
    vexa_error_cleanup(error);
    error_init(error);
  }
  vexa_custom_attrs_free(list);
  return found;
}

VexaMethod* vexa_unsafe_accessor_find_method(VexaClass* klass, const char* member_name, VexaMethodSignature* sig,
                                             VexaClass* in_class, VexaError* error) {
  error_init(error);
  if (sig->call_convention != VEXA_CALL_VARARG && simple_search_applies(klass, in_class)) {
    VexaMethod* m = simple_search(klass, member_name, sig, true, error);
    if (m || !is_ok(error)) return m;
  }
  vexa_class_setup_methods(klass);
  if (vexa_class_has_failure(klass) || !vexa_class_get_methods(klass)) {
    VexaError cause;
    error_init(&cause);
    vexa_error_set_for_class_failure(&cause, klass);
    const char* why = is_ok(&cause) ? "" : vexa_error_get_plain_message(&cause);
    vexa_error_set_type_load_class(error, klass, "Could not find method '%s' due to a type load error: %s",
                                   member_name, why ? why : "");
    vexa_error_cleanup(&cause);
    return nullptr;
  }
  uint32_t index = 0;
  VexaMethod* m = slow_search(klass, member_name, sig, true, &index, error);
  if (!m) return nullptr;
  if (in_class == klass) return m;
  vexa_class_setup_methods(in_class);
  VexaMethod** in_methods = vexa_class_get_methods(in_class);
  if (!in_methods || index >= vexa_class_get_method_count(in_class)) return nullptr;
  return in_methods[index];
}

VexaMethod* vexa_unsafe_accessor_find_ctor(VexaClass* klass, VexaMethodSignature* sig, VexaClass* in_class,
                                           VexaError* error) {
  return vexa_unsafe_accessor_find_method(klass, ".ctor", sig, in_class, error);
}

}  // extern "C"
