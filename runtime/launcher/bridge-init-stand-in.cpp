// Bridge initialisation and assembly registration for the launcher's
// in-process tests, whose bundles hold no platform binding assembly: the
// real ones (bridge-init.cpp, runtime/bridge/managed-callbacks.cpp) need its
// managed half. Initialisation only sends the runtime's prints to the
// bridge's printer; registration does nothing (there is no managed half to
// register with). Exception marshalling needs that managed half too: the
// unhandled-exception hook prints the runtime's string form of the exception
// and aborts (so does the function-pointer exception callback), and the
// exception-catching message sends stop the process when called. No memory-warning observer is made: its collections go through the
// managed half.
#include <stdlib.h>

#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "mini/engine/frames/stack-trace.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/catch-sends.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/gc-support.h"
#include "runtime/bridge/managed-callbacks.h"
#include "runtime/launcher/bridge-init.h"

namespace {

void print_to_log(const char* text) { tavrine_printf("%s", text); }

[[noreturn]] void not_linked(const char* what) {
  tavrine_assertion_message("the exception-catching %s needs exception marshalling, which this program does not link",
                            what);
}

}  // namespace

extern "C" {

void tavrine_initialize(void) {
  vexaeg_set_print_handler(print_to_log);
  vexaeg_set_printerr_handler(print_to_log);
}

void tavrine_register_assembly(VexaObject*, VexaGCHandle*) {}
void tavrine_register_entry_assembly(VexaObject*, VexaGCHandle*) {}

id tavrine_create_gc_support(void) { return nullptr; }

void tavrine_unhandled_exception_handler(VexaObject* exception, void*) {
  char* text = vexa_exception_string_form(exception);
  tavrine_printf("Unhandled managed exception: %s", text ? text : "");
  vexaeg_g_free(text);
  abort();
}

// Without exception marshalling an exception that reaches a native caller
// through a function pointer ends the process as an unhandled one would.
void tavrine_ftnptr_exception_handler(VexaGCHandle exception_gchandle) {
  if (!exception_gchandle) return;
  VexaObject* exception = vexa_gchandle_get_target(exception_gchandle);
  vexa_gchandle_free(exception_gchandle);
  tavrine_unhandled_exception_handler(exception, nullptr);
}

void tavrine_dyn_objc_msgSend(void) { not_linked("objc_msgSend"); }
void tavrine_dyn_objc_msgSendSuper(void) { not_linked("objc_msgSendSuper"); }
void tavrine_dyn_objc_msgSend_stret(void) { not_linked("objc_msgSend_stret"); }
void tavrine_dyn_objc_msgSendSuper_stret(void) { not_linked("objc_msgSendSuper_stret"); }
}
