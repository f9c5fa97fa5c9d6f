// The managed-to-native wrapper of a platform invoke and of a foreign
// function pointer: the IL that converts each argument, leaves GC-unsafe
// mode, calls the native function (saving errno as the last error when
// asked), comes back, converts the result and copies by-reference arguments
// back while releasing what the conversions allocated.
#pragma once

#include <stdint.h>

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/marshal/method-builder.h"

extern "C" {

// The bits of the emitter's flags.
enum VexaPInvokeEmitFlags : uint32_t {
  EMIT_NATIVE_WRAPPER_AOT = 0x01,
  EMIT_NATIVE_WRAPPER_CHECK_EXCEPTIONS = 0x02,
  EMIT_NATIVE_WRAPPER_FUNC_PARAM = 0x04,           // the function pointer is the first argument
  EMIT_NATIVE_WRAPPER_FUNC_PARAM_UNBOXED = 0x08,   // ... a native int, not a boxed one
  EMIT_NATIVE_WRAPPER_SKIP_GC_TRANS = 0x10,
  EMIT_NATIVE_WRAPPER_RUNTIME_MARSHALLING_ENABLED = 0x20,
};

// The record the `emit_native_wrapper` slot receives.
typedef struct VexaNativeWrapperArgs {
  VexaImage* image;             // for type lookups
  VexaMethodSignature* sig;     // the native signature the call is made with
  VexaMethodPInvoke* piinfo;    // the platform-invoke method, or null
  VexaMarshalSpec** mspecs;     // param_count + 1 specs (0: the result), or null
  void* func;                   // the known native address, or null
  uint32_t flags;               // VexaPInvokeEmitFlags
} VexaNativeWrapperArgs;

void emit_native_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);

// The platform-invoke route of the native-wrapper getter: the wrapper of
// `method` built and cached in `cache`.
VexaMethod* vexa_marshal_build_pinvoke_wrapper(GHashTable* cache, VexaMethod* method, int check_exceptions,
                                               int aot);

// The call-time resolution of an entry point (a JIT internal call): null
// with DllNotFoundException or EntryPointNotFoundException pending.
void* vexa_marshal_lookup_pinvoke(VexaMethod* method);

// Calling conventions named by the core library's CallConv* classes.
void vexa_marshal_set_callconv_from_modopt(VexaMethod* method, VexaMethodSignature* csig);
void vexa_marshal_set_callconv_for_type(VexaType* type, VexaMethodSignature* csig, bool* skip_gc_trans);

// The wrapper "wrapper_native_%p" that calls the native function `func`
// with `sig` (not inflated), one per (signature, pointer) in the image.
VexaMethod* vexa_marshal_get_native_func_wrapper(VexaImage* image, VexaMethodSignature* sig,
                                                 VexaMethodPInvoke* piinfo, VexaMarshalSpec** mspecs, void* func);
// The wrapper for `calli` through a platform-invoke signature: the function
// pointer is its first argument. One per signature in the class's image.
VexaMethod* vexa_marshal_get_native_func_wrapper_indirect(VexaClass* caller_class, VexaMethodSignature* sig,
                                                          int aot);

}  // extern "C"
