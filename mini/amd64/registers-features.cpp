// Register names for dumps and traces, the processor features the back end
// reports, the immediate-size rule of instruction selection and the atomic
// opcodes with a native implementation, and the decomposition hooks.
#include <stddef.h>

#include "mini/amd64/arch-services.h"
#include "mini/base/debug-options.h"
#include "mini/ir/ir-opcodes.h"
#include "utils/hwcap.h"

namespace {

const char* const kIntNames[16] = {"%rax", "%rcx", "%rdx", "%rbx", "%rsp", "%rbp", "%rsi", "%rdi",
                                   "%r8",  "%r9",  "%r10", "%r11", "%r12", "%r13", "%r14", "%r15"};
const char* const kScalarNames[16] = {"s:xmm0", "s:xmm1", "s:xmm2",  "s:xmm3",  "s:xmm4",  "s:xmm5",
                                      "s:xmm6", "s:xmm7", "s:xmm8",  "s:xmm9",  "s:xmm10", "s:xmm11",
                                      "s:xmm12", "s:xmm13", "s:xmm14", "s:xmm15"};
const char* const kPackedNames[16] = {"p:xmm0", "p:xmm1", "p:xmm2",  "p:xmm3",  "p:xmm4",  "p:xmm5",
                                      "p:xmm6", "p:xmm7", "p:xmm8",  "p:xmm9",  "p:xmm10", "p:xmm11",
                                      "p:xmm12", "p:xmm13", "p:xmm14", "p:xmm15"};

const char* lookup(const char* const (&names)[16], int reg) {
  return (unsigned)reg < 16u ? names[reg] : "unknown";
}

}  // namespace

extern "C" const char* vexa_arch_regname(int reg) { return lookup(kIntNames, reg); }
extern "C" const char* vexa_arch_fregname(int reg) { return lookup(kScalarNames, reg); }
extern "C" const char* vexa_arch_xregname(int reg) { return lookup(kPackedNames, reg); }

extern "C" uint32_t vexa_arch_get_cpu_features(void) {
  // SSE4a and AVX are probed by the capability code but not reported here.
  struct {
    int32_t flag;
    uint32_t bit;
  } const map[] = {
      {vexa_hwcap_x86_has_sse1, VEXA_CPU_X86_SSE},     {vexa_hwcap_x86_has_sse2, VEXA_CPU_X86_SSE2},
      {vexa_hwcap_x86_has_sse3, VEXA_CPU_X86_SSE3},    {vexa_hwcap_x86_has_ssse3, VEXA_CPU_X86_SSSE3},
      {vexa_hwcap_x86_has_sse41, VEXA_CPU_X86_SSE41},  {vexa_hwcap_x86_has_sse42, VEXA_CPU_X86_SSE42},
      {vexa_hwcap_x86_has_popcnt, VEXA_CPU_X86_POPCNT}, {vexa_hwcap_x86_has_lzcnt, VEXA_CPU_X86_LZCNT},
  };
  uint32_t features = VEXA_CPU_INITED;
  for (const auto& m : map)
    if (m.flag) features |= m.bit;
  return features;
}

extern "C" bool vexa_arch_is_inst_imm(int, VexaInst*, int64_t imm) {
  return imm == (int64_t)(int32_t)imm && !mini_debug_options.single_imm_size;
}

namespace {
// The 30 atomic opcodes are consecutive, from atomic_load_i1 to atomic_cas_i8.
static_assert(OP_ATOMIC_CAS_I8 - OP_ATOMIC_LOAD_I1 == 29 && OP_ATOMIC_AND_I4 - OP_ATOMIC_LOAD_I1 == 22 &&
              OP_ATOMIC_OR_I8 - OP_ATOMIC_LOAD_I1 == 25);
constexpr bool kAtomicSupported[30] = {
    true, true, true, true, true, true, true, true, true, true,  // loads
    true, true, true, true, true, true, true, true, true, true,  // stores
    true, true,                                                  // add
    false, false, false, false,                                  // and, or
    true, true, true, true,                                      // exchange, compare-and-swap
};
}  // namespace

extern "C" bool vexa_arch_opcode_supported(int opcode) {
  unsigned k = (unsigned)(opcode - OP_ATOMIC_LOAD_I1);
  return k < 30u && kAtomicSupported[k];
}

// Nothing on this target needs an architecture-specific decomposition.
extern "C" void vexa_arch_decompose_opts(VexaCompile*, VexaInst*) {}

// Asked only when the back end's capabilities say divisions may be emulated,
// which they never do on this target.
extern "C" bool vexa_arch_opcode_needs_emulation(VexaCompile*, int) { return true; }
