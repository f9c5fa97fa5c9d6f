// The host's start-up table: each entry names the real start-up call of the
// layer that owns the step.
#include "tools/vexa-run/startup-table.h"

#include "component/components.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/services/startup-services.h"
#include "metadata/startup/entry-point.h"
#include "metadata/startup/runtime-init.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/startup-services.h"

namespace vexa_run {

void install_startup_services() {
  MiniStartupServices table{};
  table.event_pipe_start_ticks = vexa_component_event_pipe_100ns_ticks_start;
  table.components_init = vexa_components_init;
  table.marshal_lightweight_init = vexa_marshal_lightweight_init;
  table.w32handle_init = vexa_w32handle_init;
  table.arch_init = vexa_amd64_install_backend;
  table.create_root_domain = vexa_init;
  table.install_runtime_cleanup = vexa_install_runtime_cleanup;
  table.runtime_init_checked = vexa_runtime_init_checked;
  table.run_startup_hooks = vexa_runtime_run_startup_hooks;
  mini_set_startup_services(&table);
}

}  // namespace vexa_run
