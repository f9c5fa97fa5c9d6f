// A wrapper int32 (object) that hands its argument as-any to a native
// function int32 (native int), as a platform call's wrapper does: the
// conversion before the call, the pointer pushed, the copy back and
// release after it.
#pragma once

#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/asany.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"

namespace asany_test {

inline VexaMethodSignature* signature(VexaType* ret, VexaType* param, bool native) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(vexa_defaults.corlib, 1);
  sig->param_count = 1;
  sig->hasthis = 0;
  sig->pinvoke = native;
  sig->ret = ret;
  sig->params[0] = param;
  return sig;
}

inline VexaMethod* wrapper(int32_t encoding, uint16_t attrs, void* callee) {
  VexaType* int32 = m_class_get_byval_arg(vexa_defaults.int32_class);
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, "asany_call", VEXA_WRAPPER_OTHER);
  const int result = vexa_mb_add_local(mb, int32);
  const int conv = vexa_marshal_emit_asany(mb, 0, attrs, encoding, 0, MARSHAL_ACTION_CONV_IN);
  vexa_marshal_emit_asany(mb, 0, attrs, encoding, conv, MARSHAL_ACTION_PUSH);
  vexa_mb_emit_native_call(mb, signature(int32, m_class_get_byval_arg(vexa_defaults.int_class), true), callee);
  vexa_mb_emit_stloc(mb, (uint32_t)result);
  vexa_marshal_emit_asany(mb, 0, attrs, encoding, conv, MARSHAL_ACTION_CONV_OUT);
  vexa_mb_emit_ldloc(mb, (uint32_t)result);
  vexa_mb_emit_byte(mb, CEE_RET);
  VexaMethod* m =
      vexa_mb_create_method(mb, signature(int32, m_class_get_byval_arg(vexa_defaults.object_class), false), 8);
  vexa_mb_free(mb);
  return m;
}

}  // namespace asany_test
