// The hook the compile driver runs after each pass: with the unit's
// verbosity above 2 (a method named in VEXA_VERBOSE_METHOD), the IR is
// printed after every pass under the pass's dump name. Test programs that
// record the passes link a scripted front end with its own hook instead.
#include "mini/engine/ir-dump-hook.h"

#include "eglib/glib.h"
#include "mini/ir/ir-tooling.h"

extern "C" void mini_after_pass_hook(VexaCompile* cfg, const char* phase) {
  if (cfg->verbosity <= 2)
    return;
  char* text = vexa_ir_dump(cfg);
  vexaeg_g_print("IR after %s:\n%s\n", phase, text ? text : "");
  vexaeg_g_free(text);
}
