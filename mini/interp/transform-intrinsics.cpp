// Calls the interpreter answers itself: core-library methods whose effect
// is one interpreter opcode (math functions, bit counts, string and array
// lengths, address arithmetic, barriers) or a constant (hardware-feature
// queries, which are all false here). Classes are matched by namespace and
// name, String and Array by identity. The call translation emits the opcode
// in place of the call, with the call's arguments as its sources and its
// result as its destination.
#include "mini/interp/transform-intrinsics.h"

#include <string.h>

#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-opcodes.h"

namespace {

bool is(const char* a, const char* b) { return a && strcmp(a, b) == 0; }
bool starts_with(const char* text, const char* prefix) { return text && strncmp(text, prefix, strlen(prefix)) == 0; }

bool all_params(const VexaMethodSignature* sig, int type, int count) {
  if (sig->param_count != count) return false;
  for (int i = 0; i < count; i++)
    if (vexa_type_is_byref_internal(sig->params[i]) || sig->params[i]->type != type) return false;
  return true;
}

// Math and MathF: one opcode per function; the float form of each opcode
// lies a fixed distance after its double form.
int math_opcode(const char* name, const VexaMethodSignature* sig, bool single) {
  struct Row {
    const char* name;
    int params;
    int opcode;
  };
  static constexpr Row kRows[] = {
      {"Asin", 1, VINT_ASIN},   {"Asinh", 1, VINT_ASINH},       {"Acos", 1, VINT_ACOS},   {"Acosh", 1, VINT_ACOSH},
      {"Atan", 1, VINT_ATAN},   {"Atanh", 1, VINT_ATANH},       {"Abs", 1, VINT_ABS_D},   {"Ceiling", 1, VINT_CEILING},
      {"Cos", 1, VINT_COS},     {"Cbrt", 1, VINT_CBRT},         {"Cosh", 1, VINT_COSH},   {"Exp", 1, VINT_EXP},
      {"Floor", 1, VINT_FLOOR}, {"Log", 1, VINT_LOG},           {"Log2", 1, VINT_LOG2},   {"Log10", 1, VINT_LOG10},
      {"Sin", 1, VINT_SIN},     {"Sqrt", 1, VINT_SQRT},         {"Sinh", 1, VINT_SINH},   {"Tan", 1, VINT_TAN},
      {"Tanh", 1, VINT_TANH},   {"Atan2", 2, VINT_ATAN2},       {"Pow", 2, VINT_POW},     {"Min", 2, VINT_MIN_D},
      {"Max", 2, VINT_MAX_D},   {"FusedMultiplyAdd", 3, VINT_FMA},
  };
  int type = single ? VEXA_TYPE_R4 : VEXA_TYPE_R8;
  constexpr int kFloatDistance = VINT_ASINF - VINT_ASIN;
  static_assert(VINT_ABS_F - VINT_ABS_D == kFloatDistance && VINT_MIN_F - VINT_MIN_D == kFloatDistance &&
                VINT_FMAF - VINT_FMA == kFloatDistance && VINT_POWF - VINT_POW == kFloatDistance &&
                VINT_TANHF - VINT_TANH == kFloatDistance);
  if (is(name, "ScaleB")) {
    if (sig->param_count != 2 || vexa_type_is_byref_internal(sig->params[0]) || sig->params[0]->type != type || vexa_type_is_byref_internal(sig->params[1]) ||
        sig->params[1]->type != VEXA_TYPE_I4)
      return -1;
    return single ? VINT_SCALEBF : VINT_SCALEB;
  }
  for (const Row& row : kRows)
    if (is(name, row.name)) return all_params(sig, type, row.params) ? row.opcode + (single ? kFloatDistance : 0) : -1;
  return -1;
}

// BitOperations: the 32-bit form for (u)int32, the 64-bit form for
// (u)int64 and native integers; unsigned parameters only, except that
// TrailingZeroCount also takes signed ones.
int bit_operation(const char* name, const VexaMethodSignature* sig) {
  if (sig->param_count != 1 || vexa_type_is_byref_internal(sig->params[0])) return -1;
  int t = sig->params[0]->type;
  bool takes_signed = is(name, "TrailingZeroCount");
  bool narrow = t == VEXA_TYPE_U4 || (takes_signed && t == VEXA_TYPE_I4);
  bool wide = t == VEXA_TYPE_U8 || t == VEXA_TYPE_U || (takes_signed && (t == VEXA_TYPE_I8 || t == VEXA_TYPE_I));
  if (!narrow && !wide) return -1;
  if (is(name, "LeadingZeroCount")) return narrow ? VINT_CLZ_I4 : VINT_CLZ_I8;
  if (takes_signed) return narrow ? VINT_CTZ_I4 : VINT_CTZ_I8;
  if (is(name, "PopCount")) return narrow ? VINT_POPCNT_I4 : VINT_POPCNT_I8;
  if (is(name, "Log2")) return narrow ? VINT_LOG2_I4 : VINT_LOG2_I8;
  return -1;
}

int unsafe_opcode(const char* name) {
  if (is(name, "AddByteOffset")) return VINT_ADD_I8;
  if (is(name, "As") || is(name, "AsRef")) return VINT_MOV_8;
  if (is(name, "AreSame")) return VINT_CEQ_I8;
  if (is(name, "SubtractByteOffset")) return VINT_SUB_I8;
  if (is(name, "CopyBlock") || is(name, "CopyBlockUnaligned")) return VINT_CPBLK;
  if (is(name, "InitBlock") || is(name, "InitBlockUnaligned")) return VINT_INITBLK;
  return -1;
}

bool is_subclass_of_array(VexaClass* klass) {
  for (VexaClass* k = klass; k; k = m_class_get_parent(k))
    if (k == vexa_defaults.array_class) return true;
  return false;
}

}  // namespace

extern "C" bool interp_handle_intrinsics(TransformContext* td, VexaMethod* target, VexaClass* constrained,
                                         VexaMethodSignature* csignature, bool readonly, int* out_opcode) {
  (void)td;
  (void)constrained;
  (void)readonly;
  *out_opcode = -1;
  VexaClass* klass = target->klass;
  const char* ns = klass->name_space;
  const char* kname = klass->name;
  const char* name = target->name;
  VexaMethodSignature* sig = vexa_method_signature(target);
  if (!sig || !csignature) return false;
  int op = -1;
  if (klass == vexa_defaults.string_class) {
    if (is(name, "get_Length") && sig->hasthis && sig->param_count == 0) op = VINT_STRLEN;
    if (is(name, "get_Chars") && sig->hasthis && sig->param_count == 1) op = VINT_GETCHR;
  } else if (is_subclass_of_array(klass) && sig->hasthis && sig->param_count == 0) {
    if (is(name, "get_Length")) op = VINT_LDLEN;
  } else if (is(ns, "System") && (is(kname, "Math") || is(kname, "MathF"))) {
    op = math_opcode(name, sig, is(kname, "MathF"));
  } else if (is(ns, "System.Numerics") && is(kname, "BitOperations")) {
    op = bit_operation(name, sig);
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "Unsafe")) {
    op = unsafe_opcode(name);
  } else if (is(ns, "System.Runtime.CompilerServices") && is(kname, "RuntimeFeature")) {
    if (is(name, "get_IsDynamicCodeCompiled")) op = VINT_LDC_I4_0;
  } else if ((is(ns, "System.Threading") && (is(kname, "Interlocked") || is(kname, "Thread"))) &&
             is(name, "MemoryBarrier") && sig->param_count == 0) {
    op = VINT_VEXA_MEMORY_BARRIER;
  } else if (starts_with(ns, "System.Runtime.Intrinsics.Arm") || starts_with(ns, "System.Runtime.Intrinsics.X86") ||
             starts_with(ns, "System.Runtime.Intrinsics.Wasm") || starts_with(ns, "System.Runtime.Intrinsics.PackedSimd")) {
    if (is(name, "get_IsSupported")) op = VINT_LDC_I4_0;
  } else if (((is(ns, "System.Numerics") && is(kname, "Vector")) ||
              (starts_with(ns, "System.Runtime.Intrinsics") && starts_with(kname, "Vector"))) &&
             is(name, "get_IsHardwareAccelerated")) {
    op = VINT_LDC_I4_0;
  }
  *out_opcode = op;
  return false;
}
