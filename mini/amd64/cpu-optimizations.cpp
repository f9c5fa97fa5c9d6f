// The optimisation bits that depend on the processor: conditional moves
// (cmov) and the x87 floating-point ones (fcmov), from the probed capabilities.
// Vector values ("simd") are left out: the back end does not yet carry 16-byte
// values in vector registers (returns, arguments and moves of them), so the
// core library's vector types are compiled as ordinary structures.
#include "mini/base/optimization-flags.h"
#include "utils/hwcap.h"

extern "C" uint32_t vexa_arch_cpu_optimizations(uint32_t* exclude_mask) {
  uint32_t opts = 0;
  *exclude_mask = VEXA_OPT_SIMD;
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
