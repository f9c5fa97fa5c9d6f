// The handle-convention wrappers of metadata/objects/icall-wrappers.def, each one
// expansion of the pattern of metadata/objects/icall-wrappers.h around its
// implementation, and the not-implemented stub of the static table.
//
// Whether a wrapper calls its implementation is decided while compiling, from
// metadata/services/icall-built.def: the name of an implementation that is not built
// appears only in a discarded branch, so it needs no definition, and the
// wrapper fails with NotImplementedException instead. The same file checks
// that the wrappers and the table's flag-4 rows agree.
#include "metadata/objects/icall-raw.h"

#include <array>

#include "metadata/services/icall-internals.h"
#include "metadata/objects/object.h"  // implementations built elsewhere: their declarations must agree with the list
#include "utils/error.h"

namespace {

using vexa_icall::compare_names;
using vexa_icall::is_built;

template <typename... T>
void ignore(const T&...) {}

// The handle-convention functions of the table.
constexpr const char* kHandleRows[] = {
#define VEXA_ICALL_TYPE(id, name)
#define VEXA_ICALL(type, key, flags, func, sig) flags == VEXA_ICALL_HANDLES ? #func : "",
#include "metadata/services/icall-table.def"
#undef VEXA_ICALL
#undef VEXA_ICALL_TYPE
};

// Every `_raw` function with a typed declaration.
constexpr const char* kDeclared[] = {
#define VEXA_ICALL_FORWARD(impl, result, params, args) #impl "_raw",
#define VEXA_ICALL_RAW(function, result, params) #function,
#define VEXA_JIT_WRAPPER(name, result, params, impl_params, args)
#include "metadata/objects/icall-wrappers.def"
#undef VEXA_JIT_WRAPPER
#undef VEXA_ICALL_RAW
#undef VEXA_ICALL_FORWARD
};

template <size_t N>
constexpr bool contains(const char* const (&names)[N], const char* name) {
  for (const char* candidate : names)
    if (compare_names(candidate, name) == 0) return true;
  return false;
}

constexpr bool declared_are_handle_rows() {
  for (const char* name : kDeclared)
    if (!contains(kHandleRows, name)) return false;
  return true;
}

constexpr bool built_handle_rows_declared() {
  for (const char* name : kHandleRows)
    if (name[0] && is_built(name) && !contains(kDeclared, name)) return false;
  return true;
}

static_assert(declared_are_handle_rows(),
              "metadata/objects/icall-wrappers.def: every `_raw` wrapper is a flag-4 row of metadata/services/icall-table.def");
static_assert(built_handle_rows_declared(),
              "metadata/services/icall-built.def: a built flag-4 row needs its declaration in metadata/objects/icall-wrappers.def");

}  // namespace

// A reference argument of a JIT helper, pushed as a new handle.
#define H(x) vexa_handle_new(reinterpret_cast<VexaObject*>(x), info)
#define VEXA_ICALL_WITH_ERROR_ARGUMENT(...) (__VA_ARGS__ __VA_OPT__(, ) error)

extern "C" {

#define VEXA_ICALL_FORWARD(impl, result, params, args)                                            \
  vexa_icall::bare_t<result> impl##_raw params {                                                  \
    return vexa_icall::with_handles<result>([&]([[maybe_unused]] VexaThreadInfo* info, VexaError* error) { \
      if constexpr (is_built(#impl "_raw")) {                                                     \
        return impl VEXA_ICALL_WITH_ERROR_ARGUMENT args;                                          \
      } else {                                                                                    \
        ignore args;                                                                              \
        return vexa_icall::not_implemented<result>(error, #impl);                                 \
      }                                                                                           \
    });                                                                                           \
  }
#define VEXA_ICALL_RAW(function, result, params)
#define VEXA_JIT_WRAPPER(name, result, params, impl_params, args)                                 \
  vexa_icall::bare_t<result> name params {                                                        \
    return vexa_icall::with_handles<result>([&]([[maybe_unused]] VexaThreadInfo* info,            \
                                                [[maybe_unused]] VexaError* error) {              \
      if constexpr (is_built(#name "_impl")) {                                                    \
        return name##_impl args;                                                                  \
      } else {                                                                                    \
        ignore args;                                                                              \
        return vexa_icall::not_implemented<result>(error, #name);                                 \
      }                                                                                           \
    });                                                                                           \
  }
#include "metadata/objects/icall-wrappers.def"
#undef VEXA_JIT_WRAPPER
#undef VEXA_ICALL_RAW
#undef VEXA_ICALL_FORWARD

intptr_t vexa_icall_not_implemented(void) {
  return vexa_icall::with_handles<intptr_t>(
      [](VexaThreadInfo*, VexaError* error) { return vexa_icall::not_implemented<intptr_t>(error); });
}

}  // extern "C"

void vexa_icall::set_not_implemented(VexaError* error, const char* name) {
  if (name)
    vexa_error_set_not_built(error, "The internal call %s", name);
  else
    vexa_error_set_not_built(error, "This internal call");
}
