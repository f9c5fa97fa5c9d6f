// The stack walker.
//
// One step starts from a register context: the IP's JIT info says how its
// frame was built, and the back end's unwinder restores the caller's
// registers from it. Native code has no JIT info; every transition from
// managed to native code links a last-managed-frame record (VexaLMF) into the
// thread's chain, and the step crosses all native frames at once by taking
// the caller's context from the newest record. Extended records (tag 2) stand
// for debugger invokes, interpreter transitions and IL-only frames. The
// thread's first record ends the chain and is never popped.
//
// A walk in an asynchronous (signal) context reads only what is stored with
// the JIT info: it takes no lock and allocates nothing.
#include "mini/engine/frames/stack-walk.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/sequence-points.h"
#include "metadata/loader/domain.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/engine/frames/generic-frame-context.h"
#include "mini/unwind/unwind.h"
#include "utils/assert-text.h"
#include "utils/thread-info.h"


namespace {

// Dynamic methods carry a wrapper type but count as user code here. Frames of other wrapper kinds
// keep `managed` false, though vexa_find_jit_info_ext still gives them a native offset.
bool is_plain_managed(VexaMethod* method) {
  int kind = vexa_method_wrapper_type(method);
  return kind == VEXA_WRAPPER_NONE || kind == VEXA_WRAPPER_DYNAMIC_METHOD;
}

// The first clause whose IL try range holds the IL state's offset gives the
// frame's native offset: the start of the matching native protected range.
void il_state_frame(VexaLMFExt* ext, VexaStackFrameInfo* frame) {
  VexaILState* state = ext->il_state;
  frame->type = VEXA_FRAME_IL_STATE;
  frame->managed = true;
  frame->method = frame->actual_method = state->method;
  frame->il_state = state;
  VexaError error;
  error_init(&error);
  // The method has no native frame of its own here, so the interpreter supplies JIT info for it.
  // Its clause table is what turns the IL position into a native one, and failure to get it is
  // fatal.
  frame->ji = static_cast<VexaJitInfo*>(vexa_interp_callbacks_pointer->compile_interp_method(state->method, &error));
  vexa_assert_text(is_ok(&error), "is_ok (error)");
  vexa_assert_text(frame->ji, "frame->ji");
  // Set before the header is read, so the marker stands both when there is no header and when no
  // try range holds the offset.
  frame->native_offset = VEXA_IL_STATE_NO_CLAUSE;
  VexaMethodHeader* header = vexa_method_get_header_internal(state->method, &error);
  if (!header)
    return;
  for (uint32_t i = 0; i < header->num_clauses; ++i) {
    const VexaExceptionClause& clause = header->clauses[i];
    uint32_t offset = (uint32_t)state->il_offset;
    // The range is half open: with try_offset 10 and try_len 5, offsets 10 to 14 match and 15 does
    // not. IL lists inner clauses before outer ones, so stopping at the first match picks the
    // innermost block.
    if (offset >= clause.try_offset && offset < clause.try_offset + clause.try_len) {
      // The index found in the IL header is reused for the JIT info's clauses, which therefore
      // have to be in the same order.
      vexa_assert_text(i < frame->ji->num_clauses, "GINT_TO_UINT32(clause_index) < frame->ji->num_clauses");
      frame->native_offset =
          (int32_t)((uint8_t*)frame->ji->clauses[i].try_start - (uint8_t*)frame->ji->code_start);
      break;
    }
  }
}

// An extended record answers the step itself; every other case goes to the
// x86-64 unwinder. Without JIT info, the thread's first record ends the walk.
bool arch_unwind_frame(VexaJitTlsData* jit_tls, VexaJitInfo* ji, VexaContext* ctx, VexaContext* new_ctx,
                       VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame) {
  // The low three bits of previous_lmf hold the record's tag, so they are masked for the test and
  // the link is never followed raw. With JIT info for the IP, the compiled frame is newer than the
  // record and must be unwound first.
  if (!ji && *lmf && ((*lmf)->previous_lmf & VEXA_LMF_TAG_MASK) == VEXA_LMF_TAG_EXTENDED) {
    auto* ext = reinterpret_cast<VexaLMFExt*>(*lmf);
    memset(frame, 0, sizeof *frame);
    *new_ctx = *ctx;
    // Only the debugger invoke and the interpreter exit with a context bring registers of their
    // own. The other kinds leave the caller's context equal to the current one, and the walk
    // advances because the record is taken off the chain below.
    switch (ext->kind) {
      case VEXA_LMFEXT_DEBUGGER_INVOKE:
        frame->type = VEXA_FRAME_DEBUGGER_INVOKE;
        *new_ctx = ext->ctx;
        break;
      case VEXA_LMFEXT_JIT_ENTRY:
        frame->type = VEXA_FRAME_JIT_ENTRY;
        break;
      case VEXA_LMFEXT_IL_STATE:
        il_state_frame(ext, frame);
        break;
      case VEXA_LMFEXT_INTERP_EXIT:
      case VEXA_LMFEXT_INTERP_EXIT_WITH_CTX:
        frame->type = VEXA_FRAME_INTERP_TO_MANAGED;
        frame->interp_exit_data = ext->interp_exit_data;
        if (ext->kind == VEXA_LMFEXT_INTERP_EXIT_WITH_CTX) {
          frame->type = VEXA_FRAME_INTERP_TO_MANAGED_WITH_CTX;
          *new_ctx = ext->ctx;
        }
        break;
      default:
        vexa_assert_not_reached();
    }
    *lmf = vexa_lmf_previous(*lmf);
    return true;
  }
  // The null test comes first because a chain may be empty, and jit_tls is read only when there is
  // a record to compare.
  if (!ji && (!*lmf || *lmf == jit_tls->first_lmf))
    return false;
  return vexa_arch_unwind_frame(jit_tls, ji, ctx, new_ctx, lmf, save_locations, frame);
}

// A call that is the last instruction of a body returns to the address just past it. For code at
// 0x1000 of size 0x40, the inclusive form accepts 0x1040 and the exclusive form stops at 0x103f.
bool in_code(VexaJitInfo* ji, uint8_t* ip, bool end_inclusive) {
  auto* start = static_cast<uint8_t*>(ji->code_start);
  return ip >= start && (end_inclusive ? ip <= start + ji->code_size : ip < start + ji->code_size);
}

// Marks the thread as walking in a signal context for the lifetime of the guard.
struct AsyncContextScope {
  bool was;
  AsyncContextScope() : was(vexa_thread_info_is_async_context()) { vexa_thread_info_set_is_async_context(true); }
  ~AsyncContextScope() { vexa_thread_info_set_is_async_context(was); }
};

bool has_thread_entry() { return vexa_thread_info_current_unchecked() != nullptr; }

// The frame's method with its instantiation: shared generic code names it
// through the generic-context value it keeps.
VexaMethod* actual_method_of(const VexaStackFrameInfo& frame, VexaContext* ctx, int unwind_options) {
  // Falls back to the method as recorded when the lookup is not asked for or there is no managed
  // body to ask. `ctx` must hold the frame's own registers, not its caller's, since the generic
  // context is found through them.
  if (!(unwind_options & VEXA_UNWIND_LOOKUP_ACTUAL_METHOD) || !frame.ji || !frame.method || frame.ji->is_trampoline)
    return frame.method;
  return get_method_from_stack_frame(frame.ji, vexa_get_generic_info_from_stack_frame(frame.ji, ctx));
}

// Whether `vexa_get_frame_info` counts the frame: plain methods,
// managed-to-native wrappers and dynamic methods; other wrappers are passed
// over.
bool counts_as_frame(const VexaStackFrameInfo& frame) {
  // Wider than is_plain_managed by the managed-to-native wrappers. The method must not be null,
  // which vexa_get_frame_info tests first.
  int kind = vexa_method_wrapper_type(frame.method);
  return kind == VEXA_WRAPPER_NONE || kind == VEXA_WRAPPER_MANAGED_TO_NATIVE || kind == VEXA_WRAPPER_DYNAMIC_METHOD;
}

// The source location of a counted frame's plain method.
VexaDebugSourceLocation* frame_source_location(const VexaStackFrameInfo& frame) {
  // A negative offset means the IP was not inside the frame's body, so there is nothing to map.
  if (frame.native_offset < 0) return nullptr;
  return vexa_frame_source_location(frame.ji, frame.method, frame.native_offset, frame.type == VEXA_FRAME_INTERP);
}

}  // namespace

extern "C" {

VexaJitInfo* mini_jit_info_table_find_ext(void* addr, bool allow_trampolines) {
  // The walker passes true for `allow_trampolines`, because it has to unwind through trampoline
  // code as well; mini_jit_info_table_find is the form for callers that want method bodies only.
  return vexa_jit_info_table_find_internal(addr, 1, allow_trampolines);
}

VexaJitInfo* mini_jit_info_table_find(void* addr) { return mini_jit_info_table_find_ext(addr, false); }

uint8_t* vexa_jinfo_get_unwind_info(VexaJitInfo* ji, uint32_t* unwind_info_len) {
  // Unwind info is either stored with the JIT info itself or shared through a cache, in which case
  // ji->unwind_info is the key to it. The length is delivered on both paths.
  if (ji->has_unwind_info) {
    VexaUnwindJitInfo* info = vexa_jit_info_get_unwind_info(ji);
    *unwind_info_len = info->unw_info_len;
    return const_cast<uint8_t*>(info->unw_info);
  }
  return const_cast<uint8_t*>(vexa_get_cached_unwind_info(ji->unwind_info, unwind_info_len));
}

// Valid only for code that has the architecture's exception-handling info; for other code the
// assertion ends the process instead of returning a made-up size.
uint32_t vexa_jinfo_get_epilog_size(VexaJitInfo* ji) {
  VexaArchEHJitInfo* info = ji->has_arch_eh_info ? vexa_jit_info_get_arch_eh_info(ji) : nullptr;
  vexa_assert_text(info, "info");
  return info->epilog_size;
}

// Gives the address of the chain's head, not the newest record, so a caller can link and unlink
// records through it. Null when the thread has no JIT data.
VexaLMF** vexa_tls_get_lmf_addr(void) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  return jit_tls ? &jit_tls->lmf : nullptr;
}

// Performs one step: find the code at the IP, unwind it into `new_ctx`, drop a record the step has
// passed, then describe the frame. False means the stack has no further frame. `prev_ji` is only a
// hint that can save the table lookup.
bool vexa_find_jit_info_ext(VexaJitTlsData* jit_tls, VexaJitInfo* prev_ji, VexaContext* ctx, VexaContext* new_ctx,
                            char** trace, VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame) {
  auto* ip = reinterpret_cast<uint8_t*>(ctx->gregs[VEXA_CTX_RIP]);
  bool async = vexa_thread_info_is_async_context();
  if (trace)
    *trace = nullptr;
  // An IP at the code start is looked up afresh: it may be the end of another body.
  VexaJitInfo* ji = prev_ji;
  if (!ji || !(ip > static_cast<uint8_t*>(ji->code_start) && ip < static_cast<uint8_t*>(ji->code_start) + ji->code_size))
    ji = mini_jit_info_table_find_ext(ip, true);
  // vexa_walk_stack_full takes each non-null entry as a register saved by this step, so entries
  // left from the step before would be merged again.
  if (save_locations)
    memset(save_locations, 0, VEXA_MAX_REG_LOCATIONS * sizeof *save_locations);
  if (!arch_unwind_frame(jit_tls, ji, ctx, new_ctx, lmf, save_locations, frame))
    return false;
  // The stack grows down, so once the caller's RSP is at or above a record, the frame that held
  // the record is gone. With a record at 0x7000, RSP 0x7040 drops it and 0x6f80 keeps it.
  // Interpreter exits are exempt because arch_unwind_frame has already taken their record, and the
  // next one belongs to later steps.
  if (frame->type != VEXA_FRAME_INTERP_TO_MANAGED && frame->type != VEXA_FRAME_INTERP_TO_MANAGED_WITH_CTX && *lmf &&
      *lmf != jit_tls->first_lmf && new_ctx->gregs[VEXA_CTX_RSP] >= reinterpret_cast<uintptr_t>(*lmf))
    *lmf = vexa_lmf_previous(*lmf);

  VexaMethod* method = nullptr;
  // JIT info marked async and trampolines yield no method here, so such frames are not marked
  // managed by the test below.
  if (frame->ji && !frame->ji->async && !frame->ji->is_trampoline)
    method = vexa_jit_info_get_method(frame->ji);
  if (frame->type == VEXA_FRAME_MANAGED && method) {
    if (is_plain_managed(method))
      frame->managed = true;
    frame->method = method;
  }
  if (frame->type == VEXA_FRAME_MANAGED_TO_NATIVE) {
    // Without JIT info the frame gets no native offset, and the full walk then skips its IL offset
    // lookup too.
    frame->ji = nullptr;
    method = nullptr;
  }
  // il_state_frame has already stored the offset of the protected range, which this reset would
  // destroy.
  if (frame->type != VEXA_FRAME_IL_STATE)
    frame->native_offset = -1;
  frame->il_offset = -1;
  frame->async_context = async;
  frame->frame_addr = reinterpret_cast<uint8_t*>(ctx->gregs[VEXA_CTX_RSP]);

  if (frame->ji && (frame->managed || (method && vexa_method_wrapper_type(method) != VEXA_WRAPPER_NONE))) {
    if (frame->type != VEXA_FRAME_IL_STATE) {
      // A managed frame was entered with its own IP in `ctx`. For the other kinds the code
      // described by the JIT info is what the step arrived at, so its IP is in `new_ctx`.
      auto* real_ip =
          reinterpret_cast<uint8_t*>(frame->type == VEXA_FRAME_MANAGED ? ctx->gregs[VEXA_CTX_RIP] : new_ctx->gregs[VEXA_CTX_RIP]);
      // The end is included because the IP may be a return address: for code at 0x1000 of size
      // 0x40, 0x1040 gives offset 0x40. An IP outside the body gives -1, which later steps treat
      // as unknown.
      frame->native_offset =
          in_code(frame->ji, real_ip, true) ? (int32_t)(real_ip - static_cast<uint8_t*>(frame->ji->code_start)) : -1;
    }
    if (trace)
      *trace = vexa_debug_print_stack_frame(method, (uint32_t)frame->native_offset, vexa_domain_get());
  } else if (trace && method) {
    // The name is a temporary of this branch, while the formatted text in `trace` is newly
    // allocated and passes to the caller.
    char* name = vexa_method_get_full_name(method);
    *trace = vexaeg_g_strdup_printf("in (unmanaged) %s", name);
    vexaeg_g_free(name);
  }
  return true;
}

// Works in two modes. Outside the interpreter it steps by registers through
// vexa_find_jit_info_ext; after an interpreter exit it takes frames from the interpreter's
// iterator and leaves the registers alone until that runs out. The cursor must be the same one
// from step to step.
bool unwinder_unwind_frame(VexaUnwinder* unwinder, VexaJitTlsData* jit_tls, VexaContext* ctx, VexaContext* new_ctx,
                           VexaLMF** lmf, uint64_t** save_locations, VexaStackFrameInfo* frame) {
  const VexaEECallbacks* interp = vexa_interp_callbacks_pointer;
  if (!unwinder->in_interp) {
    if (!vexa_find_jit_info_ext(jit_tls, nullptr, ctx, new_ctx, nullptr, lmf, save_locations, frame))
      return false;
    if (interp && (frame->type == VEXA_FRAME_INTERP_TO_MANAGED || frame->type == VEXA_FRAME_INTERP_TO_MANAGED_WITH_CTX)) {
      // The exit frame itself is reported by this step; the interpreter's own frames start with
      // the next one.
      unwinder->in_interp = true;
      interp->frame_iter_init(unwinder->interp_iter, frame->interp_exit_data);
    }
    unwinder->last_frame_addr = frame->frame_addr;
    return true;
  }
  *new_ctx = *ctx;
  VexaLMF* head = *lmf;
  // A higher address is an older part of the stack. A debugger-invoke record above the last
  // frame's address is reported before the iterator moves on, and the walk stays in interpreter
  // mode.
  if (head && reinterpret_cast<uint8_t*>(head) > unwinder->last_frame_addr &&
      (head->previous_lmf & VEXA_LMF_TAG_MASK) == VEXA_LMF_TAG_EXTENDED &&
      reinterpret_cast<VexaLMFExt*>(head)->kind == VEXA_LMFEXT_DEBUGGER_INVOKE) {
    memset(frame, 0, sizeof *frame);
    frame->type = VEXA_FRAME_DEBUGGER_INVOKE;
    *lmf = vexa_lmf_previous(head);
    return true;
  }
  // When the iterator is exhausted, an interpreter-entry frame is made up to mark the boundary.
  // The mode is off by then, so the next step unwinds from the unchanged registers.
  unwinder->in_interp = interp->frame_iter_next(unwinder->interp_iter, frame) != 0;
  if (!unwinder->in_interp) {
    memset(frame, 0, sizeof *frame);
    frame->type = VEXA_FRAME_INTERP_ENTRY;
  } else if (frame->type == VEXA_FRAME_INTERP) {
    unwinder->last_frame_addr = static_cast<uint8_t*>(interp->frame_get_parent(frame->interp_frame));
  }
  return true;
}

int32_t vexa_frame_il_offset(VexaJitInfo* ji, VexaMethod* method, int32_t native_offset, bool crash_context) {
  // This lookup returns a location that has to be freed, and it is skipped in a crash walk, which
  // must not depend on locks or the heap. The sequence points are the fallback for both cases.
  if (!crash_context && method) {
    if (VexaDebugSourceLocation* location = vexa_debug_lookup_source_location(method, (uint32_t)native_offset,
                                                                               vexa_domain_get())) {
      int32_t il_offset = (int32_t)location->il_offset;
      vexa_debug_free_source_location(location);
      return il_offset;
    }
  }
  VexaSeqPoint point;
  if (ji && ji->seq_points && vexa_seq_point_find_prev_by_native_offset(ji->seq_points, native_offset, &point))
    return point.il_offset;
  return -1;
}

VexaDebugSourceLocation* vexa_frame_source_location(VexaJitInfo* ji, VexaMethod* method, int32_t native_offset,
                                                    bool interpreted) {
  if (!interpreted)
    return vexa_debug_lookup_source_location(method, static_cast<uint32_t>(native_offset), vexa_domain_get());
  // The null method and the crash flag both steer vexa_frame_il_offset past the debug information
  // to the sequence points. Zero is a valid IL offset, hence the test for >= 0 below.
  int32_t il_offset = vexa_frame_il_offset(ji, nullptr, native_offset, true);
  return il_offset >= 0 ? vexa_debug_lookup_source_location_il(method, static_cast<uint32_t>(il_offset)) : nullptr;
}

// `lmf` is passed by value, so moving along the chain during the walk never changes the thread's
// own head. Bad arguments give a warning and the callback is not called.
void vexa_walk_stack_full(VexaStackWalk func, VexaContext* start_ctx, VexaJitTlsData* jit_tls, VexaLMF* lmf,
                          int unwind_options, void* user_data, bool crash_context) {
  bool async = vexa_thread_info_is_async_context();
  if (!start_ctx) {
    vexaeg_g_warning("start_ctx required for stack walk");
    return;
  }
  if (!jit_tls) {
    vexaeg_g_warning("jit_tls required for stack walk");
    return;
  }
  // Finding the instantiation goes beyond the data stored with the JIT info, so it is refused in a
  // signal context.
  if (async && (unwind_options & VEXA_UNWIND_LOOKUP_ACTUAL_METHOD)) {
    vexaeg_g_warning("async && (unwind_options & VEXA_UNWIND_LOOKUP_ACTUAL_METHOD) not legal");
    return;
  }
  VexaContext ctx = *start_ctx, new_ctx;
  VexaUnwinder unwinder;
  // Zero means outside the interpreter, which is where each walk has to begin.
  memset(&unwinder, 0, sizeof unwinder);
  // Two tables are needed: one receives the saves found by the current step, the other gathers
  // those of all newer frames and is what the callback sees.
  uint64_t* new_reg_locations[VEXA_MAX_REG_LOCATIONS] = {};
  uint64_t* reg_locations[VEXA_MAX_REG_LOCATIONS] = {};
  bool want_locations = (unwind_options & VEXA_UNWIND_SAVE_REG_LOCATIONS) != 0;
  VexaStackFrameInfo frame;
  // The stack base is the highest address, so a context whose RSP has reached it has no frames
  // left.
  while (ctx.gregs[VEXA_CTX_RSP] < reinterpret_cast<uintptr_t>(jit_tls->end_of_stack)) {
    memset(&frame, 0, sizeof frame);
    frame.lmf = lmf;
    if (!unwinder_unwind_frame(&unwinder, jit_tls, &ctx, &new_ctx, &lmf, want_locations ? new_reg_locations : nullptr,
                               &frame))
      return;
    // Trampolines are unwound like other frames but not shown to the callback.
    if (frame.type != VEXA_FRAME_TRAMPOLINE) {
      if ((unwind_options & VEXA_UNWIND_FIND_IL_OFFSET) && frame.ji && frame.native_offset >= 0)
        frame.il_offset = vexa_frame_il_offset(frame.ji, frame.method, frame.native_offset, crash_context);
      // Some frames arrive with the method already resolved, such as IL-state frames, and must
      // keep it.
      if (!frame.actual_method)
        frame.actual_method = actual_method_of(frame, &ctx, unwind_options);
      if (want_locations)
        frame.reg_locations = reg_locations;
      // The callback gets the registers the frame was running with, because `ctx` is replaced by
      // the caller's only afterwards.
      if (func(&frame, &ctx, user_data))
        return;
    }
    // Merged after the callback: if A is called by B, A's save slots are not shown for A but are
    // shown for B. A null entry keeps the older slot, since a register this frame did not save
    // still lives where a newer frame put it.
    if (want_locations)
      for (int i = 0; i < VEXA_MAX_REG_LOCATIONS; ++i)
        if (new_reg_locations[i])
          reg_locations[i] = new_reg_locations[i];
    ctx = new_ctx;
  }
}

void vexa_walk_stack_with_ctx(VexaStackWalk func, VexaContext* start_ctx, int unwind_options, void* user_data) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // A thread unknown to the registry or without JIT data has nothing to walk, so the callback is
  // not called and no warning is given.
  if (!has_thread_entry() || !jit_tls)
    return;
  VexaContext here;
  if (!start_ctx) {
    // The context captured here is in native code, so the first step crosses to managed code
    // through the newest record.
    vexa_capture_context(&here);
    start_ctx = &here;
  }
  vexa_walk_stack_full(func, start_ctx, jit_tls, jit_tls->lmf, unwind_options, user_data, false);
}

void vexa_runtime_walk_stack_with_ctx(VexaStackWalk func, VexaContext* start_ctx, int unwind_options,
                                      void* user_data) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // While an exception context is set, the walk starts from it and not from the current position.
  // A context given by the caller takes precedence.
  if (!start_ctx && jit_tls && jit_tls->has_ex_ctx && jit_tls->ex_ctx)
    start_ctx = static_cast<VexaContext*>(jit_tls->ex_ctx);
  vexa_walk_stack_with_ctx(func, start_ctx, unwind_options, user_data);
}

void vexa_walk_stack_with_state(VexaStackWalk func, VexaUnwindState* state, int unwind_options, void* user_data) {
  VexaUnwindState here;
  if (state) {
    vexa_assert_text(state->valid, "state->valid");
  } else {
    // Only a supplied state can be walked in a signal context; capturing one here is not allowed
    // there.
    vexa_assert_text(!vexa_thread_info_is_async_context(), "!vexa_thread_info_is_async_context ()");
    if (!vexa_thread_state_init_from_current(&here))
      return;
    state = &here;
  }
  // A state without a domain is taken as a thread with nothing to walk.
  if (!state->unwind_data[VEXA_UNWIND_DATA_DOMAIN])
    return;
  vexa_walk_stack_full(func, &state->ctx, static_cast<VexaJitTlsData*>(state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS]),
                       static_cast<VexaLMF*>(state->unwind_data[VEXA_UNWIND_DATA_LMF]), unwind_options, user_data,
                       false);
}

void vexa_walk_stack(VexaStackWalk func, int unwind_options, void* user_data) {
  VexaUnwindState state;
  if (!vexa_thread_state_init_from_current(&state))
    return;
  vexa_walk_stack_with_state(func, &state, unwind_options, user_data);
}

// Steps the cursor by hand instead of using the callback walk. On false the out parameters are not
// written; on true the location can still be null, for instance when the native offset is -1.
bool vexa_get_frame_info(int32_t skip, VexaMethod** out_method, VexaDebugSourceLocation** out_location, int32_t*,
                         int32_t* out_native_offset) {
  vexa_assert_text(skip >= 0, "skip >= 0");
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  if (!jit_tls)
    return false;
  VexaContext ctx, new_ctx;
  vexa_capture_context(&ctx);
  VexaLMF* lmf = jit_tls->lmf;
  VexaUnwinder unwinder;
  memset(&unwinder, 0, sizeof unwinder);
  VexaStackFrameInfo frame;
  for (;;) {
    if (ctx.gregs[VEXA_CTX_RSP] >= reinterpret_cast<uintptr_t>(jit_tls->end_of_stack))
      return false;
    memset(&frame, 0, sizeof frame);
    if (!unwinder_unwind_frame(&unwinder, jit_tls, &ctx, &new_ctx, &lmf, nullptr, &frame))
      return false;
    // IL-state frames have a higher kind than this limit, so a stack holding one above the wanted
    // frame is not accepted here.
    vexa_assert_text(frame.type <= VEXA_FRAME_JIT_ENTRY, "frame kind");
    bool counted = (frame.type == VEXA_FRAME_MANAGED || frame.type == VEXA_FRAME_INTERP) && frame.method &&
                   counts_as_frame(frame);
    // The skip count is only used up by counted frames, because the test short-circuits. With skip
    // 1 and frames A, a passed-over wrapper, then B: A brings it to 0, the wrapper leaves it, and
    // B is returned.
    if (!counted || skip-- > 0) {
      ctx = new_ctx;
      continue;
    }
    // A JIT frame of shared code names its instantiation through the generic
    // context it keeps, read from the frame's own registers (before the
    // unwind replaced them with the caller's).
    *out_method = frame.actual_method ? frame.actual_method
                                      : actual_method_of(frame, &ctx, VEXA_UNWIND_LOOKUP_ACTUAL_METHOD);
    *out_location = frame_source_location(frame);
    *out_native_offset = frame.native_offset;
    return true;
  }
}

void vexa_thread_state_init(VexaUnwindState* state) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  vexa_capture_context(&state->ctx);
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = vexa_domain_get();
  // The state is marked valid even when the thread has no JIT data. Its JIT and record slots are
  // then null, and a walk from it ends with a warning.
  VexaJitTlsData* jit_tls = info ? vexa_tls_get_jit_tls() : nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = jit_tls ? jit_tls->lmf : nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
  state->valid = 1;
}

bool vexa_thread_state_init_from_sigctx(VexaUnwindState* state, void* sigctx) {
  if (!has_thread_entry()) {
    state->valid = 0;
    return false;
  }
  if (!sigctx) {
    vexa_thread_state_init(state);
    return true;
  }
  vexa_sigctx_to_vexactx(sigctx, &state->ctx);
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = vexa_domain_get();
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = jit_tls ? jit_tls->lmf : nullptr;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
  // Code interrupted by a signal can be on a thread without a domain or a record chain. The return
  // value reports that, since `valid` is not written on this path.
  if (!state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] || !state->unwind_data[VEXA_UNWIND_DATA_LMF])
    return false;
  state->valid = 1;
  return true;
}

bool vexa_thread_state_init_from_current(VexaUnwindState* state) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // Cleared before the checks, so after a failure `valid` is 0 and no slot holds a stale pointer.
  memset(state, 0, sizeof *state);
  if (!has_thread_entry() || !jit_tls)
    return false;
  vexa_capture_context(&state->ctx);
  state->unwind_data[VEXA_UNWIND_DATA_DOMAIN] = vexa_domain_get();
  state->unwind_data[VEXA_UNWIND_DATA_LMF] = jit_tls->lmf;
  state->unwind_data[VEXA_UNWIND_DATA_JIT_TLS] = jit_tls;
  state->valid = 1;
  return true;
}

void vexa_setup_async_callback(VexaContext* ctx, void (*callback)(void*), void* arg) {
  VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls();
  // Runs in signal context: the saved copy lives in static thread storage.
  static thread_local VexaContext saved;
  if (jit_tls) {
    // The copy has to be taken before the call below redirects `ctx` to the callback. There is one
    // copy per thread, so a later call replaces it.
    saved = *ctx;
    jit_tls->async_callback_ctx = &saved;
  }
  vexa_arch_setup_async_callback(ctx, callback, arg);
}

}  // extern "C"
