// The tools' stand-in for the native-debugger registration
// (mini/engine/native-debugger.h), for a program that runs the real engine:
// it registers nothing. It goes when its owner lands.
#include "mini/engine/native-debugger.h"

extern "C" {
void vexa_lldb_save_trampoline_info(void*) {}
}
