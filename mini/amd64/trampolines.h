// x86-64 trampolines: the generic trampoline of each kind (saves the
// caller's registers in a block, links a trampoline LMF, asks the kind's
// handler for a target and continues there), the specific trampolines that
// call it with one inline argument, the unbox and static-rgctx stubs, call-site
// repointing and the overwriting of freed method code.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "mini/amd64/exceptions.h"
#include "mini/ir/trampoline-kinds.h"

typedef struct VexaJitInfo VexaJitInfo;
typedef struct VexaLMF VexaLMF;

extern "C" {

// A kind's handler: the register block (17 slots by hardware number, slot 16
// the return address, then XMM0-XMM7), the call site's return address (0 for
// the JUMP kind), the argument and the specific trampoline's address; returns
// where to continue.
typedef void* (*VexaTrampolineHandler)(uint64_t* regs, uint8_t* call_site, void* arg, uint8_t* tramp);

// What the trampolines need of the execution engine, set at start-up.
typedef struct VexaAmd64TrampolineServices {
  VexaTrampolineHandler handlers[VEXA_TRAMPOLINE_NUM];
  // Address of the thread's LMF-head slot.
  VexaLMF** (*get_lmf_addr)(void);
  // A pending interruption's exception, or none.
  void* (*interruption_checkpoint)(void);
  // The variable holding the rethrow-preserve stub's address.
  void** rethrow_preserve_addr;
  // Executable memory from the process-wide code manager, and from the
  // memory manager trampolines and thunks are taken from (within 2 GiB of
  // every method's code).
  uint8_t* (*reserve_global)(size_t size);
  uint8_t* (*reserve)(void* mem_manager, size_t size);
  // The descriptor (VexaTrampInfo) of a stub made in the process-wide code
  // manager, from its name, code and call-frame steps.
  void* (*describe)(const char* name, uint8_t* code, uint32_t size, const VexaAmd64UnwindOps* unwind);
} VexaAmd64TrampolineServices;

void vexa_amd64_set_trampoline_services(const VexaAmd64TrampolineServices* services);

enum { VEXA_GENERIC_TRAMPOLINE_SIZE = 630 };

// The generic trampoline of a kind, into a buffer; returns its length.
size_t vexa_amd64_emit_generic_trampoline(uint8_t* buf, size_t size, int kind, VexaAmd64UnwindOps* unwind);
// The same in the process-wide code manager, with its descriptor in *info
// (named "generic_trampoline_<kind>").
uint8_t* vexa_arch_create_generic_trampoline(int kind, void** info, int aot);
// Kinds of code made outside a method's compilation that listening
// profilers are told of, and method code itself.
enum {
  VEXA_PROFILER_CODE_BUFFER_METHOD = 0,
  VEXA_PROFILER_CODE_BUFFER_UNBOX_TRAMPOLINE = 2,
  VEXA_PROFILER_CODE_BUFFER_IMT_TRAMPOLINE = 3,
  VEXA_PROFILER_CODE_BUFFER_GENERICS_TRAMPOLINE = 4,
  VEXA_PROFILER_CODE_BUFFER_SPECIFIC_TRAMPOLINE = 5,
  VEXA_PROFILER_CODE_BUFFER_HELPER = 6,
  VEXA_PROFILER_CODE_BUFFER_DELEGATE_INVOKE = 8,
  VEXA_PROFILER_CODE_BUFFER_EXCEPTION_HANDLING = 9,
};
// Raises the profiler's code-buffer event, only while a profiler listens
// for it.
void vexa_amd64_report_code_buffer(const void* code, size_t size, int kind, const void* data);

// A stub of the process-wide code manager: reserve, emit, describe, and tell
// listening profilers of it as code of `profiler_kind`.
typedef size_t (*VexaAmd64StubEmitter)(uint8_t* buf, size_t size, int variant, VexaAmd64UnwindOps* unwind);
uint8_t* vexa_amd64_create_global_stub(const char* name, size_t size, VexaAmd64StubEmitter emit, int variant,
                                       void** info, int profiler_kind = VEXA_PROFILER_CODE_BUFFER_HELPER);
// A specific trampoline of a kind calling `generic`, in the memory manager;
// *code_len gets the reserved size.
uint8_t* vexa_arch_create_specific_trampoline(void* arg, uint8_t* generic, void* mem_manager, uint32_t* code_len);
// add rdi, 16 (past the object header); jmp to the target. Profilers are
// told of it with `method` (the method it unboxes for) as data.
uint8_t* vexa_amd64_create_unbox_trampoline(void* mem_manager, void* target, const void* method = nullptr);
// R10 = arg; jmp to the target.
uint8_t* vexa_arch_get_static_rgctx_trampoline(void* mem_manager, void* arg, void* target);
// RAX = a gsharedvt call plan; jmp to the target (the gsharedvt trampoline),
// in the default memory manager.
uint8_t* vexa_arch_get_gsharedvt_arg_trampoline(void* info, void* target);
// The shared "gsharedvt_trampoline" (mini/amd64/trampolines-gsharedvt.cpp):
// entered with a plan in RAX (and the caller's R10), moves the arguments,
// calls the target and converts the result. Its descriptor goes to *info
// when info is given.
uint8_t* vexa_arch_get_gsharedvt_trampoline(void** info, int aot);

// Repoints the call that returns to `ret` at target, by one atomic store: a
// mov r11, imm64; call r11 site, a call rel32 (through a new jump thunk when
// the target is out of reach) or a call [rip+disp32] slot.
void vexa_arch_patch_callsite(uint8_t* method_start, uint8_t* ret, void* target);
// The target of the call rel32 returning to `ret`, or null.
void* vexa_arch_get_call_target(uint8_t* ret);
// Repoints the slot of an AOT procedure-linkage entry (jmp [rip+disp32]) at
// target; the 32-bit word after the jump is the entry's information offset.
void vexa_arch_patch_plt_entry(uint8_t* code, void* target);
uint32_t vexa_arch_get_plt_info_offset(uint8_t* plt_entry);
// The debugger's stubs ("sdb_single_step_trampoline" when single_step,
// else "sdb_breakpoint_trampoline"): called from a sequence point, they hand
// the debugger component the caller's registers as a context and resume as
// the handler left it. The descriptor goes to *info when info is given.
size_t vexa_amd64_emit_sdb_trampoline(uint8_t* buf, size_t size, int single_step, VexaAmd64UnwindOps* unwind);
uint8_t* vexa_arch_create_sdb_trampoline(int single_step, void** info, int aot);
// Makes freed code call function(arg) when entered.
void vexa_arch_invalidate_method(VexaJitInfo* ji, void* function, void* arg);
// Copies size bytes from offset bytes before code; bytes before the method
// start read as zero.
bool vexa_breakpoint_clean_code(uint8_t* method_start, uint8_t* code, int offset, uint8_t* buf, int size);
void vexa_arch_flush_icache(uint8_t* code, int size);
}
