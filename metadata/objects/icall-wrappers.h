// The one pattern of every handle-convention wrapper between compiled code
// and an internal call's implementation.
//
// The wrapper records the calling thread's handle-stack mark, clears a local
// error record, runs the implementation (which may push handles and report a
// failure in the record), turns a reported failure into the thread's pending
// exception, reads a handle result out as a bare reference and writes the mark
// back, so that every handle pushed in between is released. It never throws,
// allocates nothing itself and takes no lock.
#pragma once

#include <type_traits>

#include "metadata/objects/exceptions.h"
#include "metadata/objects/handles.h"
#include "utils/error.h"

namespace vexa_icall {

// What a wrapper returns for an implementation result of type R: the reference
// a handle holds (null for a null handle); anything else unchanged.
template <typename R>
struct Bare {
  using type = R;
  static R get(R value) { return value; }
};
template <>
struct Bare<void> {
  using type = void;
};
template <>
struct Bare<VexaObjectHandle> {
  using type = VexaObject*;
  static VexaObject* get(VexaObjectHandle handle) { return vexa_handle_get(handle); }
};
template <typename R>
using bare_t = typename Bare<R>::type;

// `call(info, error)` runs the implementation on the calling thread's entry
// `info` (for pushing argument handles) with the cleared record `error`.
template <typename R, typename Call>
inline bare_t<R> with_handles(Call&& call) {
  VexaThreadInfo* info = vexa_thread_info_current_fast();
  HandleStackMark mark;
  vexa_stack_mark_record(info, &mark);
  VexaError error;
  error_init(&error);
  if constexpr (std::is_void_v<R>) {
    call(info, &error);
    if (!is_ok(&error)) vexa_error_set_pending_exception_slow(&error);
    vexa_stack_mark_pop(info, &mark);
  } else {
    R result = call(info, &error);
    if (!is_ok(&error)) vexa_error_set_pending_exception_slow(&error);
    bare_t<R> bare = Bare<R>::get(result);
    vexa_stack_mark_pop(info, &mark);
    return bare;
  }
}

// The failure of an implementation that is not built yet: NotImplementedException
// naming the internal call (`name`, or "this internal call" when null) and a
// zero result.
void set_not_implemented(VexaError* error, const char* name = nullptr);
template <typename R>
R not_implemented(VexaError* error, const char* name = nullptr) {
  set_not_implemented(error, name);
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace vexa_icall
