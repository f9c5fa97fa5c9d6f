// The debug-information registry: initialisation, the debugger lock, one
// debug handle per image, and the questions answered from handles and
// method address records (source locations, frame texts, sequence points,
// async stepping data).
//
// The debugger lock is a recursive platform mutex with priority inheritance;
// it guards the handle table, the per-memory-manager method tables and
// (taken again by the PDB reader) the PDB caches. Taking it before
// vexa_debug_init is a fault. The format stays "none" unless a caller
// initialises the registry; then every lookup answers nothing.
#include "metadata/diagnostics/debug-registry.h"

#include <stdio.h>
#include <string.h>

#include <atomic>
#include <string>

#include "metadata/loader/assembly.h"
#include "metadata/diagnostics/debug-method-records.h"
#include "metadata/diagnostics/debug-method-services.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/loader/image-storage.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/diagnostics/portable-pdb.h"
#include "utils/assert-text.h"
#include "utils/os-mutex.h"
#include "utils/suspend-policy.h"

namespace {

// Lookups test this before taking the lock, so a process that never enabled debugging gets null
// instead of the lock's assertion.
std::atomic<int> debug_format{VEXA_DEBUG_FORMAT_NONE};
std::atomic<bool> debug_initialized{false};
VexaOSMutex debugger_mutex;
// Owns its values: removing an entry runs free_debug_handle. The key stays valid because each
// handle holds a reference on its image.
GHashTable* handles;  // VexaImage -> VexaDebugHandle
std::atomic<VexaGetSeqPointFunc> get_seq_point{nullptr};

// Scopes may nest on one thread: vexa_debug_lookup_source_location holds the lock while
// vexa_debug_lookup_method takes it again.
struct Locked {
  Locked() { vexa_debugger_lock(); }
  ~Locked() { vexa_debugger_unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

// Drops two separate references. vexa_ppdb_close closes the PDB's image, and the call after it
// closes the one taken in open_image. When an image serves as its own PDB, both calls hit the same
// image, and vexa_ppdb_load_file has added a reference to match.
void free_debug_handle(void* p) {
  auto* handle = static_cast<VexaDebugHandle*>(p);
  if (handle->ppdb) vexa_ppdb_close(handle->ppdb);
  vexa_image_close(handle->image);
  vexaeg_g_free(handle);
}

// The first open of an image wins: a later call returns the existing handle and ignores its
// raw_contents. Dynamic images get no handle, so callers must accept null.
VexaDebugHandle* open_image(VexaImage* image, const uint8_t* raw_contents, int size) {
  if (vexa_image_is_dynamic(image)) return nullptr;
  Locked lock;
  if (auto* handle = static_cast<VexaDebugHandle*>(vexaeg_g_hash_table_lookup(handles, image))) return handle;
  auto* handle = vexaeg_new0(VexaDebugHandle, 1);
  handle->image = image;
  vexa_image_addref(image);
  // May be null when no matching PDB is found. The handle is stored anyway, so the load is not
  // tried again until the image is closed, and users of a handle must test ppdb.
  handle->ppdb = vexa_ppdb_load_file(image, raw_contents, size);
  vexaeg_g_hash_table_insert(handles, image, handle);
  return handle;
}

// Load hook that gives each newly loaded assembly its handle. The lock is held across both
// attempts, so no other thread can open the image between them.
void add_assembly(VexaAssemblyLoadContext*, VexaAssembly* assembly, void*, VexaError*) {
  VexaImage* image = vexa_assembly_get_image(assembly);
  Locked lock;
  const uint8_t* symbols = nullptr;
  uint32_t size = 0;
  VexaDebugHandle* handle = nullptr;
  // Bundled symbols are passed as raw contents, which keeps the loader from looking for a .pdb
  // beside the image. A PDB embedded in the image still takes precedence over them.
  if (vexa_bundled_resources_get_assembly_resource_symbol_values(vexa_image_get_name(image), &symbols, &size))
    handle = open_image(image, symbols, (int)size);
  if (!handle) open_image(image, nullptr, 0);
}

// The image's first GUID as 32 lower-case hex digits, in the byte order
// 3 2 1 0 5 4 7 6 8..15; all zeros when the heap holds no whole GUID.
std::string image_guid_text(VexaImage* image) {
  uint8_t g[16] = {};
  if (image && image->heap_guid.size >= 16) memcpy(g, image->heap_guid.data, 16);
  // The first three GUID fields are stored little-endian, so their bytes are reversed for display:
  // stored bytes 00 11 22 33 44 55 66 77 print as 3322110055447766.
  static const int order[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
  char text[33];
  // Each call writes two digits and a NUL that the next call overwrites. The last NUL lands at
  // index 32, hence the 33-byte buffer.
  for (int i = 0; i < 16; ++i) snprintf(text + 2 * i, 3, "%02x", g[order[i]]);
  return text;
}

}  // namespace

extern "C" void vexa_debug_init(VexaDebugFormat format) {
  vexa_assert_text(!debug_initialized.load(), "!vexa_debug_initialized");
  if (format == VEXA_DEBUG_FORMAT_VDB) vexaeg_g_error("The vdb debugger is no longer supported.");
  // Must precede the Locked scope below, because vexa_debugger_lock asserts this flag.
  debug_initialized.store(true);
  debug_format.store(format);
  vexa_os_mutex_init_recursive(&debugger_mutex);
  {
    Locked lock;
    // Null hash and equality functions compare keys by pointer, so two VexaImage objects for the
    // same file get separate handles.
    handles = vexaeg_g_hash_table_new_full(nullptr, nullptr, nullptr, free_debug_handle);
  }
  // Installed last because add_assembly needs both the mutex and the handle table.
  vexa_install_assembly_load_hook_v2(add_assembly, nullptr, true);
}

extern "C" int vexa_debug_enabled(void) { return debug_format.load() != VEXA_DEBUG_FORMAT_NONE; }

extern "C" void vexa_debugger_lock(void) {
  vexa_assert_text(debug_initialized.load(), "vexa_debug_initialized");
  vexa_os_mutex_lock(&debugger_mutex);
}

extern "C" void vexa_debugger_unlock(void) {
  vexa_assert_text(debug_initialized.load(), "vexa_debug_initialized");
  vexa_os_mutex_unlock(&debugger_mutex);
}

extern "C" VexaDebugHandle* vexa_debug_open_image(VexaImage* image, const uint8_t* raw_contents, int size) {
  return open_image(image, raw_contents, size);
}

// Does nothing but enter and leave the GC-unsafe region when the registry is off. The exit must
// stay on both paths to pair with the enter.
extern "C" void vexa_debug_open_image_from_memory(VexaImage* image, const uint8_t* raw_contents, int size) {
  VEXA_STACKDATA(stackdata);
  void* cookie = vexa_threads_enter_gc_unsafe_region_internal(&stackdata);
  if (debug_initialized.load()) open_image(image, raw_contents, size);
  vexa_threads_exit_gc_unsafe_region_internal(cookie, &stackdata);
}

// Frees the handle, its PDB and the PDB's method cache, so every VexaDebugMethodInfo obtained
// through this image dangles afterwards. An image without a handle is ignored.
extern "C" void vexa_debug_close_image(VexaImage* image) {
  if (!debug_initialized.load()) return;
  Locked lock;
  vexaeg_g_hash_table_remove(handles, image);
}

// A handle alone proves nothing, since open_image also stores one when no PDB was loaded.
extern "C" int vexa_debug_image_has_debug_info(VexaImage* image) {
  if (!debug_initialized.load()) return false;
  Locked lock;
  auto* handle = static_cast<VexaDebugHandle*>(vexaeg_g_hash_table_lookup(handles, image));
  return handle && (handle->ppdb || handle->symfile);
}

// The result belongs to the PDB's method cache and must not be freed by the caller. It is created
// on first request, so a non-null result does not mean that the method has sequence points.
extern "C" VexaDebugMethodInfo* vexa_debug_lookup_method(VexaMethod* method) {
  if (debug_format.load() == VEXA_DEBUG_FORMAT_NONE) return nullptr;
  Locked lock;
  GHashTableIter it;
  vexaeg_g_hash_table_iter_init(&it, handles);
  void* value = nullptr;
  while (vexaeg_g_hash_table_iter_next(&it, nullptr, &value)) {
    auto* handle = static_cast<VexaDebugHandle*>(value);
    // vexa_ppdb_lookup_method uses the handle's PDB without testing it.
    if (!handle->ppdb) continue;
    if (VexaDebugMethodInfo* minfo = vexa_ppdb_lookup_method(handle, method)) return minfo;
  }
  return nullptr;
}

// Works in two steps, native offset to IL offset through the method's address record, then IL
// offset to source line through the PDB. The lock spans both so that minfo cannot be freed by a
// concurrent close. The caller frees the result with vexa_debug_free_source_location.
extern "C" VexaDebugSourceLocation* vexa_debug_lookup_source_location(VexaMethod* method, uint32_t address,
                                                                      VexaDomain* domain) {
  if (debug_format.load() == VEXA_DEBUG_FORMAT_NONE) return nullptr;
  Locked lock;
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(method);
  if (!minfo || !minfo->handle || !minfo->handle->ppdb) return nullptr;
  const int32_t il = vexa_debug_il_offset_from_address(method, domain, address);
  if (il < 0) return nullptr;
  return vexa_ppdb_lookup_location(minfo, (uint32_t)il);
}

extern "C" VexaDebugMethodAsyncInfo* vexa_debug_lookup_method_async_debug_info(VexaMethod* method) {
  if (debug_format.load() == VEXA_DEBUG_FORMAT_NONE) return nullptr;
  Locked lock;
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(method);
  if (!minfo || !minfo->handle || !minfo->handle->ppdb) return nullptr;
  return vexa_ppdb_lookup_method_async_debug_info(minfo);
}

// Does not test the format, so the registry must be initialised and minfo must come from a live
// handle. Returns the number of points, 0 when there are none to decode, or -1 when the method has
// no usable row.
extern "C" int vexa_debug_get_seq_points(VexaDebugMethodInfo* minfo, char** source_file,
                                         GPtrArray** source_file_list, int** source_files,
                                         VexaSymSeqPoint** seq_points, int* n_seq_points) {
  Locked lock;
  vexa_assert_text(minfo->handle->ppdb, "minfo->handle->ppdb");  // a vdb symbol file never exists
  return vexa_ppdb_get_seq_points(minfo, source_file, source_file_list, source_files, seq_points, n_seq_points);
}

namespace {

// The method's name as frame lines show it: Namespace.Class.Method.
std::string frame_method_name(VexaMethod* method) {
  char* full = vexa_method_full_name(method, true);
  std::string name = full ? full : "";
  vexaeg_g_free(full);
  for (char& c : name)
    if (c == ':') c = '.';
  return name;
}

// A frame line for an IL offset without a source location: the image's
// GUID (and the AOT id) stand for the file.
char* print_frame_without_location(VexaMethod* method, const std::string& name, int32_t il) {
  const std::string guid = image_guid_text(vexa_debug_method_image(method));
  char* aotid = vexa_runtime_get_aotid();
  char* text = aotid ? vexaeg_g_strdup_printf("at %s [0x%05x] in <%s#%s>:0", name.c_str(), il, guid.c_str(), aotid)
                     : vexaeg_g_strdup_printf("at %s [0x%05x] in <%s>:0", name.c_str(), il, guid.c_str());
  vexaeg_g_free(aotid);
  return text;
}

// Takes ownership of the location and frees it. The offset shown is that of the sequence point
// found, not the one asked for: with points at IL 0 and 7, a query for 9 prints [0x00007].
char* print_frame_at_location(const std::string& name, VexaDebugSourceLocation* location) {
  char* text = vexaeg_g_strdup_printf("at %s [0x%05x] in %s:%d", name.c_str(), location->il_offset,
                                      location->source_file ? location->source_file : "", location->row);
  vexa_debug_free_source_location(location);
  return text;
}

}  // namespace

extern "C" VexaDebugSourceLocation* vexa_debug_lookup_source_location_il(VexaMethod* method, uint32_t il_offset) {
  if (debug_format.load() == VEXA_DEBUG_FORMAT_NONE) return nullptr;
  Locked lock;
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(method);
  if (!minfo || !minfo->handle || !minfo->handle->ppdb) return nullptr;
  return vexa_ppdb_lookup_location(minfo, il_offset);
}

// Falls back from the most precise form to the least: file and line, then IL offset with the image
// GUID, then the bare native offset. The caller frees the returned string.
extern "C" char* vexa_debug_print_stack_frame(VexaMethod* method, uint32_t native_offset, VexaDomain* domain) {
  const std::string name = frame_method_name(method);
  if (VexaDebugSourceLocation* location = vexa_debug_lookup_source_location(method, native_offset, domain))
    return print_frame_at_location(name, location);
  // With the registry off, il starts at -1, which still gives the installed callback its chance
  // below.
  int32_t il = debug_initialized.load() ? vexa_debug_il_offset_from_address(method, domain, native_offset) : -1;
  if (il < 0) {
    if (VexaGetSeqPointFunc f = get_seq_point.load()) il = f(method, (int32_t)native_offset);
  }
  // Angle brackets mark a native offset, square brackets an IL offset: native 31 prints as
  // <0x0001f>.
  if (il < 0) return vexaeg_g_strdup_printf("at %s <0x%05x>", name.c_str(), native_offset);
  return print_frame_without_location(method, name, il);
}

// Needs no address record, as the caller already has the IL offset. A negative one means it is
// unknown, and only the name is printed.
extern "C" char* vexa_debug_print_stack_frame_il(VexaMethod* method, int32_t il_offset) {
  const std::string name = frame_method_name(method);
  if (il_offset < 0) return vexaeg_g_strdup_printf("at %s <inlined>", name.c_str());
  if (VexaDebugSourceLocation* location = vexa_debug_lookup_source_location_il(method, (uint32_t)il_offset))
    return print_frame_at_location(name, location);
  return print_frame_without_location(method, name, il_offset);
}

// Replaces any earlier callback; null removes the fallback.
extern "C" void vexa_install_get_seq_point(VexaGetSeqPointFunc func) { get_seq_point.store(func); }

extern "C" int vexa_is_debugger_attached(void) { return false; }

extern "C" int vexa_debug_generate_enc_seq_points_without_debug_info(VexaDebugMethodInfo*) { return false; }
