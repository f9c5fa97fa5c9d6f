// The kinds of generic trampoline, shared by the code that generates them and
// the engine that installs their handlers and names them; a kind indexes the
// handler, code and name tables.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VEXA_TRAMPOLINE_JIT = 0,
  VEXA_TRAMPOLINE_JUMP = 1,
  VEXA_TRAMPOLINE_RGCTX_LAZY_FETCH = 2,
  VEXA_TRAMPOLINE_AOT = 3,
  VEXA_TRAMPOLINE_AOT_PLT = 4,
  VEXA_TRAMPOLINE_DELEGATE = 5,
  VEXA_TRAMPOLINE_VCALL = 6,
  VEXA_TRAMPOLINE_NUM = 7,
} VexaTrampolineType;

#ifdef __cplusplus
}

// Each kind's generic trampoline is named "generic_trampoline_" and the kind:
// the name of its descriptor, and the name the AOT loader looks it up by.
inline constexpr const char* vexa_generic_trampoline_names[VEXA_TRAMPOLINE_NUM] = {
    "generic_trampoline_jit",     "generic_trampoline_jump",    "generic_trampoline_rgctx_lazy_fetch",
    "generic_trampoline_aot",     "generic_trampoline_aot_plt", "generic_trampoline_delegate",
    "generic_trampoline_vcall"};
#endif
