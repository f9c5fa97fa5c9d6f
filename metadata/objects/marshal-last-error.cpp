// The last platform-invoke error: one pointer-sized slot per thread. A
// platform-invoke wrapper that asks for it clears errno before the native
// call and stores it after; managed code reads and sets it through the
// Marshal class. The slot keeps its value until the next such call or set.
#include <errno.h>
#include <stdint.h>

#include "metadata/objects/marshal-icalls.h"

namespace {

thread_local intptr_t last_pinvoke_error;

}  // namespace

extern "C" {

void vexa_marshal_set_last_error(void) { last_pinvoke_error = static_cast<intptr_t>(errno); }

void vexa_marshal_clear_last_error(void) { errno = 0; }

// The error code of another platform's convention: nothing to store here.
void vexa_marshal_set_last_error_windows(int32_t) {}

int32_t ves_icall_System_Runtime_InteropServices_Marshal_GetLastPInvokeError(void) {
  return static_cast<int32_t>(last_pinvoke_error);
}

void ves_icall_System_Runtime_InteropServices_Marshal_SetLastPInvokeError(int32_t error) {
  last_pinvoke_error = static_cast<intptr_t>(static_cast<uint32_t>(error));
}

}  // extern "C"
