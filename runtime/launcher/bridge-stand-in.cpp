// The launcher's stand-in for what the bridge does not provide yet
// (bridge-seam.h): the unhandled-exception hook prints the runtime's string
// form of the exception and aborts; the memory-warning observer is not
// created. The exception-catching message sends (runtime/bridge/catch-sends.h)
// hand a caught NSException to exception marshalling, which is not built
// either, so here they stop the process when called.
#include "runtime/launcher/bridge-seam.h"

#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/objects/handles.h"
#include "runtime/bridge/catch-sends.h"
#include "runtime/launcher/engine-startup.h"

namespace {

[[noreturn]] void not_built(const char* what) {
  tavrine_assertion_message("the exception-catching %s needs exception marshalling, which this program does not link",
                            what);
}

}  // namespace

extern "C" {

char* tavrine_exception_handle_text(VexaGCHandle exception_gchandle) {
  char* text = launcher::exception_string_form(vexa_gchandle_get_target(exception_gchandle));
  char* copy = strdup(text ? text : "");
  vexaeg_g_free(text);
  return copy;
}

void tavrine_unhandled_exception_handler(VexaObject* exception, void*) {
  char* text = launcher::exception_string_form(exception);
  tavrine_printf("Unhandled managed exception: %s", text ? text : "");
  vexaeg_g_free(text);
  abort();
}

void tavrine_create_gc_support(void) {}

void tavrine_dyn_objc_msgSend(void) { not_built("objc_msgSend"); }
void tavrine_dyn_objc_msgSendSuper(void) { not_built("objc_msgSendSuper"); }
void tavrine_dyn_objc_msgSend_stret(void) { not_built("objc_msgSend_stret"); }
void tavrine_dyn_objc_msgSendSuper_stret(void) { not_built("objc_msgSendSuper_stret"); }
}
