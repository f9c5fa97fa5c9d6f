// The JIT's debug-options record (see debug-options.h).
#include "mini/debug-options.h"

extern "C" {
MiniDebugOptions mini_debug_options;

MiniDebugOptions* mini_get_debug_options(void) { return &mini_debug_options; }
MiniDebugOptions* get_mini_debug_options(void) { return &mini_debug_options; }
}
