// Native-library resolution for platform invoke.
//
// A platform-invoke method names a library (its ImplMap's ModuleRef) and an
// entry. The chain tries "QCall" (never found here), the embedder's override,
// the main program for "__Internal", and otherwise finds the library through
// the load context's cache, the managed DllImportResolver, the context's
// LoadUnmanagedDll, the process-wide cache, file-system probing and the
// managed Resolving event, then looks the entry up. An entry the main program
// lacks is retried once in "libquarvel.dylib".
//
// Probing tries the candidate spellings of the dynamic-library layer in the
// search directories, the assembly's directory and the linker's own search.
// A name is joined to a directory only when it is a single path component.
// On hosts other than Apple's, a ".dylib" or framework candidate that does not
// open is retried as the host's ".so" file.
//
// Locks: a context's p/invoke lock may be held while native_library_lock is
// taken, never the reverse; the global loader data mutex is taken alone. No
// lock is held while a library opens or managed code runs.
#include "metadata/services/native-library.h"

#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "metadata/loader/assembly-name.h"
#include "metadata/types/class-internals.h"
#include "metadata/loader/custom-attr-foreach.h"
#include "metadata/loader/loader-lock.h"
#include "metadata/loader/metadata-search.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/types/method.h"
#include "metadata/loader/type-system.h"
#include "utils/little-endian.h"
#include "utils/refcount.h"

namespace {

constexpr const char kInternal[] = "__Internal";
constexpr const char kInternalFallback[] = "libquarvel.dylib";

std::atomic<const VexaNativeLibraryManagedCalls*> managed_calls{nullptr};
std::atomic<VexaPInvokeOverride> pinvoke_override{nullptr};

// Process-wide tables, created once by vexa_global_loader_cache_init.
GHashTable* global_module_map;                // name -> VexaDl, under the global loader data mutex
GHashTable* native_library_module_map;        // handle -> VexaDl, under native_library_lock
GHashTable* native_library_module_blocklist;  // VexaDl freed through NativeLibrary, under native_library_lock
VexaOSMutex native_library_lock;
std::atomic<bool> caches_ready{false};

VexaOSMutex internal_module_lock;
VexaDl* internal_module;  // the main program, opened once

VexaOSMutex search_directories_lock;
char** pinvoke_search_directories;
int pinvoke_search_directories_count;

const char* text_or_empty(const char* text) { return text ? text : ""; }

void trace_dll(const char* format, const char* a, const char* b = nullptr) {
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_DLLIMPORT, format, a, text_or_empty(b));
}

// Frees a record whose library stays open (another record holds it).
void free_record_keep_open(VexaDl* module) {
  vexaeg_g_free(module->full_name);
  vexaeg_g_free(module);
}

bool is_blocklisted(VexaDl* module) {
  vexa_os_mutex_lock(&native_library_lock);
  bool hit = vexaeg_g_hash_table_lookup(native_library_module_blocklist, module) != nullptr;
  vexa_os_mutex_unlock(&native_library_lock);
  return hit;
}

// The main program, opened on first need.
VexaDl* open_internal_module() {
  vexa_os_mutex_lock(&internal_module_lock);
  if (!internal_module) {
    VexaError error;
    error_init(&error);
    internal_module = vexa_dl_open_self(&error);
    if (!internal_module)
      vexa_trace(G_LOG_LEVEL_INFO, VEXA_TRACE_DLLIMPORT, "DllImport error loading library '__Internal': '%s'.",
                 text_or_empty(vexa_error_get_message(&error)));
    vexa_error_cleanup(&error);
  }
  VexaDl* module = internal_module;
  vexa_os_mutex_unlock(&internal_module_lock);
  return module;
}

// ---- the globalization library's table ----------------------------------

constexpr const char kGlobalizationLibrary[] = "libSystem.Globalization.Native";
constexpr const char kGlobalizationTableSymbol[] = "GlobalizationResolveDllImport";
using GlobalizationTable = void* (*)(const char* entry);

// The table lives in the main program when the program links the library in
// (the launcher does); otherwise the library is opened through the dynamic
// linker's search the first time a platform invoke names it. Programs that
// never use it then start without loading or relocating ICU. A library that
// cannot be found leaves the table null and the ordinary search goes on.
GlobalizationTable find_globalization_table() {
  static std::once_flag once;
  static GlobalizationTable table;
  std::call_once(once, [] {
    void* symbol = nullptr;
    if (VexaDl* self = open_internal_module()) symbol = vexa_dl_lookup_symbol(self, kGlobalizationTableSymbol);
    if (!symbol) {
      std::string candidate = std::string(kGlobalizationLibrary) + ".dylib";
      char* host = vexa_dl_host_library_name(candidate.c_str());
      VexaError error;
      error_init(&error);
      // Kept open for the life of the process, as the table's entries are handed out.
      VexaDl* library = vexa_dl_open_full(host ? host : candidate.c_str(), VEXA_DL_LAZY, 0, &error);
      if (library)
        symbol = vexa_dl_lookup_symbol(library, kGlobalizationTableSymbol);
      else
        trace_dll("DllImport error loading library '%s': '%s'.", kGlobalizationLibrary,
                  vexa_error_get_message(&error));
      vexa_error_cleanup(&error);
      vexaeg_g_free(host);
    }
    table = reinterpret_cast<GlobalizationTable>(symbol);
  });
  return table;
}

// ---- probing -------------------------------------------------------------

// Opens one candidate; on a failure keeps a bad-image error aside.
VexaDl* open_candidate(const char* path, VexaError* error, VexaError* bad_image) {
  vexa_error_cleanup(error);
  error_init(error);
  VexaDl* module = vexa_dl_open_full(path, VEXA_DL_LAZY, 0, error);
  if (module) return module;
  trace_dll("DllImport error loading library '%s': '%s'.", path, vexa_error_get_message(error));
  if (vexa_error_get_error_code(error) == VEXA_ERROR_BAD_IMAGE) {
    vexa_error_cleanup(bad_image);
    vexa_error_move(bad_image, error);
    error_init(error);
    vexa_error_set_error(error, VEXA_ERROR_BAD_IMAGE, "%s", text_or_empty(vexa_error_get_message(bad_image)));
  }
  return nullptr;
}

// A candidate, then its host spelling when it has one.
VexaDl* open_candidate_or_host(const char* path, VexaError* error, VexaError* bad_image) {
  VexaDl* module = open_candidate(path, error, bad_image);
  if (module) return module;
  char* host = vexa_dl_host_library_name(path);
  if (host) module = open_candidate(host, error, bad_image);
  vexaeg_g_free(host);
  return module;
}

// Probing keeps the most recent bad-image error of the steps it reports.
void keep_bad_image(VexaError* kept, VexaError* error) {
  if (vexa_error_get_error_code(error) != VEXA_ERROR_BAD_IMAGE) return;
  vexa_error_cleanup(kept);
  error_init(kept);
  vexa_error_set_error(kept, VEXA_ERROR_BAD_IMAGE, "%s", text_or_empty(vexa_error_get_message(error)));
}

// When nothing opened, a bad-image error set aside replaces the final error; `kept` is consumed.
void report_bad_image(VexaDl* found, VexaError* error, VexaError* kept) {
  if (!found && vexa_error_get_error_code(kept) == VEXA_ERROR_BAD_IMAGE) {
    vexa_error_cleanup(error);
    vexa_error_move(error, kept);
  } else {
    vexa_error_cleanup(kept);
  }
}

// A copy of the search directories, so that no lock is held while libraries open.
std::vector<std::string> copy_search_directories() {
  std::vector<std::string> copy;
  vexa_os_mutex_lock(&search_directories_lock);
  for (int i = 0; i < pinvoke_search_directories_count; i++)
    if (pinvoke_search_directories[i]) copy.emplace_back(pinvoke_search_directories[i]);
  vexa_os_mutex_unlock(&search_directories_lock);
  return copy;
}

VexaDl* probe_directory(const char* directory, const char* name, VexaError* error) {
  if (!vexa_assembly_name_is_safe_path_component(name)) return nullptr;
  return kapletix_probe_for_module_variations(directory, name, error);
}

// ---- the resolution chain -----------------------------------------------

struct PInvokeNames {
  char* library = nullptr;
  char* entry = nullptr;
  ~PInvokeNames() {
    vexaeg_g_free(library);
    vexaeg_g_free(entry);
  }
};

// The library and entry names of a method's ImplMap row; false when the row or its ModuleRef is missing.
bool read_implmap(VexaImage* image, const VexaMethodPInvoke* method, PInvokeNames* names, uint16_t* piflags) {
  uint32_t row = method->implmap_idx;
  if (row == 0 || row > vexa_image_get_table_rows(image, VEXA_TABLE_IMPLMAP)) return false;
  uint32_t cols[VEXA_IMPLMAP_SIZE];
  VexaError error;
  error_init(&error);
  bool ok = vexa_metadata_decode_row_checked(image, vexa_image_get_table_info(image, VEXA_TABLE_IMPLMAP),
                                             (int)row - 1, cols, VEXA_IMPLMAP_SIZE, &error) != 0;
  vexa_error_cleanup(&error);
  uint32_t scope = cols[VEXA_IMPLMAP_SCOPE];
  if (!ok || scope == 0 || scope > vexa_image_get_table_rows(image, VEXA_TABLE_MODULEREF)) return false;
  const char* entry = vexa_metadata_string_heap(image, cols[VEXA_IMPLMAP_NAME]);
  uint32_t name_index = vexa_metadata_decode_table_row_col(image, VEXA_TABLE_MODULEREF, (int)scope - 1,
                                                           VEXA_MODULEREF_NAME);
  const char* library = vexa_metadata_string_heap(image, name_index);
  if (!entry || !library) return false;
  *piflags = (uint16_t)cols[VEXA_IMPLMAP_FLAGS];
  names->entry = vexaeg_g_strdup(entry);
  names->library = vexaeg_g_strdup(library);
  return true;
}

int method_search_flags(VexaImage* image, VexaMethod* method) {
  int flags = get_dllimportsearchpath_flags(image, (vexa_method_get_index(method) << 5) | 0);
  if (flags < 0) flags = get_dllimportsearchpath_flags(image, VEXA_CUSTOM_ATTR_ASSEMBLY_INDEX);
  return flags < 0 ? VEXA_DLLIMPORTSEARCHPATH_ASSEMBLY_DIRECTORY : flags;
}

// The context's cached library for a name; a blocklisted entry is dropped. Caller holds pinvoke_lock.
VexaDl* alc_cache_lookup_locked(VexaAssemblyLoadContext* alc, const char* name) {
  auto* module = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(alc->pinvoke_scopes, name));
  if (module && is_blocklisted(module)) {
    vexaeg_g_hash_table_remove(alc->pinvoke_scopes, name);
    module = nullptr;
  }
  return module;
}

VexaDl* alc_cache_lookup(VexaAssemblyLoadContext* alc, const char* name) {
  vexa_os_mutex_lock(&alc->pinvoke_lock);
  VexaDl* module = alc_cache_lookup_locked(alc, name);
  vexa_os_mutex_unlock(&alc->pinvoke_lock);
  return module;
}

// Stores a library under a name; the first library stored under it wins.
VexaDl* alc_cache_store(VexaAssemblyLoadContext* alc, const char* name, VexaDl* module) {
  vexa_os_mutex_lock(&alc->pinvoke_lock);
  VexaDl* cached = alc_cache_lookup_locked(alc, name);
  if (cached)
    module = cached;
  else
    vexaeg_g_hash_table_insert(alc->pinvoke_scopes, vexaeg_g_strdup(name), module);
  vexa_os_mutex_unlock(&alc->pinvoke_lock);
  return module;
}

intptr_t alc_handle(VexaAssemblyLoadContext* alc) {
  return vexa_alc_is_default(alc) ? 0 : (intptr_t)alc->gchandle;
}

// Runs a managed resolver and maps its handle to a known library; an error is traced.
template <typename Call>
VexaDl* run_managed_resolver(const char* message, const char* name, Call call) {
  VexaError error;
  error_init(&error);
  void* handle = call(&error);
  if (!is_ok(&error)) {
    trace_dll(message, name, vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    return nullptr;
  }
  return handle ? native_handle_lookup_wrapper(handle) : nullptr;
}

VexaDl* resolve_via_dllimport_resolver(const VexaNativeLibraryManagedCalls* calls, const char* name,
                                       VexaAssembly* requesting, int flags) {
  if (!calls || !calls->load_library_callback) return nullptr;
  return run_managed_resolver("Error while invoking ALC DllImportResolver(\"%s\") delegate: '%s'", name,
                              [&](VexaError* e) {
                                return calls->load_library_callback(name, requesting, flags != 0, (uint32_t)flags, e);
                              });
}

VexaDl* resolve_via_load_unmanaged_dll(const VexaNativeLibraryManagedCalls* calls, const char* name,
                                       VexaAssemblyLoadContext* alc) {
  if (!calls || !calls->resolve_unmanaged_dll || vexa_alc_is_default(alc)) return nullptr;
  return run_managed_resolver("Error while invoking ALC LoadUnmanagedDll(\"%s\") method: '%s'", name,
                              [&](VexaError* e) { return calls->resolve_unmanaged_dll(name, alc_handle(alc), e); });
}

VexaDl* resolve_via_resolving_event(const VexaNativeLibraryManagedCalls* calls, const char* name,
                                    VexaAssembly* requesting, VexaAssemblyLoadContext* alc) {
  if (!calls || !calls->resolve_unmanaged_dll_using_event) return nullptr;
  return run_managed_resolver("Error while invoking ALC ResolvingUnmangedDll(\"%s\") event: '%s'", name,
                              [&](VexaError* e) {
                                return calls->resolve_unmanaged_dll_using_event(name, requesting, alc_handle(alc), e);
                              });
}

VexaDl* global_cache_lookup(const char* name) {
  vexa_global_loader_data_lock();
  auto* module = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(global_module_map, name));
  vexa_global_loader_data_unlock();
  return module;
}

// Registers a probed library; when another thread registered the name first, its record wins.
VexaDl* global_cache_store(const char* name, VexaDl* module) {
  vexa_global_loader_data_lock();
  auto* registered = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(global_module_map, name));
  if (!registered) vexaeg_g_hash_table_insert(global_module_map, vexaeg_g_strdup(name), module);
  vexa_global_loader_data_unlock();
  if (!registered) return module;
  free_record_keep_open(module);
  return registered;
}

// Finds a library other than "__Internal" through the context's chain.
VexaDl* find_library(VexaImage* image, const char* name, int flags) {
  VexaAssemblyLoadContext* alc = image->alc ? image->alc : vexa_alc_get_default();
  VexaAssembly* requesting = image->assembly;
  const VexaNativeLibraryManagedCalls* calls = managed_calls.load(std::memory_order_acquire);
  if (VexaDl* cached = alc_cache_lookup(alc, name)) {
    trace_dll("Native library found in the active ALC cache: '%s'.", name);
    return cached;
  }
  VexaDl* module = resolve_via_dllimport_resolver(calls, name, requesting, flags);
  if (module) trace_dll("Native library found via DllImportResolver: '%s'.", name);
  if (!module && (module = resolve_via_load_unmanaged_dll(calls, name, alc)))
    trace_dll("Native library found via LoadUnmanagedDll: '%s'.", name);
  if (!module && (module = global_cache_lookup(name)))
    trace_dll("Native library found in the global cache: '%s'.", name);
  if (!module) {
    VexaError error;
    error_init(&error);
    module = kapletix_probe_for_module(image, name, flags, &error);
    vexa_error_cleanup(&error);
    if (module) {
      trace_dll("Native library found via filesystem probing: '%s'.", name);
      module = global_cache_store(name, module);
    }
  }
  if (!module) {
    module = resolve_via_resolving_event(calls, name, requesting, alc);
    if (module) trace_dll("Native library found via the Resolving event: '%s'.", name);
    return module;  // not cached: the event runs again next time
  }
  return alc_cache_store(alc, name, module);
}

void set_status(VexaLookupPInvokeStatus* status, int code, const char* arg) {
  status->err_code = code;
  vexaeg_g_free(status->err_arg);
  status->err_arg = vexaeg_g_strdup(arg);
}

void* early_address(const char* library, const char* entry, VexaLookupPInvokeStatus* status,
                    VexaMethodPInvoke* piinfo, bool* done) {
  *done = true;
  if (strcmp(library, "QCall") == 0) {
    __atomic_store_n(&piinfo->addr, vexa_lookup_pinvoke_qcall_internal(entry), __ATOMIC_RELEASE);
    vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_DLLIMPORT, "Unable to find qcall for '%s'.", entry);
    set_status(status, VEXA_LOOKUP_PINVOKE_ENTRY_NOT_FOUND, entry);
    return nullptr;
  }
  // The globalization library's own table answers first for its entries.
  if (strcmp(library, kGlobalizationLibrary) == 0) {
    GlobalizationTable table = find_globalization_table();
    if (void* addr = table ? table(entry) : nullptr) return addr;
  }
  if (VexaPInvokeOverride override_fn = pinvoke_override.load(std::memory_order_acquire)) {
    if (void* addr = override_fn(library, entry)) return addr;
  }
  *done = false;
  return nullptr;
}

// ---- NativeLibrary's table and the search-path attribute -------------------

// Adds a library opened through NativeLibrary; a handle already known raises its count instead.
void* register_native_library(VexaDl* module) {
  void* handle = module->handle;
  vexa_os_mutex_lock(&native_library_lock);
  auto* held = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(native_library_module_map, handle));
  if (held)
    vexa_refcount_increment(held);
  else
    vexaeg_g_hash_table_insert(native_library_module_map, handle, module);
  vexa_os_mutex_unlock(&native_library_lock);
  if (held) free_record_keep_open(module);
  return handle;
}

// With the throw flag clear, an error is dropped and 0 returned.
void* finish_native_call(void* result, bool throw_on_error, VexaError* error) {
  if (!throw_on_error && !is_ok(error)) {
    vexa_error_cleanup(error);
    error_init(error);
    return nullptr;
  }
  return result;
}

constexpr const char kSearchPathNamespace[] = "System.Runtime.InteropServices";
constexpr const char kSearchPathName[] = "DefaultDllImportSearchPathsAttribute";

bool core_library_has_search_path_attribute() {
  static std::atomic<int> known{0};  // 0 not asked, 1 present, 2 absent
  int answer = known.load(std::memory_order_acquire);
  if (answer) return answer == 1;
  VexaAssembly* core = vexa_assembly_get_corlib();
  if (!core) return false;  // asked again once the core library is loaded
  VexaError error;
  error_init(&error);
  VexaClass* klass = vexa_class_from_name_checked(core->image, kSearchPathNamespace, kSearchPathName, &error);
  vexa_error_cleanup(&error);
  known.store(klass ? 1 : 2, std::memory_order_release);
  return klass != nullptr;
}

struct SearchPathAttribute {
  bool seen = false;
  int flags = -4;
};

// The attribute's value blob: prolog 0x0001 and the 32-bit flags of its constructor.
int decode_search_path_value(VexaImage* image, uint32_t blob_index) {
  uint32_t length = 0;
  const char* blob = vexa_metadata_blob_heap_bounded(image, blob_index, &length);
  if (!blob || length < 6 || blob[0] != 1 || blob[1] != 0) return -4;
  return (int)vexa_read32(blob + 2);
}

int find_search_path_attribute(VexaImage* image, uint32_t, const char* nspace, const char* name, uint32_t,
                               uint32_t* cols, void* user_data) {
  if (strcmp(nspace, kSearchPathNamespace) != 0 || strcmp(name, kSearchPathName) != 0) return 0;
  auto* found = static_cast<SearchPathAttribute*>(user_data);
  found->seen = true;
  found->flags = decode_search_path_value(image, cols[VEXA_CUSTOMATTRIBUTE_VALUE]);
  return 1;
}

}  // namespace

extern "C" {

void vexa_install_native_library_managed_calls(const VexaNativeLibraryManagedCalls* calls) {
  managed_calls.store(calls, std::memory_order_release);
}

void vexa_global_loader_cache_init(void) {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) {
    while (!caches_ready.load(std::memory_order_acquire)) {
    }
    return;
  }
  vexa_loader_init();
  global_module_map = vexaeg_g_hash_table_new_full(vexaeg_g_str_hash, vexaeg_g_str_equal, vexaeg_g_free, nullptr);
  native_library_module_map = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  native_library_module_blocklist = vexaeg_g_hash_table_new(vexaeg_g_direct_hash, vexaeg_g_direct_equal);
  vexa_os_mutex_init(&native_library_lock);
  vexa_os_mutex_init(&internal_module_lock);
  vexa_os_mutex_init(&search_directories_lock);
  caches_ready.store(true, std::memory_order_release);
}

void vexa_loader_install_pinvoke_override(VexaPInvokeOverride func) {
  pinvoke_override.store(func, std::memory_order_release);
}

void vexa_set_pinvoke_search_directories(int count, char** directories) {
  vexa_global_loader_cache_init();
  vexa_os_mutex_lock(&search_directories_lock);
  char** old = pinvoke_search_directories;
  int old_count = pinvoke_search_directories_count;
  pinvoke_search_directories = directories;
  pinvoke_search_directories_count = directories ? count : 0;
  vexa_os_mutex_unlock(&search_directories_lock);
  for (int i = 0; old && i < old_count; i++) vexaeg_g_free(old[i]);
  vexaeg_g_free(old);
}

void* vexa_lookup_pinvoke_qcall_internal(const char* name) {
  (void)name;
  return nullptr;
}

void* lookup_pinvoke_call_impl(VexaMethod* method, VexaLookupPInvokeStatus* status) {
  vexa_assert(method->flags & VEXA_METHOD_ATTR_PINVOKE_IMPL);
  vexa_assert(status);
  vexa_global_loader_cache_init();
  auto* piinfo = reinterpret_cast<VexaMethodPInvoke*>(method);
  if (void* known = __atomic_load_n(&piinfo->addr, __ATOMIC_ACQUIRE)) return known;

  VexaImage* image = m_class_get_image(method->klass);
  PInvokeNames names;
  uint16_t piflags = 0;
  // An emitted method records no names until emission exists.
  if (vexa_image_is_dynamic(image) || !read_implmap(image, piinfo, &names, &piflags)) return nullptr;
  piinfo->piflags = piflags;

  bool done = false;
  void* early = early_address(names.library, names.entry, status, piinfo, &done);
  if (done) return early;

  int flags = method_search_flags(image, method);
  const char* library = names.library;
  for (;;) {
    trace_dll("DllImport attempting to load: '%s'.", library);
    VexaDl* module;
    if (strcmp(library, kInternal) == 0) {
      module = open_internal_module();
      if (module) trace_dll("Native library found via __Internal.", "");
    } else {
      module = find_library(image, library, flags);
    }
    if (!module) break;
    trace_dll("DllImport searching in: '%s' ('%s').", library, module->full_name);
    trace_dll("Searching for '%s'.", names.entry);
    VexaError error;
    error_init(&error);
    void* addr = vexa_dl_symbol(module, names.entry, &error);
    vexa_error_cleanup(&error);
    if (addr) {
      __atomic_store_n(&piinfo->addr, addr, __ATOMIC_RELEASE);
      return addr;
    }
    if (strcmp(library, kInternal) != 0) {
      set_status(status, VEXA_LOOKUP_PINVOKE_ENTRY_NOT_FOUND, names.entry);
      return nullptr;
    }
    library = kInternalFallback;
  }
  vexa_trace(G_LOG_LEVEL_WARNING, VEXA_TRACE_DLLIMPORT, "DllImport unable to load library '%s'.", names.library);
  set_status(status, VEXA_LOOKUP_PINVOKE_LIBRARY_NOT_FOUND, names.library);
  return nullptr;
}

void* vexa_lookup_pinvoke_call_internal(VexaMethod* method, VexaError* error) {
  VexaLookupPInvokeStatus status = {VEXA_LOOKUP_PINVOKE_OK, nullptr};
  void* addr = lookup_pinvoke_call_impl(method, &status);
  switch (status.err_code) {
    case VEXA_LOOKUP_PINVOKE_OK:
      break;
    case VEXA_LOOKUP_PINVOKE_LIBRARY_NOT_FOUND:
      vexa_error_set_generic_error(error, "System", "DllNotFoundException", "%s", status.err_arg);
      break;
    case VEXA_LOOKUP_PINVOKE_ENTRY_NOT_FOUND:
      vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%s", status.err_arg);
      break;
    default:
      vexa_assert_not_reached();
  }
  vexaeg_g_free(status.err_arg);
  return addr;
}

VexaDl* kapletix_probe_for_module_variations(const char* directory, const char* name, VexaError* error) {
  VexaError bad_image;
  error_init(&bad_image);
  VexaDl* module = nullptr;
  int iter = 0;
  while (!module) {
    char* path = vexa_dl_build_path(directory, name, &iter);
    if (!path) break;
    module = open_candidate_or_host(path, error, &bad_image);
    vexaeg_g_free(path);
  }
  report_bad_image(module, error, &bad_image);
  return module;
}

VexaDl* kapletix_probe_for_module(VexaImage* image, const char* name, int flags, VexaError* error) {
  vexa_global_loader_cache_init();
  VexaError kept;
  error_init(&kept);
  VexaDl* module = nullptr;
  if (vexaeg_g_path_is_absolute(name)) {
    module = kapletix_probe_for_module_variations(nullptr, name, error);
    keep_bad_image(&kept, error);
  }
  for (const std::string& directory : copy_search_directories()) {
    if (module) break;
    module = probe_directory(directory.c_str(), name, error);
    keep_bad_image(&kept, error);
  }
  const char* file = image ? vexa_image_get_filename(image) : nullptr;
  if (!module && (flags & VEXA_DLLIMPORTSEARCHPATH_ASSEMBLY_DIRECTORY) && file) {
    char* directory = vexaeg_g_path_get_dirname(file);
    module = probe_directory(directory, name, error);
    vexaeg_g_free(directory);
  }
  if (!module && !vexaeg_g_path_is_absolute(name)) {
    module = kapletix_probe_for_module_variations(nullptr, name, error);
    keep_bad_image(&kept, error);
  }
  report_bad_image(module, error, &kept);
  return module;
}

VexaDl* native_handle_lookup_wrapper(void* handle) {
  vexa_global_loader_cache_init();
  VexaDl* self = open_internal_module();
  if (self && self->handle == handle) return self;
  vexa_os_mutex_lock(&native_library_lock);
  auto* module = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(native_library_module_map, handle));
  vexa_os_mutex_unlock(&native_library_lock);
  return module;
}

int get_dllimportsearchpath_flags(VexaImage* image, uint32_t owner_index) {
  if (!core_library_has_search_path_attribute()) return -1;
  if (!image || !vexa_metadata_custom_attrs_from_index(image, owner_index)) return -2;
  SearchPathAttribute found;
  metadata_foreach_custom_attr_from_index(image, owner_index, find_search_path_attribute, &found);
  if (!found.seen) return -3;
  return found.flags;
}

void* vexa_native_library_load_from_path(const char* path, bool throw_on_error, VexaError* error) {
  vexa_global_loader_cache_init();
  VexaError open_error;
  error_init(&open_error);
  VexaDl* module = path ? vexa_dl_open(path, VEXA_DL_LAZY, &open_error) : nullptr;
  if (!module) {
    const char* message = text_or_empty(vexa_error_get_message(&open_error));
    trace_dll("DllImport error loading library '%s': '%s'.", text_or_empty(path), message);
    const char* exception = vexa_error_get_error_code(&open_error) == VEXA_ERROR_BAD_IMAGE
                                ? "BadImageFormatException"
                                : "DllNotFoundException";
    vexa_error_set_generic_error(error, "System", exception, "'%s': '%s'", text_or_empty(path), message);
    vexa_error_cleanup(&open_error);
    return finish_native_call(nullptr, throw_on_error, error);
  }
  return finish_native_call(register_native_library(module), throw_on_error, error);
}

void* vexa_native_library_load_by_name(const char* name, VexaAssembly* assembly, bool has_search_flags,
                                       uint32_t search_flags, bool throw_on_error, VexaError* error) {
  vexa_global_loader_cache_init();
  VexaError probe_error;
  error_init(&probe_error);
  int flags = has_search_flags ? (int)search_flags : VEXA_DLLIMPORTSEARCHPATH_ASSEMBLY_DIRECTORY;
  VexaImage* image = assembly ? assembly->image : nullptr;
  VexaDl* module = name ? kapletix_probe_for_module(image, name, flags, &probe_error) : nullptr;
  if (!module) {
    const char* exception = vexa_error_get_error_code(&probe_error) == VEXA_ERROR_BAD_IMAGE
                                ? "BadImageFormatException"
                                : "DllNotFoundException";
    vexa_error_set_generic_error(error, "System", exception, "%s", text_or_empty(name));
    vexa_error_cleanup(&probe_error);
    return finish_native_call(nullptr, throw_on_error, error);
  }
  vexa_error_cleanup(&probe_error);
  return finish_native_call(register_native_library(module), throw_on_error, error);
}

void* vexa_native_library_get_symbol(void* handle, const char* symbol, bool throw_on_error, VexaError* error) {
  vexa_global_loader_cache_init();
  VexaError lookup_error;
  error_init(&lookup_error);
  vexa_os_mutex_lock(&native_library_lock);
  auto* module = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(native_library_module_map, handle));
  void* addr;
  if (module) {
    addr = vexa_dl_symbol(module, symbol, &lookup_error);
    if (!addr)
      vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%s: %s",
                                   text_or_empty(module->full_name), symbol);
  } else {
    VexaDl temporary = {};
    temporary.handle = handle;
    addr = vexa_dl_symbol(&temporary, symbol, &lookup_error);
    if (!addr) vexa_error_set_generic_error(error, "System", "EntryPointNotFoundException", "%p: %s", handle, symbol);
  }
  vexa_os_mutex_unlock(&native_library_lock);
  vexa_error_cleanup(&lookup_error);
  return finish_native_call(addr, throw_on_error, error);
}

void vexa_native_library_free_lib(void* handle, VexaError* error) {
  (void)error;
  vexa_assert(handle);
  vexa_global_loader_cache_init();
  VexaDl* self = open_internal_module();
  if (self && self->handle == handle) return;
  vexa_os_mutex_lock(&native_library_lock);
  auto* module = static_cast<VexaDl*>(vexaeg_g_hash_table_lookup(native_library_module_map, handle));
  if (module) {
    if (vexa_refcount_decrement(module) == 0) {
      // The record stays allocated: its address must keep naming a freed
      // library in the blocklist, never a newer record.
      vexaeg_g_hash_table_remove(native_library_module_map, handle);
      vexaeg_g_hash_table_insert(native_library_module_blocklist, module, module);
      vexa_dl_close_handle(module);
    }
  } else {
    VexaDl temporary = {};
    temporary.handle = handle;
    vexa_dl_close_handle(&temporary);
  }
  vexa_os_mutex_unlock(&native_library_lock);
}

}  // extern "C"
