// The x86-64 back end's start-up step (see amd64-backend.h). A file of its
// own: the stub it makes comes from the trampoline layer, which programs that
// drive the engine over stand-in trampolines do not link.
#include "mini/amd64/prolog-epilog.h"
#include "mini/engine/amd64-backend.h"
#include "mini/engine/seams/trampolines.h"

namespace {
// This system never runs in AOT-only mode, where no code is made at run time.
constexpr bool kAotOnly = false;
}  // namespace

extern "C" void vexa_arch_init(void) {
  if (!kAotOnly)
    bp_trampoline = mini_get_breakpoint_trampoline();
}
