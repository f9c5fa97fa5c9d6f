// The families of intrinsic rules the method query tries (intrinsics.cpp).
// Each family looks at a call of one class and either expands it into the
// current block and answers the instruction holding its result, or answers
// null having emitted nothing. A family may also ask the query to give up at
// once (`stop`), so that the call stays a call without trying the rules
// that follow it.
#pragma once

#include "mini/front/front-internal.h"

namespace vexa_front {

struct IntrinsicCall {
  State& s;
  VexaMethod* cmethod;
  VexaMethodSignature* fsig;  // the method's own signature (not a wrapper's)
  VexaInst** args;            // receiver first when the signature has `this`
  bool typed;                 // the rule set the result's stack type itself
  bool stop;                  // the rule declined and no later rule may try
};

// System.String, System.Object, System.Array and MemoryMarshal
// (intrinsics-objects.cpp).
VexaInst* emit_string_intrinsic(IntrinsicCall& c);
VexaInst* emit_object_intrinsic(IntrinsicCall& c);
VexaInst* emit_array_intrinsic(IntrinsicCall& c);
VexaInst* emit_memory_marshal_intrinsic(IntrinsicCall& c);
// Interlocked, Volatile, Thread and Monitor (intrinsics-threading.cpp).
VexaInst* emit_interlocked_intrinsic(IntrinsicCall& c);
VexaInst* emit_volatile_intrinsic(IntrinsicCall& c);
VexaInst* emit_thread_intrinsic(IntrinsicCall& c);
VexaInst* emit_monitor_intrinsic(IntrinsicCall& c);
// RuntimeHelpers' type questions (intrinsics-runtime-helpers.cpp).
VexaInst* emit_runtime_helpers_intrinsic(IntrinsicCall& c);
// Unsafe (intrinsics-unsafe.cpp).
VexaInst* emit_unsafe_intrinsic(IntrinsicCall& c);
// Span<T> and ReadOnlySpan<T> (intrinsics-spans.cpp).
VexaInst* emit_span_intrinsic(IntrinsicCall& c);
// System.Type comparisons and IsValueType (intrinsics-types.cpp).
VexaInst* emit_type_intrinsic(IntrinsicCall& c);
// Enum.HasFlag of two fresh boxes (intrinsics-types.cpp).
VexaInst* emit_enum_intrinsic(IntrinsicCall& c);
// Math of a constant argument folded at compile time (intrinsics-math.cpp).
VexaInst* emit_math_folding(IntrinsicCall& c);
// Vector128, Vector128<T> and the System.Numerics vectors as vector
// instructions, with the x86 instruction-set classes (simd-vector128.cpp);
// null unless the "simd" optimisation is on.
VexaInst* vexa_emit_simd_intrinsics(IntrinsicCall& c);
// The x86 instruction-set classes: IsSupported, LeadingZeroCount, PopCount (simd-x86.cpp).
bool is_x86_isa_class(VexaClass* k);
VexaInst* emit_x86_intrinsics(IntrinsicCall& c);

// JitHelpers' enum comparisons and inlining switch (intrinsics-enum-helpers.cpp).
VexaInst* emit_jit_helpers_intrinsic(IntrinsicCall& c);
// Activator.CreateInstance<T> of a value type and Marshal.PtrToStructure<T>
// of a blittable one (intrinsics-instances.cpp).
VexaInst* emit_activator_intrinsic(IntrinsicCall& c);
VexaInst* emit_marshal_intrinsic(IntrinsicCall& c);

// The address of the value in a box of `klass`, after the type check
// (ops-objects.cpp).
VexaInst* mini_handle_unbox(State& s, VexaClass* klass, VexaInst* obj);

// Small shapes the families share (intrinsics.cpp).
// `compare_imm reg, 0; cond_exc_eq NullReferenceException` when the unit
// asks for explicit null checks; otherwise the faulting access that follows
// raises the exception.
void emit_explicit_null_check_if_asked(State& s, int reg);
// An argument instruction consumed at compile time emits nothing.
void neutralise(VexaInst* ins);
// A new instruction `op` appended to the current block, with the given
// destination and sources (-1: none) and stack type.
VexaInst* emit_raw(State& s, int op, int dreg, int sreg1, int sreg2, int stack_type);

}  // namespace vexa_front
