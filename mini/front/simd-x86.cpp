// The x86 instruction-set classes (System.Runtime.Intrinsics.X86): IsSupported
// becomes a constant at compile time, and the methods of the classes this
// JIT emits become their instruction. Only Lzcnt and Popcnt (with their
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

struct Isa {
  const char* name;
  uint32_t feature;
};

// The classes this JIT emits, with the feature each needs.
constexpr Isa kEmitted[] = {{"Lzcnt", VEXA_CPU_X86_LZCNT}, {"Popcnt", VEXA_CPU_X86_POPCNT}};

const Isa* emitted_isa(const char* name) {
  for (const Isa& isa : kEmitted)
    if (!strcmp(isa.name, name))
      return &isa;
  return nullptr;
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

VexaInst* emit_x86_intrinsic(IntrinsicCall& c) {
  VexaClass* k = c.cmethod->klass;
  // A nested X64 class is its enclosing class with 64-bit operands.
  bool wide = k->nested_in && !strcmp(k->name, "X64");
  const char* class_name = wide ? k->nested_in->name : k->name;
  if (!wide && k->nested_in)
    return nullptr;
  const Isa* isa = emitted_isa(class_name);
  const char* name = c.cmethod->name;
  bool supported = isa && (cpu_features(c.s.cfg) & isa->feature);
  if (!strcmp(name, "get_IsSupported") && c.fsig->param_count == 0)
    return constant(c.s, supported ? 1 : 0);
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
