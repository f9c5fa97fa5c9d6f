// The two gsharedvt placeholder wrappers: signature void (), body `ret`,
// each built once per process.
#include "metadata/marshal/gsharedvt-placeholders.h"

#include <mutex>

#include "metadata/image/opcodes.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/types/class-record.h"

namespace {

// The two getters differ only in the name and subtype they pass here. The builder is freed before
// returning, so the method handed back must not depend on it.
VexaMethod* build_placeholder(const char* name, int subtype) {
  VexaMethodSignature* sig = vexa_metadata_signature_alloc(nullptr, 0);
  sig->ret = &vexa_defaults.void_class->byval_arg;
  VexaMethodBuilder* mb = vexa_mb_new(vexa_defaults.object_class, name, VEXA_WRAPPER_OTHER);
  vexa_mb_emit_byte(mb, CEE_RET);
  VexaWrapperInfo* info = vexa_wrapper_info_create(mb, subtype);
  VexaMethod* m = vexa_mb_create(mb, sig, 8, info);
  vexa_mb_free(mb);
  return m;
}

}  // namespace

extern "C" {

VexaMethod* vexa_marshal_get_gsharedvt_in_wrapper(void) {
  static VexaMethod* wrapper;
  static std::once_flag once;
  // Concurrent first callers wait here until the build finishes, so all get the same pointer. A
  // null result would be kept too, since the flag counts any normal return as done.
  std::call_once(once, [] { wrapper = build_placeholder("gsharedvt_in", WRAPPER_SUBTYPE_GSHAREDVT_IN); });
  return wrapper;
}

VexaMethod* vexa_marshal_get_gsharedvt_out_wrapper(void) {
  static VexaMethod* wrapper;
  static std::once_flag once;
  // This flag is separate from the in wrapper's, so either wrapper can be built first or alone.
  std::call_once(once, [] { wrapper = build_placeholder("gsharedvt_out", WRAPPER_SUBTYPE_GSHAREDVT_OUT); });
  return wrapper;
}

}  // extern "C"
