// Bridge initialisation and assembly registration for the launcher's
// in-process tests, whose bundles hold no platform binding assembly: the
// real ones (bridge-init.cpp, runtime/bridge/managed-callbacks.cpp) need its
// managed half. Initialisation only sends the runtime's prints to the
// bridge's printer; registration does nothing (there is no managed half to
// register with).
#include "eglib/glib.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/launcher/bridge-init.h"

namespace {

void print_to_log(const char* text) { tavrine_printf("%s", text); }

}  // namespace

extern "C" {

void tavrine_initialize(void) {
  vexaeg_set_print_handler(print_to_log);
  vexaeg_set_printerr_handler(print_to_log);
}

void tavrine_register_assembly(VexaObject*, VexaGCHandle*) {}
void tavrine_register_entry_assembly(VexaObject*, VexaGCHandle*) {}
}
