// The launcher's start-up sequence (see startup-sequence.h). Everything here
// runs once, on the main thread, before any managed code of the application;
// any failure before the entry point runs ends the process through the
// bridge's assertion printer.
#include "runtime/launcher/startup-sequence.h"

#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <vector>

#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/reflection-cache.h"
#include "mini/engine/aot/aot-loader.h"
#include "mini/base/debug-options.h"
#include "mini/engine/host-properties.h"
#include "mini/engine/jit-exec.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/seams/startup.h"
#include "runtime/bridge/bridge-classes.h"
#include "runtime/bridge/gc-support.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/launcher/assembly-location.h"
#include "runtime/launcher/bridge-init.h"
#include "runtime/launcher/bridge-seam.h"
#include "runtime/launcher/engine-startup.h"
#include "runtime/launcher/launcher-settings.h"
#include "runtime/launcher/pinvoke-override.h"

namespace {

// Size in bytes of the stack buffer that receives the configuration file's full path, terminator
// included.
constexpr size_t kPathSize = 1024;

void install_preload_hook() { vexa_install_assembly_preload_hook(tavrine_assembly_preload_hook, nullptr); }

// With dynamic registration on, hands the assembly's reflection object to
// the bridge's managed half.
void register_assembly(VexaAssembly* assembly, VexaGCHandle* exception_gchandle) {
  // Skipping leaves `*exception_gchandle` as the caller set it, so a handle that started null
  // still reads as success.
  if (!tavrine_supports_dynamic_registration) {
    if (tavrine_log_level > 0)
      tavrine_printf("Brellicor.MacCatalyst: Skipping assembly registration for %s since it's not needed (dynamic "
                     "registration is not supported)",
                     vexa_assembly_name_get_name(vexa_assembly_get_name(assembly)));
    return;
  }
  tavrine_register_assembly(vexa_assembly_get_object(vexa_domain_get(), assembly), exception_gchandle);
}

}  // namespace

extern "C" {

// The runtime calls this with the record that tavrine_bridge_vm_initialize allocated. The path is
// a separate heap copy and goes first, because the record holds the only pointer to it.
void tavrine_runtime_config_cleanup(VexavmRuntimeConfigArguments* args, void*) {
  if (!args) return;
  free(const_cast<char*>(args->runtimeconfig.path));
  free(args);
}

char* tavrine_default_executable_name(const char* argv0) {
  // "/Apps/Demo" gives "Demo.exe", a name without a slash is taken whole, and a null argv[0] gives
  // ".exe".
  const char* name = argv0 ? argv0 : "";
  if (const char* slash = strrchr(name, '/')) name = slash + 1;
  char* result = nullptr;
  // After a failed asprintf the contents of `result` can't be relied on, hence the explicit null.
  if (asprintf(&result, "%s.exe", name) < 0) return nullptr;
  return result;
}

void tavrine_bridge_setup(void) {
  // The final 1 makes setenv replace a value inherited from the parent process. tavrine_main calls
  // this before the VM starts, so the runtime finds these values in place.
  setenv("VEXA_PATH", tavrine_get_bundle_path(), 1);
  setenv("VEXA_XMLSERIALIZER_THS", "no", 1);
  setenv("VEXA_REFLECTION_SERIALIZER", "yes", 1);
  mini_parse_debug_option("no-gdb-backtrace");
}

bool tavrine_bridge_vm_initialize(int32_t count, const char** keys, const char** values) {
  if (tavrine_runtime_configuration_name) {
    char path[kPathSize];
    // A missing file is not fatal: it is logged when the log level is above 0, and the VM starts
    // without a configuration.
    if (tavrine_locate_app_resource(tavrine_runtime_configuration_name, path, sizeof path)) {
      // The record lives on the heap because the runtime gets it together with its cleanup
      // callback, which may run after this function has returned. The path is duplicated for the
      // same reason, since `path` is a stack buffer.
      auto* args = static_cast<VexavmRuntimeConfigArguments*>(calloc(1, sizeof(VexavmRuntimeConfigArguments)));
      args->kind = VEXAVM_RUNTIMECONFIG_FILE;
      args->runtimeconfig.path = strdup(path);
      vexavm_runtimeconfig_initialize(args, tavrine_runtime_config_cleanup, nullptr);
    } else if (tavrine_log_level > 0) {
      tavrine_printf("Brellicor.MacCatalyst: Could not locate the runtime config file '%s' in the app bundle.\n",
                     tavrine_runtime_configuration_name);
    }
  } else if (tavrine_log_level > 0) {
    tavrine_printf("Brellicor.MacCatalyst: No runtime config file provided at build time.\n");
  }
  // The runtime reports success as 0, which becomes true here.
  return vexavm_initialize(count, keys, values) == 0;
}

void tavrine_vm_initialize(void) {
  char resolver[32];
  // Properties are strings, so the override's address travels as text. A 64-bit pointer prints as
  // at most 18 characters, which fits the 32-byte buffer.
  snprintf(resolver, sizeof resolver, "%p", reinterpret_cast<void*>(&tavrine_pinvoke_override));
  char* trusted = tavrine_compute_trusted_platform_assemblies();
  char* native_dirs = tavrine_compute_native_dll_search_directories();
  char* bundle = strdup(tavrine_get_bundle_path());
  // Keys and values pair up by index, and the count passed below must equal the length of both
  // arrays. A new property needs a change in all three places.
  const char* keys[] = {"APP_CONTEXT_BASE_DIRECTORY",    "APP_PATHS",
                        "PINVOKE_OVERRIDE",              "TRUSTED_PLATFORM_ASSEMBLIES",
                        "NATIVE_DLL_SEARCH_DIRECTORIES", "RUNTIME_IDENTIFIER"};
  const char* values[] = {bundle, bundle, resolver, trusted, native_dirs, "maccatalyst-x64"};
  // The result is kept so that the heap strings can be released before a failure ends the process.
  bool started = tavrine_bridge_vm_initialize(6, keys, values);
  free(trusted);
  free(native_dirs);
  free(bundle);
  if (!started) tavrine_assertion_message("Failed to initialize the VM");
}

void tavrine_bridge_initialize(void) {
  // Module registration comes first, ahead of the hooks and the JIT start. The callback may be
  // null when no initialiser has installed it.
  if (tavrine_register_modules) tavrine_register_modules();
  if (tavrine_init_vexa_debug) vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
  install_preload_hook();
  // The AOT loader keeps the load hook only: mapped data stays mapped.
  vexa_install_load_aot_data_hook(
      [](VexaAssembly* assembly, int size, void* user_data, void** out_handle) {
        // The lambda adapts the signature: the hook has to return unsigned char*, so the loader's
        // result needs a cast.
        return static_cast<unsigned char*>(tavrine_load_aot_data(assembly, size, user_data, out_handle));
      },
      [](VexaAssembly* assembly, int size, void* user_data, void* data) {
        tavrine_free_aot_data(assembly, size, user_data, data);
      },
      nullptr);
  // The runtime's handlers pass signals and native crashes on to handlers
  // installed before them.
  vexa_set_signal_chaining(1);
  vexa_set_crash_chaining(1);
  vexa_install_unhandled_exception_hook(tavrine_unhandled_exception_handler, nullptr);
  vexa_install_ftnptr_eh_callback(tavrine_ftnptr_exception_handler);
  // The engine reads this table during vexa_jit_init_version, so it has to be installed first. No
  // interpreter entry is passed, which leaves that slot null.
  launcher::install_startup_services();
  vexa_jit_init_version("Pellaro", "mobile");
  // Again, so that it stands ahead of the preload hooks the runtime installed.
  install_preload_hook();
}

// Callers can pass every handle through here unchecked, since null returns at once. Otherwise the
// output is the message, a newline and the exception's text, or the message alone if formatting
// fails.
void tavrine_process_fatal_exception_gchandle(VexaGCHandle exception_gchandle, const char* message) {
  if (!exception_gchandle) return;
  char* exception_text = tavrine_exception_handle_text(exception_gchandle);
  char* text = nullptr;
  if (asprintf(&text, "%s\n%s", message, exception_text ? exception_text : "") < 0) text = nullptr;
  free(exception_text);
  tavrine_printf("Brellicor.MacCatalyst: %s", text ? text : message);
  // The text goes through "%s" because an exception's text may contain percent signs, which must
  // not be read as a format.
  tavrine_assertion_message("%s", text ? text : message);
}

// The assembly is returned even when registration stored an exception, so the caller has to check
// the handle before using it.
VexaAssembly* tavrine_open_and_register(const char* name, VexaGCHandle* exception_gchandle) {
  VexaAssembly* assembly = tavrine_open_assembly(name);
  register_assembly(assembly, exception_gchandle);
  return assembly;
}

void tavrine_release_static_dictionaries(void) {}
void tavrine_bridge_shutdown(void) {}

int32_t tavrine_main(int32_t argc, char** argv, int32_t launch_mode) {
  // The mode is recorded before set-up runs, but its value is checked only just before the entry
  // point is executed.
  tavrine_launch_mode = launch_mode;
  // The entry point's arguments: argv copied into argc + 2 zeroed slots.
  std::vector<char*> managed_argv((size_t)(argc > 0 ? argc : 0) + 2, nullptr);
  // Only the pointers are copied; the strings remain those of argv. With argc 3 there are five
  // slots, and the last two stay null as terminators.
  for (int32_t i = 0; i < argc; i++) managed_argv[(size_t)i] = argv[i];

  // Set-up must precede everything below, which reads the log level, configuration name and
  // library list it writes.
  if (tavrine_setup) tavrine_setup();

  // A failed change of directory is only logged, and start-up goes on in the old directory.
  if (chdir(tavrine_get_bundle_path()) != 0 && tavrine_log_level > 0)
    tavrine_printf("Brellicor.MacCatalyst: Could not change the working directory to %s: %s",
                   tavrine_get_bundle_path(), strerror(errno));
  setenv("DYLD_BIND_AT_LAUNCH", "1", 1);
  tavrine_bridge_setup();
  tavrine_initialize_cocoa_threads(nullptr);
  // The order of these three calls matters: the VM gets its properties first, then the hooks are
  // installed and the JIT starts, and only then can the bridge run its managed initialiser.
  tavrine_vm_initialize();
  tavrine_bridge_initialize();
  tavrine_initialize();
  if (tavrine_register_assemblies) tavrine_register_assemblies();

  char* default_name = nullptr;
  const char* entry_name = tavrine_executable_name;
  const char* open_message = "An exception occurred while opening the main executable";
  // `default_name` is set on this path alone. Otherwise it stays null, and the free() below does
  // nothing.
  if (!entry_name) {
    default_name = tavrine_default_executable_name(argc > 0 ? argv[0] : nullptr);
    entry_name = default_name;
    open_message = "An exception occurred while opening an assembly";
  }
  VexaGCHandle exception_gchandle = nullptr;
  VexaAssembly* entry = tavrine_open_and_register(entry_name, &exception_gchandle);
  // A stored exception ends the process here, so the code below runs only after a registration
  // that stored none.
  tavrine_process_fatal_exception_gchandle(exception_gchandle, open_message);
  free(default_name);

  // The entry assembly is announced separately, in addition to the registration done when it was
  // opened.
  if (tavrine_supports_dynamic_registration) {
    exception_gchandle = nullptr;
    tavrine_register_entry_assembly(vexa_assembly_get_object(vexa_domain_get(), entry), &exception_gchandle);
    tavrine_process_fatal_exception_gchandle(exception_gchandle, "An exception occurred while opening the entry assembly");
  }
  tavrine_create_gc_support();

  if (launch_mode != 0) tavrine_assertion_message("Invalid launch mode: %i.", launch_mode);
  // argc counts the real arguments without the null slots. The vector must outlive this call,
  // which runs the application's entry point and returns its exit code.
  int32_t result = vexa_jit_exec(vexa_domain_get(), entry, argc, managed_argv.data());

  // These steps run only if the entry point returns; an application that exits the process itself
  // never reaches them.
  tavrine_release_static_dictionaries();
  tavrine_bridge_shutdown();
  return result;
}
}
