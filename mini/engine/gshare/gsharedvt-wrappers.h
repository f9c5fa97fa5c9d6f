// Transitions between ordinary code and code shared over value types of any
// size (gsharedvt code). gsharedvt code takes every argument by address,
// writes a non-void result through an extra leading address and takes its
// generic context last; calls between the two conventions go through a
// cached stub that moves the arguments (mini_get_gsharedvt_wrapper) or
// through an IL wrapper per normalised signature (the in-sig and out-sig
// wrappers). Signatures are normalised first so that few wrappers serve many
// methods: every type becomes its shared wrapper type, and a small struct
// becomes a field-only value tuple over its fields' shared types.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"

extern "C" {

// Wrapper-info subtypes of the two signature wrappers (wrapper type "other");
// their info stores the normalised signature. The interpreter-entry wrapper
// stores its own signature, the LMF wrapper the id of the JIT internal call
// it makes.
enum {
  WRAPPER_SUBTYPE_GSHAREDVT_IN_SIG = 27,
  WRAPPER_SUBTYPE_GSHAREDVT_OUT_SIG = 28,
  WRAPPER_SUBTYPE_INTERP_IN = 29,
  WRAPPER_SUBTYPE_INTERP_LMF = 30
};

// The shared wrapper type of a type: by-ref types become byref native int,
// integers and floats their canonical class, references object, and a small
// struct (or a generic struct over normalised arguments) its value tuple.
VexaType* get_wrapper_shared_type_full(VexaType* type);
// The value tuple ("Vexa.ValueTuple`N" of the core library) standing for a
// struct of at most 7 instance fields of automatic or sequential layout
// without explicit packing or size, or null when the struct does not qualify.
VexaType* get_wrapper_shared_vtype(VexaType* type);
// A heap copy of sig with its return and parameters normalised, its generic
// parameter count and inflated mark cleared (freed with vexaeg_g_free).
VexaMethodSignature* mini_get_gsharedvt_normalized_sig(VexaMethodSignature* sig);

// The lock of the transition-wrapper caches (recursive): lookups and inserts
// run under it, wrappers are built outside it.
void mini_gshared_lock(void);
void mini_gshared_unlock(void);

// The IL wrapper that lets ordinary code call gsharedvt code of the given
// signature ("gsharedvt_in_sig"/"gsharedvt_in_sig_static"), and the one that
// lets gsharedvt code call ordinary code ("gsharedvt_out_sig"). Both take a
// function descriptor {code, argument} as their last argument and pass the
// argument as the callee's generic context. Cached by normalised signature.
VexaMethod* mini_get_gsharedvt_in_sig_wrapper(VexaMethodSignature* sig);
VexaMethod* mini_get_gsharedvt_out_sig_wrapper(VexaMethodSignature* sig);
// The all-native-int signature through which an out-sig wrapper is called
// dynamically: [this], [result address], n arguments, descriptor.
VexaMethodSignature* mini_get_gsharedvt_out_sig_wrapper_signature(int has_this, int has_ret, int param_count);

// A stub that moves a call from one convention to the other around addr:
// gsharedvt_in true lets a caller with the ordinary convention (sig) reach
// gsharedvt code (gsig); false lets gsharedvt code reach an ordinary callee.
// vcall_offset -1 for a direct call, else the vtable offset the callee is
// reached through; calli for indirect calls (the target arrives in R10).
// Cached per (direction, calli, vcall_offset, addr, sig, gsig).
void* mini_get_gsharedvt_wrapper(int gsharedvt_in, void* addr, VexaMethodSignature* sig,
                                 VexaMethodSignature* gsig, int32_t vcall_offset, int calli);
// The in-direction stub of an indirect call through a signature (patch kind
// GSHAREDVT_IN_WRAPPER).
void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature* sig);

// The IL wrapper through which compiled code of the given signature enters
// the interpreter (interp-entry-wrappers.cpp): "interp_in" (with this),
// "interp_in_static", or "interp_in_generic" for more than eight parameters,
// which passes their addresses in an array. Its hidden generic-context
// argument is a function descriptor {entry, argument}. Every argument that
// travels in an integer register is normalised to native int; cached by that
// signature and its platform-invoke flag. A platform-invoke signature keeps
// its structs' declared types, gets a struct result in native layout, and
// saves no LMF.
VexaMethod* mini_get_interp_in_wrapper(VexaMethodSignature* sig);
// "__interp_lmf_<name>": void (native int, native int), saving an LMF around
// a call of the interpreter's entry-from-trampoline or to-native transition
// (the target, which must be one of the two). One per target.
VexaMethod* mini_get_interp_lmf_wrapper(const char* name, void* target);
// The JIT helpers those wrappers call: each forwards its arguments to the
// interpreter's transition of the same name in the installed table.
void vexa_interp_entry_from_trampoline(void* ccontext, void* imethod);
void vexa_interp_to_native_trampoline(void* addr, void* ccontext);
}
