// The collector's start-up on the runtime side. vexa_gc_base_init starts the
// collector once; the collector core calls back sgen_client_init once its
// own modules are up, which installs the runtime's thread hooks, initialises
// the thread registry with the size of the collector's per-thread record and
// attaches the main thread. The option handlers take the "VEXA_GC_PARAMS" and
// "VEXA_GC_DEBUG" entries the core leaves to the runtime; a bad value is a
// warning and the option keeps its previous value.
#include "metadata/gc-client/sgen-client-init.h"

#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/gc-client/sgen-client-options.h"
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
VexaGcClientOptions options;
}  // namespace

extern "C" {

bool vexa_do_not_finalize;
char** vexa_do_not_finalize_class_names;
bool vexa_log_finalizers;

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
  options.conservative_stack_mark = true;
  vexa_sgen_set_conservative_stack_mark(true);
  sgen_register_fixed_internal_mem_type(kInternalMemEphemeronLink, 16);
  vexa_sgen_init_stw();
  vexa_tls_init_gc_keys();
  vexa_thread_info_attach();
}

bool sgen_client_handle_gc_param(const char* opt) {
  VexaGcClientOption taken;
  if (!vexa_gc_client_parse_option(true, opt, &options, &taken)) return sgen_bridge_handle_gc_param(opt);
  if (taken == VEXA_GC_CLIENT_BRIDGE_IMPLEMENTATION) sgen_set_bridge_implementation(strchr(opt, '=') + 1);
  if (taken == VEXA_GC_CLIENT_STACK_MARK) vexa_sgen_set_conservative_stack_mark(options.conservative_stack_mark);
  if (taken == VEXA_GC_CLIENT_TOGGLEREF_TEST) sgen_register_test_toggleref_callback();
  return true;
}

void sgen_client_print_gc_params_usage(void) { vexa_gc_client_print_usage(true); }

bool sgen_client_handle_gc_debug(const char* opt) {
  VexaGcClientOption taken;
  if (!vexa_gc_client_parse_option(false, opt, &options, &taken)) return sgen_bridge_handle_gc_debug(opt);
  vexa_do_not_finalize = options.do_not_finalize;
  vexa_do_not_finalize_class_names = options.do_not_finalize_class_names;
  vexa_log_finalizers = options.log_finalizers;
  if (taken == VEXA_GC_CLIENT_NO_MANAGED_ALLOCATOR || taken == VEXA_GC_CLIENT_MANAGED_ALLOCATOR)
    sgen_set_use_managed_allocator(options.use_managed_allocator);
  return true;
}

void sgen_client_print_gc_debug_usage(void) { vexa_gc_client_print_usage(false); }

}  // extern "C"
