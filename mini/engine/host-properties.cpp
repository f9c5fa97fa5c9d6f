// The host's start-up properties. The host hands over its properties once, on
// its start-up thread, before the JIT starts; five keys become loader
// settings here, all of them app-context properties. The records built here
// live for the process: the preload hook reads its list without locks because
// nothing changes it after start-up.
#include "mini/engine/host-properties.h"

#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "eglib/glib.h"
#include "eglib/vexa-logger.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly-name.h"
#include "metadata/loader/assembly.h"
#include "metadata/services/native-library.h"
#include "metadata/loader/type-identity.h"
#include "utils/assert-text.h"

namespace {

TrustedPlatformAssemblyList* trusted_platform_assemblies;
HostPathList* app_paths;
HostPathList* native_lib_paths;
HostPathList* platform_resource_roots;  // stored; nothing reads it
uintptr_t installed_pinvoke_override;

// Items before the first empty one (a leading colon gives 0).
int32_t count_until_empty(char** items) {
  int32_t count = 0;
  while (items[count] && items[count][0])
    count++;
  return count;
}

void path_list_free(HostPathList* list) {
  if (!list)
    return;
  vexaeg_g_strfreev(list->items);
  vexaeg_g_free(list);
}

// A key given again (a host that starts twice, or a test) replaces its list;
// the old one is freed once nothing points at it any more.
void path_list_replace(HostPathList*& slot, const char* value, HostPathList** retired) {
  if (*retired)
    path_list_free(slot);  // the same key twice in one call: nothing saw the first
  else
    *retired = slot;
  slot = vexa_host_path_list_parse(value);
}

void log_not_found(const char* name) {
  vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "kapletix preload hook: did not find '%s'.", name);
}

}  // namespace

extern "C" {

HostPathList* vexa_host_path_list_parse(const char* value) {
  HostPathList* list = vexaeg_new0(HostPathList, 1);
  list->items = vexaeg_g_strsplit(value, ":", 0);
  list->count = count_until_empty(list->items);
  return list;
}

TrustedPlatformAssemblyList* vexa_trusted_platform_assemblies_parse(const char* value) {
  TrustedPlatformAssemblyList* list = vexaeg_new0(TrustedPlatformAssemblyList, 1);
  list->paths = vexaeg_g_strsplit(value, ":", 0);
  list->count = count_until_empty(list->paths);
  list->basenames = vexaeg_new0(char*, list->count + 1);
  list->basename_lengths = vexaeg_new0(int32_t, list->count + 1);
  for (int32_t i = 0; i < list->count; ++i) {
    list->basenames[i] = vexaeg_g_path_get_basename(list->paths[i]);
    list->basename_lengths[i] = (int32_t)strlen(list->basenames[i]);
  }
  return list;
}

// The number as C reads a literal: 0x for hexadecimal, a leading 0 for
// octal, decimal otherwise; text that is no number gives 0, no override.
uintptr_t vexa_host_pinvoke_override_parse(const char* value) { return (uintptr_t)strtoull(value, nullptr, 0); }

int vexavm_initialize(int propertyCount, const char** propertyKeys, const char** propertyValues) {
  vexa_runtime_register_appctx_properties(propertyCount, propertyKeys, propertyValues);
  HostPathList* retired[3] = {};

  for (int i = 0; i < propertyCount; ++i) {
    const char* key = propertyKeys[i];
    const char* value = propertyValues[i];
    size_t length = strlen(key);
    if (length == 9 && !strncmp(key, "APP_PATHS", 9)) {
      path_list_replace(app_paths, value, &retired[0]);
    } else if (length == 16 && !strncmp(key, "PINVOKE_OVERRIDE", 16)) {
      // A property text becomes a function address here. That is acceptable
      // only because the host's own properties are its sole source: the
      // runtime-configuration file's properties never pass through this
      // parser (vexavm_runtimeconfig_initialize only hands the file on).
      installed_pinvoke_override = vexa_host_pinvoke_override_parse(value);
      vexa_loader_install_pinvoke_override((VexaPInvokeOverride)installed_pinvoke_override);
    } else if (length == 23 && !strncmp(key, "PLATFORM_RESOURCE_ROOTS", 23)) {
      path_list_replace(platform_resource_roots, value, &retired[1]);
    } else if (length == 27 && !strncmp(key, "TRUSTED_PLATFORM_ASSEMBLIES", 27)) {
      trusted_platform_assemblies = vexa_trusted_platform_assemblies_parse(value);
    } else if (length == 29 && !strncmp(key, "NATIVE_DLL_SEARCH_DIRECTORIES", 29)) {
      path_list_replace(native_lib_paths, value, &retired[2]);
    }
  }

  vexa_install_assembly_preload_hook_v2(vexa_core_preload_hook, trusted_platform_assemblies, false);
  if (native_lib_paths)
    vexa_set_pinvoke_search_directories(native_lib_paths->count, vexaeg_g_strdupv(native_lib_paths->items));
  // The loader borrows the list's items: the list lives until a later call
  // replaces it, and that call points the loader at its own list first.
  if (app_paths)
    vexa_set_assemblies_path_direct(app_paths->items);
  vexa_loader_set_strict_assembly_name_check(1);
  for (HostPathList* list : retired)
    path_list_free(list);
  return 0;
}

int vexavm_runtimeconfig_initialize(VexavmRuntimeConfigArguments* arg, VexavmRuntimeConfigCleanupFn cleanup_fn,
                                    void* user_data) {
  // The file's properties become app-context properties only; none of them
  // is interpreted as a loader setting (see "PINVOKE_OVERRIDE" above).
  vexa_runtime_register_runtimeconfig_json_properties(arg, cleanup_fn, user_data);
  return 0;
}

VexaAssembly* vexa_core_preload_hook(VexaAssemblyLoadContext*, VexaAssemblyName* aname, char**, void* user_data,
                                     VexaError*) {
  auto* list = static_cast<TrustedPlatformAssemblyList*>(user_data);
  if (!list) {
    log_not_found(aname && aname->name ? aname->name : "");
    return nullptr;
  }
  vexa_assert_text(aname, "aname");
  vexa_assert_text(aname->name, "aname->name");

  VexaAssemblyLoadContext* default_alc = vexa_alc_get_default();
  char* file_name = vexaeg_g_strdup_printf("%s.dll", aname->name);
  int32_t length = (int32_t)strlen(file_name);
  for (int32_t i = 0; i < list->count; ++i) {
    if (list->basename_lengths[i] != length || strncasecmp(file_name, list->basenames[i], (size_t)length) != 0)
      continue;
    VexaAssemblyOpenRequest req;
    vexa_assembly_request_prepare_open(&req, default_alc);
    req.request.predicate = vexa_assembly_candidate_predicate_sn_same_name;
    req.request.predicate_ud = aname;
    if (!vexaeg_g_file_test(list->paths[i], G_FILE_TEST_EXISTS))
      continue;
    VexaImageOpenStatus status;
    VexaAssembly* assembly = vexa_assembly_request_open(list->paths[i], &req, &status);
    if (assembly) {
      vexaeg_g_free(file_name);
      vexa_trace(G_LOG_LEVEL_DEBUG, VEXA_TRACE_ASSEMBLY, "kapletix preload hook: loading '%s' from '%s'.", aname->name,
                 vexa_image_get_filename(vexa_assembly_get_image(assembly)));
      return assembly;
    }
  }
  vexaeg_g_free(file_name);
  log_not_found(aname->name);
  return nullptr;
}

const TrustedPlatformAssemblyList* vexa_host_trusted_platform_assemblies(void) { return trusted_platform_assemblies; }
const HostPathList* vexa_host_app_paths(void) { return app_paths; }
const HostPathList* vexa_host_native_lib_paths(void) { return native_lib_paths; }
const HostPathList* vexa_host_platform_resource_roots(void) { return platform_resource_roots; }
uintptr_t vexa_host_pinvoke_override(void) { return installed_pinvoke_override; }

}  // extern "C"
