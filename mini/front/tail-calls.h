// The tail-call decision the call opcodes ask for each `tail.` call site.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Whether the call may reuse the caller's frame; `tailcall_calli` answers the
// same for a call through a register.
int is_supported_tailcall(VexaCompile* cfg, const unsigned char* ip, VexaMethod* method, VexaMethod* cmethod,
                          VexaMethodSignature* fsig, int virtual_, int extra_arg, int* tailcall_calli);
void vexa_tailcall_print(const char* format, ...) __attribute__((format(printf, 1, 2)));
int vexa_is_supported_tailcall_helper(int verdict, const char* condition);
// Run after every call that carried the `tail.` prefix: logs whether it
// became a tail call; with the debug option "test-tailcall-require" a call
// that did not stops the process.
void mini_test_tailcall(VexaCompile* cfg, int tailcall);

#ifdef __cplusplus
}
#endif
