// The optimisation bits that depend on the processor: conditional moves
// (cmov) and the x87 floating-point ones (fcmov), from the probed capabilities.
// Vector values ("simd") in XMM registers need only SSE2, which every x86-64
// processor has.
#include "mini/base/optimization-flags.h"
#include "utils/hwcap.h"

extern "C" uint32_t vexa_arch_cpu_optimizations(uint32_t* exclude_mask) {
  uint32_t opts = VEXA_OPT_SIMD;
  *exclude_mask = 0;
  if (vexa_hwcap_x86_has_cmov) {
    opts |= VEXA_OPT_CMOV;
    if (vexa_hwcap_x86_has_fcmov)
      opts |= VEXA_OPT_FCMOV;
    else
      *exclude_mask |= VEXA_OPT_FCMOV;
  } else {
    *exclude_mask |= VEXA_OPT_CMOV;
  }
  return opts;
}
