// The floating-point internal calls of System.Math and System.MathF. Each
// is one call of the platform's math library; the lists below name the
// managed method beside the double and single function it calls, so the
// definitions and their checks are written once. Math.Round is also what
// the JIT's constant folding calls, so a folded call and a run-time call
// agree bit for bit.
#pragma once

// X(method, double function, single function)
#define VEXA_MATH_UNARY_ROWS(X) \
  X(Floor, floor, floorf)       \
  X(Ceiling, ceil, ceilf)       \
  X(Sin, sin, sinf)             \
  X(Cos, cos, cosf)             \
  X(Tan, tan, tanf)             \
  X(Sinh, sinh, sinhf)          \
  X(Cosh, cosh, coshf)          \
  X(Tanh, tanh, tanhf)          \
  X(Asin, asin, asinf)          \
  X(Acos, acos, acosf)          \
  X(Atan, atan, atanf)          \
  X(Asinh, asinh, asinhf)       \
  X(Acosh, acosh, acoshf)       \
  X(Atanh, atanh, atanhf)       \
  X(Cbrt, cbrt, cbrtf)          \
  X(Exp, exp, expf)             \
  X(Log, log, logf)             \
  X(Log10, log10, log10f)       \
  X(Log2, log2, log2f)
#define VEXA_MATH_BINARY_ROWS(X) \
  X(FMod, fmod, fmodf)           \
  X(Atan2, atan2, atan2f)        \
  X(Pow, pow, powf)

extern "C" {

#define VEXA_MATH_DECLARE_UNARY(name, function, functionf) \
  double ves_icall_System_Math_##name(double x);           \
  float ves_icall_System_MathF_##name(float x);
#define VEXA_MATH_DECLARE_BINARY(name, function, functionf) \
  double ves_icall_System_Math_##name(double x, double y);  \
  float ves_icall_System_MathF_##name(float x, float y);
VEXA_MATH_UNARY_ROWS(VEXA_MATH_DECLARE_UNARY)
VEXA_MATH_BINARY_ROWS(VEXA_MATH_DECLARE_BINARY)
#undef VEXA_MATH_DECLARE_BINARY
#undef VEXA_MATH_DECLARE_UNARY

// Round half to even; -0.0, infinities and NaN come back unchanged.
double ves_icall_System_Math_Round(double x);
// The processor's square-root instructions.
double ves_icall_System_Math_Sqrt(double x);
float ves_icall_System_MathF_Sqrt(float x);
double ves_icall_System_Math_ModF(double x, double* integral);
float ves_icall_System_MathF_ModF(float x, float* integral);
double ves_icall_System_Math_FusedMultiplyAdd(double x, double y, double z);
float ves_icall_System_MathF_FusedMultiplyAdd(float x, float y, float z);

}  // extern "C"
