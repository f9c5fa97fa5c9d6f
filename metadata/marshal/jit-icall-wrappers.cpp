// The wrappers of the JIT internal calls: "__icall_wrapper_<name>", a
// managed-to-native method that passes its arguments to the native function
// and then runs the thread-interruption check, so that an exception the
// helper left pending is raised in managed code. The native address is the
// `vexa_jit_icall_addr` of the icall's id (a raw operand, not a data token),
// which the front end turns into a direct call.
//
// The wrappers live in the core library's image, one per native function:
// two registry entries that share a function share the wrapper. The
// checkpoint's own wrapper has no check (it would call itself).
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-shared.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/wrapper-emitters.h"
#include "utils/assert-text.h"

namespace {

enum : uint8_t { OP_LDARG_0 = 0x02, OP_RET = 0x2A };

}  // namespace

bool wrapper_name_allows_interrupt_check(const VexaMethodBuilder* mb) {
  return !mb->name || !strstr(mb->name, "vexa_thread_interruption_checkpoint");
}

void emit_icall_wrapper_ilgen(VexaMethodBuilder* mb, VexaJitICallInfo* callinfo, VexaMethodSignature* csig,
                              int check_exceptions) {
  VexaMethodSignature* sig = callinfo->sig;
  uint32_t shift = sig->hasthis ? 1 : 0;
  if (sig->hasthis) vexa_mb_emit_byte(mb, OP_LDARG_0);
  for (uint32_t i = 0; i < sig->param_count; i++) vexa_mb_emit_ldarg(mb, i + shift);
  vexa_mb_emit_byte(mb, VEXA_CUSTOM_PREFIX);
  vexa_mb_emit_byte(mb, vexa_custom_opcode_byte(CEE_VEXA_JIT_ICALL_ADDR));
  vexa_mb_emit_i4(mb, (int32_t)(callinfo - vexa_jit_icall_info));
  vexa_mb_emit_calli(mb, csig);
  if (check_exceptions && wrapper_name_allows_interrupt_check(mb))
    vexa_marshal_shared_emit_thread_interrupt_checkpoint_call(mb, VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint);
  vexa_mb_emit_byte(mb, OP_RET);
}

extern "C" {

VexaMethod* vexa_marshal_get_icall_wrapper(VexaJitICallInfo* callinfo, int check_exceptions) {
  vexa_assert_text(callinfo >= vexa_jit_icall_info && callinfo < vexa_jit_icall_info + VEXA_JIT_ICALL_count,
                   "a record of the JIT icall registry");
  GHashTable* cache = vexa_image_get_icall_wrapper_cache(vexa_defaults.corlib);
  void* key = const_cast<void*>(callinfo->func);
  vexa_marshal_lock();
  auto* res = static_cast<VexaMethod*>(vexaeg_g_hash_table_lookup(cache, key));
  vexa_marshal_unlock();
  if (res) return res;

  VexaMethodSignature* sig = callinfo->sig;
  vexa_assert_text(sig->pinvoke, "sig->pinvoke");
  char* name = vexaeg_g_strdup_printf("__icall_wrapper_%s", callinfo->name);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_MANAGED_TO_NATIVE);
  mb->method->bits |= VEXA_METHOD_SAVE_LMF;

  VexaMethodSignature* csig = sig->hasthis
                                  ? vexa_metadata_signature_dup_add_this(vexa_defaults.corlib, sig, vexa_defaults.object_class)
                                  : vexa_metadata_signature_dup_full(vexa_defaults.corlib, sig);
  get_marshal_cb()->emit_icall_wrapper(mb, callinfo, csig, check_exceptions);

  VexaMethodSignature* wrapper_sig = vexa_metadata_signature_dup_full(vexa_defaults.corlib, sig);
  wrapper_sig->pinvoke = 0;
  if (wrapper_sig->call_convention == 5) wrapper_sig->call_convention = 0;  // vararg

  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, WRAPPER_SUBTYPE_ICALL_WRAPPER);
  info->d.icall.jit_icall_id = (uint32_t)(callinfo - vexa_jit_icall_info);
  res = vexa_mb_create_and_cache_full(cache, key, mb, wrapper_sig, sig->param_count + 16, info, nullptr);
  vexa_mb_free(mb);
  vexaeg_g_free(name);
  return res;
}

}  // extern "C"
