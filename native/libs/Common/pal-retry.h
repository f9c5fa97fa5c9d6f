// Repeats an interrupted system call: while the call fails with EINTR it is
// made again with the same arguments; any other result ends the loop. Failure
// is a negative result, or null for calls that return a pointer. The entry
// points that the managed side expects to survive signals use it; every other
// call is made once.
#pragma once

#include <errno.h>

#include <type_traits>

template <typename Call>
auto pal_retry_on_eintr(Call call) -> decltype(call()) {
  using Result = decltype(call());
  for (;;) {
    Result result = call();
    bool failed;
    if constexpr (std::is_pointer_v<Result>)
      failed = result == nullptr;
    else
      failed = result < 0;
    if (!failed || errno != EINTR)
      return result;
  }
}
