// The frames of a thread dump, for the thread services' dump writer.
//
// The calling thread walks its own stack. Another thread is suspended while
// its stack is walked; the walk then runs as in a signal context (no lock,
// no allocation) and keeps only the raw frames, because the suspended
// thread may hold the allocator's lock. Frame texts are made after it
// resumes.
#include "mini/engine/frames/thread-dump-walker.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "mini/engine/frames/signals.h"
#include "mini/engine/frames/stack-walk.h"
#include "platform/mach-thread.h"

namespace {

struct RawFrame {
  VexaMethod* method;  // null: not managed code
  int32_t native_offset;
};

struct Collected {
  RawFrame* frames;
  int max;
  int count;
};

bool collect_raw(VexaStackFrameInfo* frame, VexaContext*, void* data) {
  auto* c = static_cast<Collected*>(data);
  bool managed = frame->ji && !frame->ji->is_trampoline && frame->method;
  c->frames[c->count++] = {managed ? frame->method : nullptr, frame->native_offset};
  return c->count == c->max;
}

void walk_state(VexaUnwindState* state, Collected* collected) {
  bool was_async = vexa_thread_info_is_async_context();
  vexa_thread_info_set_is_async_context(true);
  vexa_walk_stack_with_state(collect_raw, state, VEXA_UNWIND_NONE, collected);
  vexa_thread_info_set_is_async_context(was_async);
}

}  // namespace

extern "C" int mini_thread_dump_walk(VexaInternalThread* thread, VexaThreadDumpFrame* frames, int max) {
  VexaThreadInfo* info = thread ? thread->registry_entry : nullptr;
  if (!info || max <= 0)
    return 0;
  RawFrame raw[VEXA_THREAD_DUMP_MAX_FRAMES];
  Collected collected{raw, max < VEXA_THREAD_DUMP_MAX_FRAMES ? max : VEXA_THREAD_DUMP_MAX_FRAMES, 0};
  VexaUnwindState state;
  memset(&state, 0, sizeof state);
  if (vexa_thread_info_is_current(info)) {
    if (vexa_thread_state_init_from_current(&state))
      walk_state(&state, &collected);
  } else if (thread_suspend(info->native_handle) == KERN_SUCCESS) {
    if (vexa_thread_state_init_from_handle(&state, info, nullptr))
      walk_state(&state, &collected);
    thread_resume(info->native_handle);
  }
  for (int i = 0; i < collected.count; ++i) {
    VexaThreadDumpFrame& out = frames[i];
    out.managed = raw[i].method != nullptr;
    out.native_offset = (uint32_t)raw[i].native_offset;
    out.description[0] = '\0';
    if (out.managed) {
      char* text = vexa_debug_print_stack_frame(raw[i].method, (uint32_t)raw[i].native_offset, vexa_get_root_domain());
      vexaeg_g_strlcpy(out.description, text, sizeof out.description);
      vexaeg_g_free(text);
    }
  }
  return collected.count;
}
