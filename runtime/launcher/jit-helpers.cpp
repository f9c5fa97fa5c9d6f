// The hosts' part of the JIT helper table (see jit-helpers.h).
#include "runtime/launcher/jit-helpers.h"

#include "metadata/loader/domain.h"
#include "metadata/objects/object.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/jit-icall-ids.h"
#include "utils/suspend-policy.h"

namespace launcher {

// The JIT helpers that the engine's own table leaves out: the safe-point
// poll, the thread-local lookups compiled code makes, allocation, and the
// throw stubs the exception set-up generated (start-up asks after it ran).
// An id nobody supplies stays unregistered.
const void* jit_helper(int id) {
  switch (id) {
    case VEXA_JIT_ICALL_vexa_threads_state_poll: return (const void*)&vexa_threads_state_poll;
    case VEXA_JIT_ICALL_vexa_tls_get_thread_extern: return (const void*)&vexa_tls_get_thread_extern;
    case VEXA_JIT_ICALL_vexa_tls_get_jit_tls_extern: return (const void*)&vexa_tls_get_jit_tls_extern;
    case VEXA_JIT_ICALL_vexa_tls_get_domain_extern: return (const void*)&vexa_tls_get_domain_extern;
    case VEXA_JIT_ICALL_vexa_tls_get_sgen_thread_info_extern:
      return (const void*)&vexa_tls_get_sgen_thread_info_extern;
    case VEXA_JIT_ICALL_vexa_tls_get_lmf_addr_extern: return (const void*)&vexa_tls_get_lmf_addr_extern;
    case VEXA_JIT_ICALL_vexa_domain_get: return (const void*)&vexa_domain_get;
    case VEXA_JIT_ICALL_ves_icall_object_new: return (const void*)&ves_icall_object_new;
    case VEXA_JIT_ICALL_ves_icall_object_new_specific: return (const void*)&ves_icall_object_new_specific;
    case VEXA_JIT_ICALL_ves_icall_array_new_specific: return (const void*)&ves_icall_array_new_specific;
    case VEXA_JIT_ICALL_vexa_value_copy_internal: return (const void*)&vexa_value_copy_internal;
    case VEXA_JIT_ICALL_mini_init_method_rgctx: return (const void*)&mini_init_method_rgctx;
    case VEXA_JIT_ICALL_vexa_arch_throw_exception: return vexa_get_throw_exception();
    case VEXA_JIT_ICALL_vexa_arch_rethrow_exception: return vexa_get_rethrow_exception();
    case VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception: return vexa_get_throw_corlib_exception();
    default: return nullptr;
  }
}

}  // namespace launcher
