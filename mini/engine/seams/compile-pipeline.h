// The compile pipeline: the sharing decision, the unit's set-up and
// variables, the front end, the pass table and code emission, and the
// compiled-method record published in the JIT-info table.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/compile-pipeline.cpp` defines them.
#pragma once

#include <stdint.h>

#include "mini/ir/compile.h"
#include "mini/ir/engine-services.h"
#include "mini/engine/seams/jit-icall.h"

extern "C" {

// Request flags of one compile.
typedef enum {
  VEXA_JIT_FLAG_RUN_CCTORS = 1,
  VEXA_JIT_FLAG_AOT = 2,
  VEXA_JIT_FLAG_FULL_AOT = 4,
  VEXA_JIT_FLAG_NO_DIRECT_ICALLS = 0x10,
  VEXA_JIT_FLAG_LLVM_ONLY = 0x40,
  VEXA_JIT_FLAG_DIRECT_PINVOKE = 0x80,
  VEXA_JIT_FLAG_DISCARD_RESULTS = 0x100,
  VEXA_JIT_FLAG_INTERP = 0x200,
  VEXA_JIT_FLAG_USE_CURRENT_CPU = 0x400,
} VexaJitFlags;

// The code generator's process-wide capabilities.
struct VexaBackend {
  uint32_t bits;
  int32_t monitor_enter_adjustment;
  int32_t dyn_call_param_area;
};
enum { VEXA_BACKEND_BITS = 0xbc3 };

// Creates the capability record and registers the JIT counters (once).
void mini_jit_init(void);
VexaBackend* mini_get_backend(void);

// Compiles a method; never null. Success: exception_type 0 and jit_info,
// native_code, code_length set. The caller destroys the unit.
VexaCompile* mini_method_compile(VexaMethod* method, uint32_t opts, int flags, int parts, int aot_method_index);

// One line per pass of the default set, in order: its name; a pass whose
// implementation is not built yet is marked " (identity)". Heap text.
char* mini_pipeline_pass_list(void);

// The processor features the unit's code may use.
uint32_t mini_get_cpu_features(VexaCompile* cfg);

// The opcode emulations the emulation pass consults.
void mini_register_opcode_emulation(int opcode, VexaJitICallInfo* info, const char* name, VexaMethodSignature* sig,
                                    const void* func, const char* symbol, int no_wrapper);
// vexa_find_jit_opcode_emulation: mini/ir/engine-services.h.

// Phase timing in 100-ns ticks.
int64_t vexa_time_track_start(void);
void vexa_time_track_end(int64_t* counter, int64_t start);

// JIT statistics the driver and the compile entry update.
typedef struct VexaJitStats {
  int32_t methods_compiled;
  int32_t methods_jitted;
  int32_t methods_aot;
  int32_t methods_aot_llvm;
  int32_t methods_with_llvm;
  int32_t methods_with_interp;
  int32_t methods_lookups;
  int32_t allocated_code_size;
  int32_t native_code_size;
  int32_t discarded_code;
  int64_t discarded_jit_time;
  int32_t try_holes_memory;
  int32_t basic_blocks;
  int32_t max_basic_blocks;
  int32_t allocate_var;
  int32_t locals_stack_size;
  int32_t cil_code_size;
  int32_t regvars;
  int32_t inlineable_methods;
  int32_t inlined_methods;
  int32_t code_reallocs;
  int64_t jit_time;
  int32_t sharable_methods;
  int32_t unsharable_methods;
  int32_t imt_trampolines_size;  // bytes of IMT thunks without a fail target
} VexaJitStats;
extern VexaJitStats vexa_jit_stats;
}
