// Processor capabilities the code generator consults, probed once at start-up.
#pragma once

#include <stdint.h>

extern "C" {
extern int32_t vexa_hwcap_x86_has_cmov;
extern int32_t vexa_hwcap_x86_has_fcmov;
extern int32_t vexa_hwcap_x86_has_sse1;
extern int32_t vexa_hwcap_x86_has_sse2;
extern int32_t vexa_hwcap_x86_has_sse3;
extern int32_t vexa_hwcap_x86_has_ssse3;
extern int32_t vexa_hwcap_x86_has_sse41;
extern int32_t vexa_hwcap_x86_has_sse42;
extern int32_t vexa_hwcap_x86_has_sse4a;
extern int32_t vexa_hwcap_x86_has_lzcnt;
extern int32_t vexa_hwcap_x86_has_popcnt;
extern int32_t vexa_hwcap_x86_has_avx;

// Executes CPUID; false when the processor cannot (never on x86-64).
bool vexa_hwcap_x86_call_cpuidex(int id, int sub_id, int* p_eax, int* p_ebx, int* p_ecx, int* p_edx);
void vexa_hwcap_arch_init(void);
// Probes unless "VEXA_CONSERVATIVE_HWCAP" begins with "1"; prints the report
// when "VEXA_VERBOSE_HWCAP" begins with "1".
void vexa_hwcap_init(void);
void vexa_hwcap_print(void);

// The flags from CPUID results, without touching the process-wide flags.
// xcr0 is the OS-enabled register state (XGETBV 0), read only when OSXSAVE is set.
struct VexaHwcapX86 {
  int32_t cmov, fcmov, sse1, sse2, sse3, ssse3, sse41, sse42, sse4a, lzcnt, popcnt, avx;
};
void vexa_hwcap_x86_decode(uint32_t leaf1_ecx, uint32_t leaf1_edx, uint64_t xcr0, uint32_t ext_max,
                           bool vendor_amd, uint32_t ext1_ecx, VexaHwcapX86* out);
}
