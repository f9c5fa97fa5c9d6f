// Trampolines taken from the fixed pools an AOT image carries in place of
// ones the JIT would generate: each pool entry is code the image's writer
// laid out, reading its argument and target from GOT slots of its own that
// these functions fill. The process takes them from the core library's
// image; the forms taking a module serve any module.
#pragma once

#include "metadata/objects/imt.h"
#include "mini/engine/aot/aot-module.h"
#include "utils/error.h"

extern "C" {

// A specific trampoline of `tramp_type`: its first GOT slot holds the
// image's generic trampoline of that type (its named function), its second
// `arg`; `*code_len` is the entry's size. Null with the error set when the
// image lacks the generic trampoline or it does not load.
void* vexa_aot_module_specific_trampoline(VexaAotModule* amodule, void* arg, int tramp_type, uint32_t* code_len,
                                          VexaError* error);
// A static generic-context trampoline: passes `ctx` in the context register and jumps to `target`.
void* vexa_aot_module_static_rgctx_trampoline(VexaAotModule* amodule, void* ctx, void* target);
// A gsharedvt-argument trampoline: passes `arg` and jumps to `target`.
void* vexa_aot_module_gsharedvt_arg_trampoline(VexaAotModule* amodule, void* arg, void* target);
// An IMT trampoline over a table of {interface method, target cell} pairs,
// one per equality entry of `items`, closed by {null, fail_tramp}.
void* vexa_aot_module_imt_trampoline(VexaAotModule* amodule, VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                     void* fail_tramp);

// The image's unbox trampoline of a method (its code moves the receiver
// past the box's header and jumps to the method), null when the image has
// none; `target` only serves the interpreter's entries, which take a pool
// entry of the core library's module.
void* vexa_aot_get_unbox_trampoline(VexaMethod* method, void* target);

// The same from the core library's module (which must exist; a generic
// trampoline it lacks stops the process).
void* vexa_aot_create_specific_trampoline(void* arg, int tramp_type, uint32_t* code_len);
void* vexa_aot_get_static_rgctx_trampoline(void* ctx, void* target);
void* vexa_aot_get_gsharedvt_arg_trampoline(void* arg, void* target);
void* vexa_aot_get_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_tramp);
}
