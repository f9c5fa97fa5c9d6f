// Entry-point execution. The three ways a start can fail before Main runs (a
// module initialiser that fails, no entry-point token, an entry point that
// cannot be loaded) print one line and give 1; the last two also record 1 as
// the environment's exit code, as a host reading it later expects. An
// exception escaping Main is reported as unhandled and handed to the host's
// hook, which ends the process.
#include "mini/engine/jit-exec.h"

#include "eglib/glib.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/startup/entry-point.h"

namespace {

int run_entry_point(VexaAssembly* assembly, int argc, char* argv[]) {
  VexaError error;
  error_init(&error);
  VexaImage* image = vexa_assembly_get_image(assembly);
  if (!vexa_runtime_run_module_cctor(image, &error)) {
    vexaeg_g_print("Failed to run module constructor due to %s\n", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    return 1;
  }
  uint32_t token = vexa_image_get_entry_point(image);
  if (!token) {
    vexaeg_g_print("Assembly '%s' doesn't have an entry point.\n", vexa_image_get_filename(image));
    vexa_environment_exitcode_set(1);
    return 1;
  }
  VexaMethod* method = vexa_get_method_checked(image, token, nullptr, nullptr, &error);
  if (!method) {
    vexaeg_g_print("The entry point method could not be loaded due to %s\n", vexa_error_get_message(&error));
    vexa_error_cleanup(&error);
    vexa_environment_exitcode_set(1);
    return 1;
  }
  int result = vexa_runtime_run_main_checked(method, argc, argv, &error);
  if (!is_ok(&error)) {
    if (VexaObject* exc = vexa_error_convert_to_exception(&error)) {
      vexa_unhandled_exception_internal(exc);
      vexa_invoke_unhandled_exception_hook(exc);
    }
  }
  return result;
}

}  // namespace

extern "C" int vexa_jit_exec(VexaDomain*, VexaAssembly* assembly, int argc, char* argv[]) {
  int result;
  VEXA_ENTER_GC_UNSAFE;
  result = run_entry_point(assembly, argc, argv);
  VEXA_EXIT_GC_UNSAFE;
  return result;
}
