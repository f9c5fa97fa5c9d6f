// Stack walks for the runtime's own callers (the internal calls that act on
// behalf of their caller, GetCurrentMethod): the engine's walk of the calling
// thread, reduced to its managed, interpreted and IL-state frames, each
// reported with its actual method and offsets.
#include <stdint.h>

#include "metadata/services/caller-frames.h"
#include "mini/engine/frames/stack-walk.h"
#include "utils/assert-text.h"

namespace {

struct WalkRequest {
  VexaFrameCallback func;
  void* user_data;
};

bool stack_walk_adapter(VexaStackFrameInfo* frame, VexaContext*, void* data) {
  auto* request = static_cast<WalkRequest*>(data);
  switch (frame->type) {
    case VEXA_FRAME_MANAGED:
    case VEXA_FRAME_INTERP:
    case VEXA_FRAME_IL_STATE:
      break;
    default:
      vexa_assert_text(frame->type <= VEXA_FRAME_IL_STATE, "frame kind");
      return false;
  }
  vexa_assert_text(frame->ji, "frame->ji");
  return request->func(frame->actual_method, frame->native_offset, frame->il_offset, frame->managed,
                       request->user_data);
}

void walk(VexaFrameCallback func, int options, void* user_data) {
  WalkRequest request{func, user_data};
  vexa_walk_stack_with_ctx(stack_walk_adapter, nullptr, options, &request);
}

bool last_managed(VexaMethod* m, int32_t, int32_t, bool managed, void* data) {
  *static_cast<VexaMethod**>(data) = m;
  return managed;
}

}  // namespace

extern "C" {

void vexa_stack_walk(VexaFrameCallback func, void* user_data) { walk(func, VEXA_UNWIND_DEFAULT, user_data); }

void vexa_stack_walk_no_il(VexaFrameCallback func, void* user_data) {
  walk(func, VEXA_UNWIND_LOOKUP_ACTUAL_METHOD, user_data);
}

VexaMethod* vexa_method_get_last_managed(void) {
  VexaMethod* method = nullptr;
  vexa_stack_walk_no_il(last_managed, &method);
  return method;
}

}  // extern "C"
