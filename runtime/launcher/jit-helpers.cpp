// The hosts' part of the JIT helper table (see jit-helpers.h).
#include "runtime/launcher/jit-helpers.h"

#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/gshare/rgctx.h"
#include "metadata/services/jit-icall-ids.h"
#include "utils/suspend-policy.h"

namespace launcher {

// The JIT helpers that the engine's own table leaves out: the id list's HOST
// rows (the safe-point poll, the thread-local lookups compiled code makes,
// allocation) and its STUB rows, the throw stubs the exception set-up
// generated (start-up asks after it ran). An id nobody supplies stays
// unregistered.
const void* jit_helper(int id) {
  switch (id) {
#define HOST_ROW(name, func) \
  case VEXA_JIT_ICALL_##name: return reinterpret_cast<const void*>(&func);
#define SKIP VEXA_JIT_ICALL_SKIP
#define VEXA_JIT_ICALL(id, name, func, sig, no_wrapper, symbol, registrar) \
  VEXA_JIT_ICALL_BY_##registrar(SKIP, HOST_ROW, SKIP, SKIP, SKIP, SKIP, SKIP)(name, func)
#include "metadata/services/jit-icall-ids.def"
#undef VEXA_JIT_ICALL
#undef SKIP
#undef HOST_ROW
    case VEXA_JIT_ICALL_vexa_arch_throw_exception: return vexa_get_throw_exception();
    case VEXA_JIT_ICALL_vexa_arch_rethrow_exception: return vexa_get_rethrow_exception();
    case VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception: return vexa_get_throw_corlib_exception();
    default: return nullptr;
  }
}

}  // namespace launcher
