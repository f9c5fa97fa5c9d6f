// The steps of code emission that belong to the processor back end, as one
// table the engine calls through. Start-up installs the x86-64 back end's
// table; tests install a fake one.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"

#include "mini/ir/compile.h"
#include "mini/base/jit-info.h"

extern "C" {

typedef struct VexaCodegenBackendOps {
  // Per block, before emission: lowering, peephole, local register allocation, peephole again.
  void (*lower)(VexaCompile* cfg, VexaBasicBlock* bb);
  void (*peephole_pass_1)(VexaCompile* cfg, VexaBasicBlock* bb);
  void (*local_regalloc)(VexaCompile* cfg, VexaBasicBlock* bb);
  void (*peephole_pass_2)(VexaCompile* cfg, VexaBasicBlock* bb);
  // For the global register allocator, after liveness: the variables that
  // may live in a callee-saved register (sorted by first use) and those
  // registers, each a new list. A back end without global registers returns null.
  GList* (*allocatable_int_vars)(VexaCompile* cfg);
  GList* (*global_int_regs)(VexaCompile* cfg);
  // Frame slots and registers of the variables (after liveness and linear scan).
  void (*allocate_vars)(VexaCompile* cfg);
  // Emission into cfg->native_code (grown with mini_realloc_code_slow); each
  // advances cfg->code_length. The prolog returns the write position.
  uint8_t* (*emit_prolog)(VexaCompile* cfg);
  void (*emit_bb)(VexaCompile* cfg, VexaBasicBlock* bb);
  void (*emit_epilog)(VexaCompile* cfg);
  void (*emit_exceptions)(VexaCompile* cfg);
  // Writes a resolved patch target into installed code.
  void (*patch_code)(VexaCompile* cfg, uint8_t* code, VexaJumpInfo* ji, const void* target);
  // Bytes of stack arguments of a signature (the exception info of the record).
  uint32_t (*arg_stack_size)(VexaMethodSignature* sig);
  // Overwrites a freed method's code so that a call runs func(arg) instead.
  void (*invalidate_method)(VexaJitInfo* ji, void (*func)(void* arg), void* arg);
} VexaCodegenBackendOps;

// Installs a table (copied); null restores the one in use before the last install.
void vexa_codegen_install_backend(const VexaCodegenBackendOps* ops);
const VexaCodegenBackendOps* vexa_codegen_backend(void);
}
