// Start-up and runtime-configuration properties.
//
// Both registrations happen before runtime initialisation, on the start-up
// thread; installation runs once during it. Installation obtains the
// configuration blob (in memory, or the file mapped read-only and private),
// reads its entries, converts every key and value to UTF-16 (a text that is
// not valid UTF-8 becomes a null pointer) and invokes the core library's
// static System.AppContext.Setup(char**, char**, int) with the start-up
// properties first and the blob's entries after them, in order. Keys are not
// merged: managed code decides what a repeated key means.
//
// The blob is untrusted: its count is bounded by the bytes that follow it
// (every entry needs at least two length bytes), each length is checked
// against the bytes left, and reading stops at the first entry that does not
// fit, so only whole entries are passed on. An in-memory blob is read within
// the length the embedder gave.
#include "metadata/loader/runtime-config.h"
#include "metadata/loader/runtime-config-blob.h"

#include <string.h>

#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/image/metadata-tables.h"
#include "metadata/loader/type-system.h"
#include "utils/assert-text.h"
#include "utils/valloc.h"

namespace {

struct Registration {
  int32_t n_appctx_props = 0;
  char** appctx_keys = nullptr;
  char** appctx_values = nullptr;
  VexavmRuntimeConfigArguments* runtime_config_arg = nullptr;
  VexavmRuntimeConfigCleanupFn runtime_config_cleanup_fn = nullptr;
  void* runtime_config_user_data = nullptr;
};

Registration reg;

using Text = VexaRuntimeConfigText;

}  // namespace

// Reads the blob's whole entries (see the file comment).
void vexa_runtime_config_read_entries(const char* blob, uint32_t len, std::vector<Text>& keys,
                                      std::vector<Text>& values) {
  const char* p = blob;
  const char* end = blob + len;
  uint32_t count = 0;
  if (!vexa_metadata_decode_value_bounded(p, end, &count, &p)) return;
  uint64_t bound = (uint64_t)(end - p) / 2;
  if (count > bound) count = (uint32_t)bound;
  for (uint32_t i = 0; i < count; i++) {
    uint32_t klen = 0, vlen = 0;
    const char* key;
    const char* value;
    if (!vexa_metadata_decode_value_bounded(p, end, &klen, &key) || klen > (uint64_t)(end - key)) return;
    p = key + klen;
    if (!vexa_metadata_decode_value_bounded(p, end, &vlen, &value) || vlen > (uint64_t)(end - value)) return;
    p = value + vlen;
    keys.push_back({key, klen});
    values.push_back({value, vlen});
  }
}

// A new UTF-16 text, or null for a null or invalid UTF-8 text. An empty text
// stays an empty text.
uint16_t* vexa_runtime_config_utf16(const char* text, long len) {
  if (!text) return nullptr;
  if (len == 0 || (len < 0 && *text == 0)) return static_cast<uint16_t*>(vexaeg_malloc0(sizeof(uint16_t)));
  GError* gerror = nullptr;
  uint16_t* result = vexaeg_g_utf8_to_utf16(text, len, nullptr, nullptr, &gerror);
  if (gerror) {
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(result);
    return nullptr;
  }
  return result;
}

namespace {

VexaMethod* find_setup_method() {
  static VexaClass* appcontext = nullptr;  // looked up once
  if (!appcontext) appcontext = vexa_class_try_load_from_name(vexa_get_corlib(), "System", "AppContext");
  VexaMethod* setup = nullptr;
  if (appcontext) {
    VexaError error;
    error_init(&error);
    setup = vexa_class_get_method_from_name_checked(appcontext, "Setup", 3, 0, &error);
    vexa_error_cleanup(&error);
  }
  vexa_assert_text(setup != nullptr, "setup");
  return setup;
}

void free_registered_properties() {
  for (int32_t i = 0; i < reg.n_appctx_props; i++) {
    vexaeg_g_free(reg.appctx_keys[i]);
    vexaeg_g_free(reg.appctx_values[i]);
  }
  vexaeg_g_free(reg.appctx_keys);
  vexaeg_g_free(reg.appctx_values);
  reg.n_appctx_props = 0;
  reg.appctx_keys = nullptr;
  reg.appctx_values = nullptr;
}

}  // namespace

extern "C" {

void vexa_runtime_register_appctx_properties(int nprops, const char** keys, const char** values) {
  free_registered_properties();  // a second registration replaces the first
  if (nprops <= 0) return;
  reg.n_appctx_props = nprops;
  reg.appctx_keys = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (size_t)nprops));
  reg.appctx_values = static_cast<char**>(vexaeg_malloc0(sizeof(char*) * (size_t)nprops));
  for (int i = 0; i < nprops; i++) {
    reg.appctx_keys[i] = keys ? vexaeg_g_strdup(keys[i]) : nullptr;
    reg.appctx_values[i] = values ? vexaeg_g_strdup(values[i]) : nullptr;
  }
}

void vexa_runtime_register_runtimeconfig_json_properties(VexavmRuntimeConfigArguments* arg,
                                                         VexavmRuntimeConfigCleanupFn cleanup_fn, void* user_data) {
  reg.runtime_config_arg = arg;
  reg.runtime_config_cleanup_fn = cleanup_fn;
  reg.runtime_config_user_data = user_data;
}

void vexa_runtime_install_appctx_properties(void) {
  // 1. The blob.
  VexavmRuntimeConfigArguments* arg = reg.runtime_config_arg;
  const char* blob = nullptr;
  uint32_t blob_len = 0;
  VexaFileMap* file = nullptr;
  void* map_handle = nullptr;
  void* map = nullptr;
  uint64_t map_len = 0;
  if (arg && arg->kind == VEXAVM_RUNTIMECONFIG_MEMORY) {
    blob = arg->runtimeconfig.data;
    blob_len = blob ? arg->data_len : 0;
  } else if (arg && arg->kind == VEXAVM_RUNTIMECONFIG_FILE && arg->runtimeconfig.path) {
    // A file that cannot be opened or mapped, or is empty, supplies nothing.
    file = vexa_file_map_open(arg->runtimeconfig.path);
    if (file) {
      map_len = vexa_file_map_size(file);
      if (map_len > 0 && map_len <= UINT32_MAX)
        map = vexa_file_map((size_t)map_len, VEXA_MMAP_READ | VEXA_MMAP_PRIVATE, vexa_file_map_fd(file), 0,
                            &map_handle);
      if (map) {
        blob = static_cast<const char*>(map);
        blob_len = (uint32_t)map_len;
      }
    }
  }

  // 2. AppContext.Setup.
  VexaMethod* setup = find_setup_method();

  // 3-5. The start-up properties, then the blob's entries.
  std::vector<Text> blob_keys, blob_values;
  if (blob) vexa_runtime_config_read_entries(blob, blob_len, blob_keys, blob_values);
  int32_t r = reg.n_appctx_props;
  int32_t total = r + (int32_t)blob_keys.size();
  uint16_t** keys = static_cast<uint16_t**>(vexaeg_malloc0(sizeof(uint16_t*) * (size_t)(total > 0 ? total : 1)));
  uint16_t** values = static_cast<uint16_t**>(vexaeg_malloc0(sizeof(uint16_t*) * (size_t)(total > 0 ? total : 1)));
  for (int32_t i = 0; i < r; i++) {
    keys[i] = vexa_runtime_config_utf16(reg.appctx_keys[i], -1);
    values[i] = vexa_runtime_config_utf16(reg.appctx_values[i], -1);
  }
  for (size_t i = 0; i < blob_keys.size(); i++) {
    keys[r + i] = vexa_runtime_config_utf16(blob_keys[i].data, (long)blob_keys[i].len);
    values[r + i] = vexa_runtime_config_utf16(blob_values[i].data, (long)blob_values[i].len);
  }

  // 6. One call with everything.
  void* args[3] = {keys, values, &total};
  VexaError error;
  error_init(&error);
  vexa_runtime_invoke_checked(setup, nullptr, args, &error);
  if (!is_ok(&error))
    vexaeg_assertion_message("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                             "is_ok (error)", "vexa_runtime_install_appctx_properties",
                             vexa_error_get_message(&error));

  // 7. Clean up and forget the registrations.
  if (map) vexa_file_unmap(map, map_handle);
  if (file) vexa_file_map_close(file);
  if (reg.runtime_config_cleanup_fn) reg.runtime_config_cleanup_fn(arg, reg.runtime_config_user_data);
  for (int32_t i = 0; i < total; i++) {
    vexaeg_g_free(keys[i]);
    vexaeg_g_free(values[i]);
  }
  vexaeg_g_free(keys);
  vexaeg_g_free(values);
  free_registered_properties();
  reg.runtime_config_arg = nullptr;
  reg.runtime_config_cleanup_fn = nullptr;
  reg.runtime_config_user_data = nullptr;
}

}  // extern "C"
