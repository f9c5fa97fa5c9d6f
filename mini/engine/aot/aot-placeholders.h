// Trampolines of llvm-only execution. Code compiled that way calls through
// function descriptors and never through a trampoline, so where the engine
// would ask the core library's image for one it gets a placeholder instead:
// a function that stops the process as unreachable when anything calls it.
#pragma once

extern "C" {

// Whether the process runs llvm-only code (off unless the engine's mode sets it).
bool vexa_aot_llvm_only(void);
void vexa_aot_set_llvm_only(bool on);

// The placeholders: what named trampolines, specific trampolines, IMT
// trampolines and delegate trampolines are in llvm-only mode.
[[noreturn]] void vexa_no_trampolines(void);
[[noreturn]] void no_specific_trampoline(void);
[[noreturn]] void no_imt_trampoline(void);
[[noreturn]] void no_delegate_trampoline(void);
}
