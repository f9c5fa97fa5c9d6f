// The x86 instruction-set classes (System.Runtime.Intrinsics.X86): IsSupported
// becomes a constant at compile time, and the methods of the classes this
// JIT emits become their instruction (the registry below says which). Only Lzcnt and Popcnt (with their
// nested X64 classes) are emitted: their IsSupported follows the processor's
// LZCNT and POPCNT flags, and LeadingZeroCount and PopCount are single
// instructions. Every other class answers false, so managed code takes its
// portable path; its methods stay calls of the library's bodies.
//
// The library's LeadingZeroCount and PopCount bodies compute the same count
// in software behind the same IsSupported test, so a call that is not
// expanded (a delegate, reflection) agrees with the instruction, and throws
// PlatformNotSupportedException where the class is not supported.
#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/front-internal.h"
#include "mini/front/intrinsics-internal.h"

namespace vexa_front {
namespace {

// The processor features this compile may use: none for ahead-of-time code
// that may run on another machine.
uint32_t cpu_features(VexaCompile* cfg) {
  if (cfg->compile_aot && !cfg->use_current_cpu)
    return 0;
  return vexa_arch_get_cpu_features();
}

// One instruction-set class: its name, the processor feature it needs (0:
// none), and whether this JIT expands it. Only Lzcnt and Popcnt are; every
// other class answers IsSupported false so managed code takes its portable
// path.
struct IsaClassEntry {
  const char* name;
  uint32_t feature;
  bool jit_supported;
};

// The feature bits of the classes whose instructions the processor probe
// never reports (so they never count as present), in the same numbering.
constexpr uint32_t kPclmul = 0x8, kAes = 0x10, kAvx = 0x400, kAvx2 = 0x800, kFma = 0x1000, kBmi1 = 0x4000,
                   kBmi2 = 0x8000;

// Sorted by name.
constexpr IsaClassEntry supported_x86_intrinsics[] = {
    {"Aes", kAes, false},      {"Avx", kAvx, false},
    {"Avx2", kAvx2, false},    {"AvxVnni", 0, false},
    {"Bmi1", kBmi1, false},    {"Bmi2", kBmi2, false},
    {"Fma", kFma, false},      {"Lzcnt", VEXA_CPU_X86_LZCNT, true},
    {"Pclmulqdq", kPclmul, false}, {"Popcnt", VEXA_CPU_X86_POPCNT, true},
    {"Sse", VEXA_CPU_X86_SSE, false},      {"Sse2", VEXA_CPU_X86_SSE2, false},
    {"Sse3", VEXA_CPU_X86_SSE3, false},    {"Sse41", VEXA_CPU_X86_SSE41, false},
    {"Sse42", VEXA_CPU_X86_SSE42, false},  {"Ssse3", VEXA_CPU_X86_SSSE3, false},
    {"X86Base", 0, false},                 {"X86Serialize", 0, false},
};

// Any class not in the registry (Avx512F ...): never supported.
constexpr IsaClassEntry unsupported_intrin_group = {"", 0, false};

const IsaClassEntry& isa_class_entry(const char* name) {
  for (const IsaClassEntry& isa : supported_x86_intrinsics)
    if (!strcmp(isa.name, name))
      return isa;
  return unsupported_intrin_group;
}

VexaInst* constant(State& s, int value) {
  VexaInst* k = emit_op(s, OP_ICONST, STACK_I4);
  k->inst_c0 = value;
  return k;
}

}  // namespace

bool is_x86_isa_class(VexaClass* k) {
  const char* ns = k->nested_in ? k->nested_in->name_space : k->name_space;
  return k->image == vexa_defaults.corlib && ns && !strcmp(ns, "System.Runtime.Intrinsics.X86");
}

VexaInst* emit_x86_intrinsics(IntrinsicCall& c) {
  VexaClass* k = c.cmethod->klass;
  // A nested X64 class is its enclosing class with 64-bit operands.
  bool wide = k->nested_in && !strcmp(k->name, "X64");
  const char* class_name = wide ? k->nested_in->name : k->name;
  if (!wide && k->nested_in)
    return nullptr;
  const IsaClassEntry& isa = isa_class_entry(class_name);
  const char* name = c.cmethod->name;
  bool supported = isa.jit_supported && (!isa.feature || (cpu_features(c.s.cfg) & isa.feature));
  if (!strcmp(name, "get_IsSupported") && c.fsig->param_count == 0) {
    if (c.s.cfg->verbosity >= 2)
      vexaeg_g_print("\t-> %s\n", supported ? "true" : " false");
    return constant(c.s, supported ? 1 : 0);
  }
  if (!supported || c.fsig->param_count != 1 || c.fsig->hasthis)
    return nullptr;
  int want = wide ? VEXA_TYPE_U8 : VEXA_TYPE_U4;
  if (c.fsig->params[0]->type != want || c.fsig->ret->type != want)
    return nullptr;
  int op;
  if (!strcmp(class_name, "Popcnt") && !strcmp(name, "PopCount"))
    op = wide ? OP_POPCNT64 : OP_POPCNT32;
  else if (!strcmp(class_name, "Lzcnt") && !strcmp(name, "LeadingZeroCount"))
    op = wide ? OP_LZCNT64 : OP_LZCNT32;
  else
    return nullptr;
  return emit_op(c.s, op, wide ? STACK_I8 : STACK_I4, c.args[0]->dreg);
}

}  // namespace vexa_front
