// The collector's start-up on the runtime side. vexa_gc_base_init starts the
// collector once; the collector core calls back sgen_client_init once its
// own modules are up, which installs the runtime's thread hooks, initialises
// the thread registry with the size of the collector's per-thread record and
// attaches the main thread. The option handlers take the "VEXA_GC_PARAMS" and
// "VEXA_GC_DEBUG" entries the core leaves to the runtime; a bad value is a
// warning and the option keeps its previous value.
#include "metadata/gc-client/sgen-client-init.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/gc-client/sgen-toggleref.h"
#include "metadata/services/startup-services.h"
#include "sgen/sgen-public.h"
#include "utils/counters.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

namespace {
constexpr int kInternalMemEphemeronLink = 36;
std::atomic<bool> gc_inited{false};
bool conservative_stack_mark = true;
bool use_managed_allocator = true;

bool starts_with(const char* text, const char* prefix) { return strncmp(text, prefix, strlen(prefix)) == 0; }
}  // namespace

extern "C" {

bool vexa_do_not_finalize;
char** vexa_do_not_finalize_class_names;
bool vexa_log_finalizers;

bool vexa_sgen_use_managed_allocator(void) { return use_managed_allocator; }

void vexa_gc_base_init(void) {
  if (gc_inited.load(std::memory_order_acquire)) return;
  vexa_counters_init();
  vexa_w32handle_init();
  sgen_gc_init();
  gc_inited.store(true, std::memory_order_release);
}

void sgen_client_init(void) {
  vexa_thread_callbacks_init();
  vexa_thread_info_init(sizeof(SgenThreadInfo));
  conservative_stack_mark = true;
  vexa_sgen_set_conservative_stack_mark(true);
  sgen_register_fixed_internal_mem_type(kInternalMemEphemeronLink, 16);
  vexa_sgen_init_stw();
  vexa_tls_init_gc_keys();
  vexa_thread_info_attach();
}

bool sgen_client_handle_gc_param(const char* opt) {
  if (starts_with(opt, "stack-mark=")) {
    const char* value = strchr(opt, '=') + 1;
    if (!strcmp(value, "precise") || !strcmp(value, "conservative")) {
      conservative_stack_mark = value[0] == 'c';
      vexa_sgen_set_conservative_stack_mark(conservative_stack_mark);
    } else {
      sgen_env_var_error("VEXA_GC_PARAMS", conservative_stack_mark ? "Using `conservative`." : "Using `precise`.",
                         "Invalid value `%s` for `stack-mark` option, possible values are: `precise`, "
                         "`conservative`.",
                         value);
    }
    return true;
  }
  if (starts_with(opt, "toggleref-test")) {
    sgen_register_test_toggleref_callback();
    return true;
  }
  // The bridge processors are not built: their option is taken and changes nothing.
  return starts_with(opt, "bridge-implementation=");
}

void sgen_client_print_gc_params_usage(void) {
  fprintf(stderr, "  stack-mark=MARK-METHOD (where MARK-METHOD is 'precise' or 'conservative')\n");
}

bool sgen_client_handle_gc_debug(const char* opt) {
  if (!strcmp(opt, "do-not-finalize")) {
    vexa_do_not_finalize = true;
  } else if (starts_with(opt, "do-not-finalize=")) {
    vexa_do_not_finalize = true;
    vexaeg_g_strfreev(vexa_do_not_finalize_class_names);
    vexa_do_not_finalize_class_names = vexaeg_g_strsplit(strchr(opt, '=') + 1, ",", 0);
  } else if (!strcmp(opt, "log-finalizers")) {
    vexa_log_finalizers = true;
  } else if (!strcmp(opt, "no-managed-allocator")) {
    use_managed_allocator = false;
  } else if (!strcmp(opt, "managed-allocator")) {
    use_managed_allocator = true;
  } else {
    return false;
  }
  return true;
}

void sgen_client_print_gc_debug_usage(void) {
  fprintf(stderr, "  do-not-finalize\n");
  fprintf(stderr, "  log-finalizers\n");
  fprintf(stderr, "  no-managed-allocator\n");
}

}  // extern "C"
