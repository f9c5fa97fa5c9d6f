// Typed declarations of the handle-convention wrappers of
// metadata/objects/icall-wrappers.def and of the implementations they call: each
// forwarding wrapper `name_raw` beside `name`, each JIT helper wrapper
// beside its `_impl`. A wrapper takes its implementation's parameters without
// the trailing error record and returns a handle result as a bare reference.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/handles.h"
#include "metadata/objects/icall-wrappers.h"
#include "utils/error.h"

typedef struct VexaAssemblyLoadContext VexaAssemblyLoadContext;
typedef struct VexaClassField VexaClassField;
typedef struct VexaTypedRef VexaTypedRef;

// The parameter list `params` with the error record appended.
#define VEXA_ICALL_WITH_ERROR(...) (__VA_ARGS__ __VA_OPT__(, ) VexaError * error)

extern "C" {
#define VEXA_ICALL_FORWARD(impl, result, params, args) \
  result impl VEXA_ICALL_WITH_ERROR params;            \
  vexa_icall::bare_t<result> impl##_raw params;
#define VEXA_ICALL_RAW(function, result, params) result function params;
#define VEXA_JIT_WRAPPER(name, result, params, impl_params, args) \
  result name##_impl impl_params;                                 \
  vexa_icall::bare_t<result> name params;
#include "metadata/objects/icall-wrappers.def"
#undef VEXA_JIT_WRAPPER
#undef VEXA_ICALL_RAW
#undef VEXA_ICALL_FORWARD
}
