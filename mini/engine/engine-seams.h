// What the compile driver and patch resolution call of the engine's Parts and
// neighbours that are not built yet: trampolines, internal-call wrappers,
// delegate and generic-context records, the back end's sequence-point data,
// and the counters compiled code reads. Their owners define them; until then
// programs link tests/support/fake-engine-seams.cpp. The neighbours built
// already (the front end's translation and value-type pass, the marshalling
// wrappers the engine compiles, the collector's card table, nursery and
// nursery check) are declared by their owners' headers, included here; the
// engine's tests fake them in the same file.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/gc-client/sgen-runtime.h"
#include "metadata/loader/types.h"
#include "metadata/marshal/delegate-wrappers.h"
#include "metadata/marshal/marshal.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/gshare/rgctx.h"
#include "mini/front/decompose-vtype.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/compile.h"
#include "mini/ir/engine-services.h"
#include "sgen/sgen-public.h"
#include "utils/error.h"

extern "C" {

// The IR dump hook run after each pass, with the pass's dump name.
void vexa_cfg_dump_ir(VexaCompile* cfg, const char* phase);

// Trampolines (lazy compilation).
void* vexa_create_jit_trampoline(VexaMethod* method, VexaError* error);
void* vexa_create_jump_trampoline(VexaMethod* method, int add_sync_wrapper, VexaError* error);
// The wrapper of a JIT internal call: its cached code, the code compiled now
// (do_compile), or a lazy-compilation trampoline of it.
void* vexa_icall_get_wrapper_full(VexaJitICallInfo* callinfo, int do_compile);
void* vexa_icall_get_wrapper(VexaJitICallInfo* callinfo);
VexaMethod* vexa_icall_get_wrapper_method(VexaJitICallInfo* callinfo);
typedef struct VexaDomain VexaDomain;

// A specific trampoline of a kind (VCALL 6: a vtable or IMT slot, the slot
// index as argument) in a memory manager.
void* vexa_create_specific_trampoline(VexaMemoryManager* mem_manager, void* arg, int tramp_type, uint32_t* code_len);
// Per-thread services of the runtime's thread layer and the exception code:
// the alternate signal stack, a runtime thread's exit, and attaching a
// foreign native thread (background, left GC-safe).
void vexa_setup_altstack(void* jit_tls);
void vexa_free_altstack(void* jit_tls);
[[noreturn]] void vexa_thread_exit(void);
void vexa_thread_attach_external_native_thread(VexaDomain* domain, int background);
// Delegates and shared generic code.
void* vexa_create_delegate_trampoline_info(VexaClass* klass, VexaMethod* method, int is_virtual);
void* mini_get_gsharedvt_wrapper_for_sig(VexaMethodSignature* sig);
// The back end's sequence-point data of a compiled body.
void* vexa_arch_get_seq_point_info(uint8_t* code);
// The native-debugger registration of a stub.
void vexa_lldb_save_trampoline_info(void* info);
// Flags and counters compiled code polls or bumps.
void* vexa_profiler_allocation_count_address(void);
void* vexa_profiler_clause_count_address(void);
}
