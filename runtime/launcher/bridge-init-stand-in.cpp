// The launcher's stand-in for bridge initialisation and assembly
// registration (bridge-seam.h), for programs that start the runtime without
// the platform binding assembly: initialisation only sends the runtime's
// prints to the bridge's printer; registration does nothing (there is no
// managed half to register with).
#include "eglib/glib.h"
#include "runtime/launcher/bridge-seam.h"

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
