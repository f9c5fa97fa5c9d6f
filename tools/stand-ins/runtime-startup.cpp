// Stand-in for the part of runtime start-up that the image and assembly layers
// rely on, until the runtime's initialisation exists: at program start it
// creates the load contexts and the assembly list and installs the runtime's
// own search and load hooks, in the order start-up installs them. The tools
// run with it and the tests use it (link it as an object, so that the
// initialiser is kept). Programs that must start the collector first (its
// roots come before the load contexts') link the on-demand form
// (`startup_stand_in_on_demand`) and call vexa_stand_in_runtime_startup.
#include "tools/stand-ins/runtime-startup.h"

#include "metadata/loader/assembly-load-context.h"
#include "metadata/loader/assembly.h"

void vexa_stand_in_runtime_startup(void) {
  vexa_alcs_init();
  vexa_assemblies_init();
  vexa_install_assembly_search_hook_v2(vexa_domain_assembly_postload_search, nullptr, true, false);
  vexa_install_assembly_search_hook_v2(vexa_domain_assembly_search, nullptr, false, true);
  vexa_install_assembly_load_hook_v2(vexa_domain_fire_assembly_load, nullptr, false);
  vexa_install_assembly_preload_hook_v2(vexa_domain_assembly_preload, nullptr, true);
}

#ifndef VEXA_STARTUP_STAND_IN_ON_DEMAND
namespace {
struct RuntimeStartup {
  RuntimeStartup() { vexa_stand_in_runtime_startup(); }
} startup;
}  // namespace
#endif
