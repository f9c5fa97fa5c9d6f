// What the interpreter's own files share beyond the records: its settings
// and the lookup of interpreter method records in the code hash.
#pragma once

#include "eglib/glib.h"
#include "utils/clocks.h"
#include "metadata/loader/types.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

// Bits of the optimisation mask.
enum {
  INTERP_OPT_INLINE = 1,
  INTERP_OPT_CPROP = 2,
  INTERP_OPT_SUPER_INSTRUCTIONS = 4,
  INTERP_OPT_BBOPT = 8,
  INTERP_OPT_TIERING = 16,
  INTERP_OPT_SIMD = 32,
  INTERP_OPT_DEFAULT = 0x3F,
};

extern int vexa_interp_opt;
extern GSList* vexa_interp_jit_classes;
extern GSList* vexa_interp_only_classes;
extern int vexa_interp_traceopt;

// The interpreter's statistics, registered with the counters service at
// start-up and kept by the transform (times in 100-ns ticks). The counters
// service records nothing in this system: the values are read here. The
// STLOC_NP, MOVLOC and added-pop counts stay zero: this transform makes
// none of those instructions.
typedef struct {
  int64_t transform_time;
  int64_t methods_transformed;
  int64_t cprop_time;
  int64_t super_instructions_time;
  int32_t stloc_nps;
  int32_t movlocs;
  int32_t copy_propagations;
  int32_t added_pop_count;
  int32_t constant_folds;
  int32_t ldlocas_removed;
  int32_t super_instructions;
  int32_t killed_instructions;
  int32_t emitted_instructions;
  int32_t inlined_methods;
  int32_t inline_failures;
  // Bytes of the encoded sequence-point tables; read here, not registered.
  int32_t seq_points_size;
} VexaInterpStats;
extern VexaInterpStats vexa_interp_stats;

// The option words of a start-up string, applied to a mask and two class
// lists (copies of the names, prepended; the lists own them).
typedef struct {
  int opt;
  GSList* jit_classes;
  GSList* only_classes;
} InterpOptions;
void interp_parse_options(const char* options, InterpOptions* out);

// The record of `method` in its JIT memory manager's code hash, made on
// first request; or only looked up (null when there is none).
InterpMethod* vexa_interp_get_imethod(VexaMethod* method);
InterpMethod* interp_lookup_imethod(VexaMethod* method);
// Records every InterpMethod built; whether an address is one of them.
void interp_imethod_register(const InterpMethod* imethod);
bool interp_imethod_is_known(const void* address);
// The memory manager that owns the method's interpreter data.
VexaMemoryManager* interp_method_mem_manager(VexaMethod* method);

// Releases an error record's contents and clears its code.
void vexa_interp_error_cleanup(VexaError* error);
}

// Statistics are bumped by transforms on any thread.
inline void interp_stat_add(int32_t* counter, int32_t n = 1) { __atomic_fetch_add(counter, n, __ATOMIC_RELAXED); }
inline void interp_stat_add(int64_t* counter, int64_t n = 1) { __atomic_fetch_add(counter, n, __ATOMIC_RELAXED); }
// Adds the time since `start` (from vexa_100ns_ticks) to a time statistic.
inline void interp_stat_time(int64_t* counter, int64_t start) { interp_stat_add(counter, vexa_100ns_ticks() - start); }
