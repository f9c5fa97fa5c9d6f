// Per-thread processor set-up: the x87 precision-control field (bits 8-9 of
// the FPU control word) is set to double precision (0b10), the other bits
// kept, so that the few x87 sequences the back end emits round like SSE.
#include <stdint.h>

#include "mini/amd64/arch-services.h"

extern "C" void vexa_arch_cpu_init(void) {
  uint16_t control;
  __asm__ volatile("fnstcw %0" : "=m"(control));
  control = (uint16_t)((control & ~0x300u) | 0x200u);
  __asm__ volatile("fldcw %0" : : "m"(control));
}
