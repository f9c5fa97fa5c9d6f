// The native bodies of System.Math and System.MathF: each row is one call of
// the platform's math library (square roots use the processor's instruction),
// with no argument checks, so results match the library bit for bit. None of
// them raises, which is why their table rows skip the pending-exception check.
#include "metadata/services/icalls-math.h"

#include <immintrin.h>
#include <math.h>

#include <cmath>

extern "C" {

// In the default rounding mode (round to nearest, ties to even) nearbyint is
// exactly Math.Round: halfway cases go to the even neighbour, a value just
// below one half rounds to 0 (where floor(x + 0.5) would round the sum up to
// 1), and -0.0, infinities and NaN are returned as they are.
double ves_icall_System_Math_Round(double x) { return std::nearbyint(x); }

double ves_icall_System_Math_Sqrt(double x) { return _mm_cvtsd_f64(_mm_sqrt_sd(_mm_set_sd(x), _mm_set_sd(x))); }
float ves_icall_System_MathF_Sqrt(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }

double ves_icall_System_Math_ModF(double x, double* integral) { return modf(x, integral); }
float ves_icall_System_MathF_ModF(float x, float* integral) { return modff(x, integral); }

#define VEXA_MATH_DEFINE_UNARY(name, function, functionf)              \
  double ves_icall_System_Math_##name(double x) { return function(x); } \
  float ves_icall_System_MathF_##name(float x) { return functionf(x); }
#define VEXA_MATH_DEFINE_BINARY(name, function, functionf)                             \
  double ves_icall_System_Math_##name(double x, double y) { return function(x, y); } \
  float ves_icall_System_MathF_##name(float x, float y) { return functionf(x, y); }
VEXA_MATH_UNARY_ROWS(VEXA_MATH_DEFINE_UNARY)
VEXA_MATH_BINARY_ROWS(VEXA_MATH_DEFINE_BINARY)
#undef VEXA_MATH_DEFINE_BINARY
#undef VEXA_MATH_DEFINE_UNARY

double ves_icall_System_Math_FusedMultiplyAdd(double x, double y, double z) { return fma(x, y, z); }
float ves_icall_System_MathF_FusedMultiplyAdd(float x, float y, float z) { return fmaf(x, y, z); }

}  // extern "C"
