// The engine's walk for the runtime's own callers (the internal calls that
// act on behalf of their caller, GetCurrentMethod): the calling thread's
// frames reduced to its managed, interpreted and IL-state ones, each reported
// with its actual method and offsets.
#include "mini/engine/frames/managed-stack-walk.h"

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

void walk_managed_frames(VexaFrameCallback func, bool il_offsets, void* user_data) {
  WalkRequest request{func, user_data};
  vexa_walk_stack_with_ctx(stack_walk_adapter, nullptr,
                           il_offsets ? VEXA_UNWIND_DEFAULT : VEXA_UNWIND_LOOKUP_ACTUAL_METHOD, &request);
}

}  // namespace

extern "C" void vexa_install_engine_stack_walker(void) { vexa_install_managed_stack_walker(walk_managed_frames); }
