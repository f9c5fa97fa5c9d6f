// Processor capability probe (see hwcap.h).
//
// AVX needs more than the CPUID bit: the operating system must have enabled
// the YMM register state, or the first AVX instruction faults. So AVX is
// reported only when OSXSAVE (leaf 1 ECX bit 27) is set and XGETBV(0) shows
// both the SSE and the AVX state enabled (bits 1 and 2).
#include "utils/hwcap.h"

#include <cpuid.h>
#include <string.h>

#include "eglib/glib.h"

extern "C" {
// These flags start at zero and change only in vexa_hwcap_arch_init, so until it has run every
// capability reads as absent.
int32_t vexa_hwcap_x86_has_cmov;
int32_t vexa_hwcap_x86_has_fcmov;
int32_t vexa_hwcap_x86_has_sse1;
int32_t vexa_hwcap_x86_has_sse2;
int32_t vexa_hwcap_x86_has_sse3;
int32_t vexa_hwcap_x86_has_ssse3;
int32_t vexa_hwcap_x86_has_sse41;
int32_t vexa_hwcap_x86_has_sse42;
int32_t vexa_hwcap_x86_has_sse4a;
int32_t vexa_hwcap_x86_has_lzcnt;
int32_t vexa_hwcap_x86_has_popcnt;
int32_t vexa_hwcap_x86_has_avx;
}

namespace {
uint64_t read_xcr0() {
  uint32_t eax, edx;
  // XGETBV with ECX = 0 returns the register in EDX:EAX. It raises an invalid-opcode fault unless
  // OSXSAVE is set, so the caller must test that bit first.
  __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
  return ((uint64_t)edx << 32) | eax;
}

// Only the first character counts: "1" and "10" pass, while "true", an empty string and null do
// not.
bool begins_with_1(const char* text) { return text != nullptr && text[0] == '1'; }
}  // namespace

extern "C" bool vexa_hwcap_x86_call_cpuidex(int id, int sub_id, int* p_eax, int* p_ebx, int* p_ecx, int* p_edx) {
  unsigned eax, ebx, ecx, edx;
  // The sub-leaf is loaded into ECX before the instruction; leaves without sub-leaves ignore it.
  __cpuid_count((unsigned)id, (unsigned)sub_id, eax, ebx, ecx, edx);
  *p_eax = (int)eax;
  *p_ebx = (int)ebx;
  *p_ecx = (int)ecx;
  *p_edx = (int)edx;
  return true;
}

// Works from its arguments alone, so any combination of register values can be decoded, whatever
// processor is running. Flags not set below stay 0 from the initial clearing of out.
extern "C" void vexa_hwcap_x86_decode(uint32_t ecx, uint32_t edx, uint64_t xcr0, uint32_t ext_max, bool vendor_amd,
                                      uint32_t ext1_ecx, VexaHwcapX86* out) {
  *out = {};
  out->cmov = (edx >> 15) & 1;
  // FCMOV needs both the CMOV bit (15) and the x87 unit bit (0).
  out->fcmov = ((edx >> 15) & 1) && (edx & 1);
  out->sse1 = (edx >> 25) & 1;
  out->sse2 = (edx >> 26) & 1;
  out->sse3 = ecx & 1;
  out->ssse3 = (ecx >> 9) & 1;
  out->sse41 = (ecx >> 19) & 1;
  out->sse42 = (ecx >> 20) & 1;
  out->popcnt = (ecx >> 23) & 1;
  bool osxsave = (ecx >> 27) & 1;
  // The mask 6 covers bits 1 and 2, and both must be set: an xcr0 of 7 passes, while 3 (x87 and
  // SSE state only) fails.
  out->avx = ((ecx >> 28) & 1) && osxsave && (xcr0 & 6) == 6;
  // ext_max is the highest extended leaf, so a value above 0x80000000 means that leaf 0x80000001,
  // the source of ext1_ecx, exists.
  if (ext_max > 0x80000000u) {
    out->sse4a = vendor_amd && ((ext1_ecx >> 6) & 1);
    // A wrong yes would not fault: processors without LZCNT execute its encoding as BSR, which
    // gives a different number.
    out->lzcnt = (ext1_ecx >> 5) & 1;
  }
}

extern "C" void vexa_hwcap_arch_init(void) {
  int eax, ebx, ecx, edx;
  vexa_hwcap_x86_call_cpuidex(1, 0, &eax, &ebx, &ecx, &edx);
  // Saved now because the later CPUID calls reuse ecx and edx.
  uint32_t leaf1_ecx = (uint32_t)ecx, leaf1_edx = (uint32_t)edx;
  // Without OSXSAVE the value stays 0, which also makes the decoder report no AVX.
  uint64_t xcr0 = ((leaf1_ecx >> 27) & 1) ? read_xcr0() : 0;

  vexa_hwcap_x86_call_cpuidex((int)0x80000000, 0, &eax, &ebx, &ecx, &edx);
  uint32_t ext_max = (uint32_t)eax;
  uint32_t ext1_ecx = 0;
  bool amd = false;
  if (ext_max > 0x80000000u) {
    int v_eax, vendor[3];
    // The arguments arrive in EAX, EBX, ECX, EDX order, so ECX is directed to vendor[2] and EDX to
    // vendor[1]; memory then reads "Auth", "enti", "cAMD".
    vexa_hwcap_x86_call_cpuidex(0, 0, &v_eax, &vendor[0], &vendor[2], &vendor[1]);  // EBX, EDX, ECX order
    // The 12 bytes carry no terminator, hence memcmp and not a string comparison.
    amd = memcmp(vendor, "AuthenticAMD", 12) == 0;
    vexa_hwcap_x86_call_cpuidex((int)0x80000001, 0, &eax, &ebx, &ecx, &edx);
    ext1_ecx = (uint32_t)ecx;
  }
  VexaHwcapX86 caps;
  vexa_hwcap_x86_decode(leaf1_ecx, leaf1_edx, xcr0, ext_max, amd, ext1_ecx, &caps);
  // Plain, unsynchronised stores: threads that read the flags should start after the probe has
  // finished.
  vexa_hwcap_x86_has_cmov = caps.cmov;
  vexa_hwcap_x86_has_fcmov = caps.fcmov;
  vexa_hwcap_x86_has_sse1 = caps.sse1;
  vexa_hwcap_x86_has_sse2 = caps.sse2;
  vexa_hwcap_x86_has_sse3 = caps.sse3;
  vexa_hwcap_x86_has_ssse3 = caps.ssse3;
  vexa_hwcap_x86_has_sse41 = caps.sse41;
  vexa_hwcap_x86_has_sse42 = caps.sse42;
  vexa_hwcap_x86_has_sse4a = caps.sse4a;
  vexa_hwcap_x86_has_lzcnt = caps.lzcnt;
  vexa_hwcap_x86_has_popcnt = caps.popcnt;
  vexa_hwcap_x86_has_avx = caps.avx;
}

extern "C" void vexa_hwcap_init(void) {
  char* verbose = vexaeg_g_getenv("VEXA_VERBOSE_HWCAP");
  char* conservative = vexaeg_g_getenv("VEXA_CONSERVATIVE_HWCAP");
  // In conservative mode the flags keep their initial zeros, and a verbose report then prints "no"
  // throughout.
  if (!begins_with_1(conservative)) vexa_hwcap_arch_init();
  if (begins_with_1(verbose)) vexa_hwcap_print();
  vexaeg_g_free(verbose);
  vexaeg_g_free(conservative);
}

extern "C" void vexa_hwcap_print(void) {
  vexaeg_g_print("[vexa-hwcap] Detected following hardware capabilities:\n\n");
  struct {
    const char* format;
    int32_t value;
  } rows[] = {
      {"\tx86_has_cmov = %s\n", vexa_hwcap_x86_has_cmov},   {"\tx86_has_fcmov = %s\n", vexa_hwcap_x86_has_fcmov},
      {"\tx86_has_sse1 = %s\n", vexa_hwcap_x86_has_sse1},   {"\tx86_has_sse2 = %s\n", vexa_hwcap_x86_has_sse2},
      {"\tx86_has_sse3 = %s\n", vexa_hwcap_x86_has_sse3},   {"\tx86_has_ssse3 = %s\n", vexa_hwcap_x86_has_ssse3},
      {"\tx86_has_sse41 = %s\n", vexa_hwcap_x86_has_sse41}, {"\tx86_has_sse42 = %s\n", vexa_hwcap_x86_has_sse42},
      {"\tx86_has_sse4a = %s\n", vexa_hwcap_x86_has_sse4a}, {"\tx86_has_lzcnt = %s\n", vexa_hwcap_x86_has_lzcnt},
      {"\tx86_has_popcnt = %s\n", vexa_hwcap_x86_has_popcnt}, {"\tx86_has_avx = %s\n", vexa_hwcap_x86_has_avx},
  };
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  // Each format must hold exactly one %s, because the compiler's check of non-literal formats is
  // switched off here.
  for (const auto& row : rows) vexaeg_g_print(row.format, row.value ? "yes" : "no");
#pragma GCC diagnostic pop
  vexaeg_g_print("\n");
}
