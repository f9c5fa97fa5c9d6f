// Generated code that touches runtime state rather than program data: reads
// of the runtime's thread-local values, the push and pop of the frame's LMF
// record, the class-initialisation check, and the unshared constants that
// stand for generic-context values (a class, a vtable, a method).
#pragma once

#include "metadata/services/jit-icall-ids.h"
#include "mini/ir/compile.h"
#include "mini/ir/engine-services.h"
#include "utils/assert-text.h"

#ifdef __cplusplus
extern "C" {
#endif

// Thread-local keys: the current domain, the JIT's per-thread record, the
// address of the LMF pointer, the collector's per-thread record, the thread.
enum { VEXA_TLS_KEY_DOMAIN, VEXA_TLS_KEY_JIT_TLS, VEXA_TLS_KEY_LMF_ADDR, VEXA_TLS_KEY_SGEN_THREAD_INFO,
       VEXA_TLS_KEY_THREAD, VEXA_TLS_KEY_COUNT };

// Reads thread-local value `key`; the instruction holding it, appended: a
// call of the key's TLS-get helper (one JIT helper per key, in key order).
// In line, because the engine's cast expansion reads the JIT's per-thread
// record too, and it is linked without the front end.
static inline VexaInst* vexa_create_tls_get(VexaCompile* cfg, int key) {
  vexa_assert_text(key >= 0 && key < VEXA_TLS_KEY_COUNT, "key < TLS_KEY_NUM");
  VexaCallInst* call = vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_tls_get_domain_extern + key, nullptr);
  return &call->inst;
}
// Whether an offset from the offsets table can be read thread-pointer
// relative: -1 is "no"; offsets may be negative (below the thread pointer);
// 0 or an offset that is not pointer-aligned is a broken table (fatal).
int mini_tls_offset_is_usable(int32_t offset);
// Links the frame's LMF record into the thread's chain, and unlinks it.
void emit_push_lmf(VexaCompile* cfg);
void emit_pop_lmf(VexaCompile* cfg);
// The check that `klass`'s static constructor has run; on a class whose
// vtable cannot be made the compile fails (error record) and nothing is emitted.
void emit_class_init(VexaCompile* cfg, VexaClass* klass, int force);
// Values that depend on the generic context in shared code, as the
// constants of unshared code (context 0 only; shared code is compiled as its
// instantiations): a class's vtable (null with the compile failed when it
// cannot be made) and a method.
VexaInst* mini_emit_vtable_constant(VexaCompile* cfg, VexaClass* klass);
VexaInst* emit_get_rgctx_method_constant(VexaCompile* cfg, VexaMethod* method);

#ifdef __cplusplus
}
#endif
