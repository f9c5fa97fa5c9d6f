// The internal-call registry and lookup.
//
// A method's full name is built in a 2048-byte buffer: "Ns.Class::Name(params)",
// a nested class written as its directly enclosing class, "/", and itself.
// Names registered at run time (with or without the parameter list) are tried
// first, under the registry's mutex, then the static table through its
// callbacks record. Every String constructor resolves to the redirect function
// before any of that. A name found nowhere gives NULL and, when asked, a
// warning: callers decide what a missing internal call means.
//
// While nothing is registered (the usual case) the lookup first asks the table
// for the bare name, which needs neither the parameter list nor the lock; only
// a miss builds the full name.
#include <string.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/services/icall-internals.h"
#include "metadata/services/icall.h"
#include "metadata/image/image.h"
#include "metadata/types/method.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"

namespace {

constexpr size_t kNameBuffer = 2048;

struct VexaIcallHashEntry {
  const void* function;
  uint32_t flags;
};

// Looks names up as they stand in the buffer, without a string copy.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using IcallHash = std::unordered_map<std::string, VexaIcallHashEntry, NameHash, std::equal_to<>>;

// Created on first use and kept to process exit.
std::mutex& icall_mutex() {
  static auto& mutex = *new std::mutex();
  return mutex;
}

IcallHash& icall_hash() {
  static auto& hash = *new IcallHash();
  return hash;
}

// How many names are registered; the lookup skips the registry while none.
std::atomic<size_t> registered_names;

const VexaIcallTableCallbacks* icall_table;

void no_icall_table(void) { vexa_assert_not_reached(); }

void add_internal_call(const char* name, const void* function, uint32_t flags) {
  if (!name) return;
  std::lock_guard<std::mutex> guard(icall_mutex());
  IcallHash& hash = icall_hash();
  hash.insert_or_assign(name, VexaIcallHashEntry{function, flags});
  registered_names.store(hash.size(), std::memory_order_release);
}

// Writes "Ns.Name" (or "Name") of `klass` into `buffer` when it fits in
// `room` with two bytes to spare; the length written, or 0 on failure.
size_t write_class(char* buffer, size_t room, VexaClass* klass) {
  const char* name_space = m_class_get_name_space(klass);
  const char* name = m_class_get_name(klass);
  size_t ns_length = strlen(name_space), name_length = strlen(name);
  if (ns_length + name_length + 2 > room) return 0;
  size_t at = 0;
  if (ns_length) {
    memcpy(buffer, name_space, ns_length);
    buffer[ns_length] = '.';
    at = ns_length + 1;
  }
  memcpy(buffer + at, name, name_length);
  at += name_length;
  buffer[at] = '\0';
  return at;
}

// The class part of the full name; 0 when it does not fit or is empty.
size_t write_class_part(char* buffer, VexaClass* klass) {
  if (!klass->nested_in) return write_class(buffer, kNameBuffer, klass);
  size_t outer = write_class(buffer, kNameBuffer - 2, klass->nested_in);
  if (!outer) return 0;
  buffer[outer] = '/';
  size_t inner = write_class(buffer + outer + 1, kNameBuffer - 2 - outer, klass);
  return inner ? outer + 1 + inner : 0;
}

void warn_missing(VexaMethod* method, const char* name) {
  vexaeg_g_warning("cant resolve internal call to \"%s\" (tested without signature also)", name);
  VexaImage* image = m_class_get_image(method->klass);
  vexaeg_g_print("\nYour vexa runtime and class libraries are out of sync.\n");
  vexaeg_g_print("The out of sync library is: %s\n", image && image->name ? image->name : "");
  vexaeg_g_print("\nWhen you update one from git you need to update, compile and install\nthe other too.\n");
  vexaeg_g_print("Do not report this as a bug unless you're sure you have updated correctly:\nyou probably have a "
                 "broken vexa install.\n");
  vexaeg_g_print("If you see other errors or faults after this message they are probably related\n");
  vexaeg_g_print("and you need to fix your vexa install first.\n");
}

// The registry's entry for `name`, with then without its parameter list
// (`sigstart` points at its "(", left out for the second try).
bool find_registered(const char* name, const char* sigstart, VexaIcallHashEntry* entry) {
  if (registered_names.load(std::memory_order_acquire) == 0) return false;
  std::lock_guard<std::mutex> guard(icall_mutex());
  const IcallHash& hash = icall_hash();
  auto hit = hash.find(std::string_view(name));
  if (hit == hash.end()) hit = hash.find(std::string_view(name, static_cast<size_t>(sigstart - name)));
  if (hit == hash.end()) return false;
  *entry = hit->second;
  return true;
}

// Both sources. `name` is the full name with signature; `sigstart` points at
// its "("; `class_part` is the class part alone.
const void* lookup_full(VexaMethod* method, const char* class_part, char* name, char* sigstart, uint32_t* flags) {
  VexaIcallHashEntry entry;
  if (find_registered(name, sigstart, &entry)) {
    if (flags) *flags = entry.flags;
    return entry.function;
  }
  *sigstart = '\0';
  if (!icall_table) return reinterpret_cast<const void*>(&no_icall_table);
  vexa_assert_text(icall_table->lookup, "icall_table->lookup");
  uint32_t table_flags = 0;
  size_t class_length = strlen(class_part);
  const void* function = icall_table->lookup(method, class_part, name + class_length + 2, sigstart, &table_flags);
  if (function && flags) *flags |= table_flags;
  return function;
}

// The table's row for the bare method name, asked without building the
// parameter list: the method name is followed by two NULs, so the table's
// second search (for the name with its parameter list) finds nothing.
const void* lookup_bare(VexaMethod* method, const char* class_part, char* buffer, size_t method_length,
                        uint32_t* flags) {
  memcpy(buffer, method->name, method_length);
  buffer[method_length] = '\0';
  buffer[method_length + 1] = '\0';
  uint32_t table_flags = 0;
  const void* function = icall_table->lookup(method, class_part, buffer, buffer + method_length, &table_flags);
  if (function && flags) *flags |= table_flags;
  return function;
}

// The String constructor shortcut: any constructor of the core library's String.
bool is_core_string_ctor(VexaMethod* method) {
  return method->klass && method->klass == vexa_defaults.string_class && strcmp(method->name, ".ctor") == 0;
}

}  // namespace

extern "C" {

void ves_icall_System_String_ctor_RedirectToCreateString(void) {
  // The native wrapper of a String constructor calls the matching Ctor method instead.
  vexa_assert_not_reached();
}

void vexa_install_icall_table_callbacks(const VexaIcallTableCallbacks* cb) {
  vexa_assert_text(cb->version == VEXA_ICALL_TABLE_CALLBACKS_VERSION, "cb->version == VEXA_ICALL_TABLE_CALLBACKS_VERSION");
  icall_table = cb;
}

const VexaIcallTableCallbacks* vexa_icall_swap_table_callbacks(const VexaIcallTableCallbacks* cb) {
  const VexaIcallTableCallbacks* previous = icall_table;
  icall_table = cb;
  return previous;
}

void vexa_icall_init(void) {
  vexa_icall_table_init();
  icall_mutex();
  icall_hash();
}

void vexa_icall_registry_clear(void) {
  std::lock_guard<std::mutex> guard(icall_mutex());
  icall_hash().clear();
}

void vexa_add_internal_call(const char* name, const void* function) {
  add_internal_call(name, function, VEXA_ICALL_FOREIGN);
}

void vexa_dangerous_add_raw_internal_call(const char* name, const void* function) {
  add_internal_call(name, function, VEXA_ICALL_RAW);
}

const void* vexa_lookup_internal_call_full_with_flags(VexaMethod* method, int warn_on_missing, uint32_t* flags) {
  vexa_assert_text(method != nullptr, "method != NULL");
  if (vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED))
    method = reinterpret_cast<VexaMethodInflated*>(method)->declaring;

  char class_part[kNameBuffer];
  size_t class_length = write_class_part(class_part, method->klass);
  if (!class_length) return nullptr;
  size_t method_length = strlen(method->name);
  if (class_length + method_length + 6 > kNameBuffer) return nullptr;
  char name[kNameBuffer];
  bool string_ctor = is_core_string_ctor(method);
  if (!string_ctor && icall_table && registered_names.load(std::memory_order_acquire) == 0) {
    if (const void* function = lookup_bare(method, class_part, name, method_length, flags)) return function;
  }

  VexaMethodSignature* sig = vexa_method_signature(method);
  char* desc = sig ? vexa_signature_get_desc(sig, 1) : nullptr;
  const void* result = nullptr;
  size_t desc_length = desc ? strlen(desc) : 0;
  if (desc && class_length + method_length + desc_length + 6 <= kNameBuffer) {
    // "Class::Name(params)"
    char* at = name;
    memcpy(at, class_part, class_length);
    at += class_length;
    *at++ = ':';
    *at++ = ':';
    memcpy(at, method->name, method_length);
    at += method_length;
    char* sigstart = at;
    *at++ = '(';
    memcpy(at, desc, desc_length);
    at += desc_length;
    *at++ = ')';
    *at = '\0';
    if (string_ctor) {
      result = reinterpret_cast<const void*>(&ves_icall_System_String_ctor_RedirectToCreateString);
    } else {
      result = lookup_full(method, class_part, name, sigstart, flags);
      if (!result && warn_on_missing) warn_missing(method, name);
    }
  }
  vexaeg_g_free(desc);
  return result;
}

const void* vexa_lookup_internal_call_full(VexaMethod* method, int warn_on_missing, int* uses_handles,
                                           int* foreign) {
  if (uses_handles) *uses_handles = 0;
  if (foreign) *foreign = 0;
  uint32_t flags = 0;
  const void* result = vexa_lookup_internal_call_full_with_flags(method, warn_on_missing, &flags);
  if (uses_handles && (flags & VEXA_ICALL_HANDLES)) *uses_handles = 1;
  if (foreign && (flags & VEXA_ICALL_FOREIGN)) *foreign = 1;
  return result;
}

const void* vexa_lookup_internal_call(VexaMethod* method) {
  return vexa_lookup_internal_call_full_with_flags(method, 1, nullptr);
}

int vexa_is_missing_icall_addr(const void* addr) {
  return !addr || addr == reinterpret_cast<const void*>(&no_icall_table);
}

}  // extern "C"
