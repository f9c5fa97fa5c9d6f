// Math functions of one double constant evaluated while compiling: the call
// becomes the constant. The functions are the C library's, the same ones the
// runtime's Math internal calls use, so a folded result equals the one the
// call would give. A function is folded only where its argument is inside
// the domain (so Sqrt(-1) and Asin(2) stay for run time, and NaN passes no
// domain test); the constant load of the argument is dropped.
#include <math.h>
#include <stdint.h>
#include <string.h>

#include "metadata/loader/types.h"
#include "metadata/types/method.h"
#include "mini/front/intrinsics-internal.h"
#include "metadata/image/mempool.h"

namespace vexa_front {
namespace {

bool finite_or_nan(double x) { return !isinf(x); }

// Round half to even.
double round_half_even(double x) {
  if ((double)(int64_t)x == x)
    return x;
  double t = floor(x + 0.5);
  if (floor(x) + 0.5 == x && fmod(t, 2.0) != 0.0)
    t -= 1.0;
  return copysign(fabs(t), x);
}

// The folded value of `name` at x, when the rule applies.
bool fold(const char* name, double x, bool double_param, double* out) {
  struct Rule {
    const char* name;
    double (*fn)(double);
    bool (*domain)(double);
  };
  static const Rule kRules[] = {
      {"Acos", acos, [](double v) { return fabs(v) <= 1.0; }},
      {"Acosh", acosh, [](double v) { return v >= 1.0; }},
      {"Asin", asin, [](double v) { return fabs(v) <= 1.0; }},
      {"Asinh", asinh, nullptr},
      {"Atan", atan, nullptr},
      {"Atanh", atanh, [](double v) { return fabs(v) < 1.0; }},
      {"Cbrt", cbrt, nullptr},
      {"Cos", cos, finite_or_nan},
      {"Cosh", cosh, nullptr},
      {"Round", round_half_even, nullptr},
      {"Sin", sin, finite_or_nan},
      {"Sinh", sinh, nullptr},
      {"Sqrt", sqrt, [](double v) { return v >= 0.0; }},
      {"Tan", tan, finite_or_nan},
      {"Tanh", tanh, nullptr},
  };
  if (!strcmp(name, "Abs")) {
    if (!double_param)
      return false;
    *out = fabs(x);
    return true;
  }
  for (const Rule& r : kRules) {
    if (strcmp(name, r.name))
      continue;
    if (r.domain && !r.domain(x))
      return false;
    *out = r.fn(x);
    return true;
  }
  return false;
}

}  // namespace

VexaInst* emit_math_folding(IntrinsicCall& c) {
  if (c.fsig->param_count != 1 || c.args[0]->opcode != OP_R8CONST)
    return nullptr;
  double x;
  memcpy(&x, c.args[0]->inst_p0, sizeof x);
  double result;
  bool double_param = !vexa_type_is_byref_internal(c.fsig->params[0]) && c.fsig->params[0]->type == VEXA_TYPE_R8;
  if (!fold(c.cmethod->name, x, double_param, &result))
    return nullptr;
  auto* storage = (double*)vexa_mempool_alloc(c.s.cfg->mempool, sizeof(double));
  *storage = result;
  VexaInst* k = emit_op(c.s, OP_R8CONST, STACK_R8);
  k->inst_p0 = storage;
  neutralise(c.args[0]);
  return k;
}

}  // namespace vexa_front
