// The registration of generated stubs with a native debugger. Its owner, the
// native-debugger support, is not built: programs link the stand-in that
// registers nothing (tools/stand-ins/engine-seams.cpp).
#pragma once

extern "C" {
void vexa_lldb_save_trampoline_info(void* info);
}
