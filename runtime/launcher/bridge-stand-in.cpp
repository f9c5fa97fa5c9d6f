// The launcher's stand-in for what the bridge does not provide yet
// (bridge-seam.h).
#include "runtime/launcher/bridge-seam.h"

#include <string.h>

#include "eglib/glib.h"
#include "mini/engine/frames/stack-trace.h"
#include "metadata/objects/handles.h"

extern "C" {

char* tavrine_exception_handle_text(VexaGCHandle exception_gchandle) {
  char* text = vexa_exception_string_form(vexa_gchandle_get_target(exception_gchandle));
  char* copy = strdup(text ? text : "");
  vexaeg_g_free(text);
  return copy;
}
}
