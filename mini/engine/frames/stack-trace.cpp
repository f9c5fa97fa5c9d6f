// Stack traces and thread dumps.
//
// An exception's trace is the array of triples the dispatcher recorded (IP,
// generic-sharing value, JIT info or 0), innermost frame first. get_trace
// turns each triple into a managed VexaStackFrame object: method, offsets,
// and the source file and line from the debug information where there is
// one, else the IL offset from the sequence points stored with the code.
// A triple whose IP lies in inlined code stands for several frames: one per
// inlined method, innermost first, named by their method and IL offset, then
// the compiled method at the offset of the outermost inlined call. Frame
// objects, the trace text and thread dumps show them all.
#include "mini/engine/frames/stack-trace.h"

#include <stdio.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exception-text.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "metadata/marshal/marshal.h"
#include "metadata/reflection/reflection-objects.h"
#include "mini/engine/frames/exception-dispatch.h"
#include "mini/engine/frames/inlined-frames.h"
#include "mini/engine/frames/generic-frame-context.h"
#include "utils/collector-services.h"
#include "utils/thread-info.h"

namespace {

// Method index of a frame without an AOT image.
constexpr int32_t kNoMethodIndex = 0xffffff;

struct FrameFields {
  VexaClassField *il_offset, *native_offset, *method_address, *method_index, *method_base, *file_name, *line,
      *column, *internal_method_name;
};

const FrameFields& frame_fields() {
  static const FrameFields fields = [] {
    VexaClass* k = vexa_defaults.stack_frame_class;
    return FrameFields{vexa_class_get_field_from_name(k, "il_offset"),
                       vexa_class_get_field_from_name(k, "native_offset"),
                       vexa_class_get_field_from_name(k, "methodAddress"),
                       vexa_class_get_field_from_name(k, "methodIndex"),
                       vexa_class_get_field_from_name(k, "methodBase"),
                       vexa_class_get_field_from_name(k, "fileName"),
                       vexa_class_get_field_from_name(k, "lineNumber"),
                       vexa_class_get_field_from_name(k, "columnNumber"),
                       vexa_class_get_field_from_name(k, "internalMethodName")};
  }();
  return fields;
}

template <typename T>
void set_value(VexaObject* obj, VexaClassField* field, T value) {
  *reinterpret_cast<T*>(reinterpret_cast<char*>(obj) + field->offset) = value;
}
void set_ref(VexaObject* obj, VexaClassField* field, VexaObject* value) {
  vexa_gc_wbarrier_set_field_internal(obj, reinterpret_cast<char*>(obj) + field->offset, value);
}

bool is_plain_method(VexaMethod* method) {
  int kind = vexa_method_wrapper_type(method);
  return kind == VEXA_WRAPPER_NONE || kind == VEXA_WRAPPER_DYNAMIC_METHOD;
}

// Inline depth is capped at eleven nested bodies.
constexpr int kMaxInlinedFrames = 16;

// The frames a triple stands for: its JIT info (looked up when not stored),
// the native offset, the inlined calls there and the compiled method's IL
// offset when the IP lies in inlined code (-1 otherwise).
struct TripleFrames {
  VexaJitInfo* ji = nullptr;
  VexaMethod* method = nullptr;  // with its instantiation, for shared generic code
  int32_t native_offset = 0;
  VexaInlinedFrame inlined[kMaxInlinedFrames];
  int inlined_count = 0;
  int32_t caller_il = -1;
};

TripleFrames frames_of(uintptr_t ip, uintptr_t generic_info, VexaJitInfo* ji) {
  TripleFrames t;
  t.ji = ji ? ji : mini_jit_info_table_find(reinterpret_cast<void*>(ip));
  if (!t.ji)
    return t;
  t.method = get_method_from_stack_frame(t.ji, reinterpret_cast<void*>(generic_info));
  t.native_offset = (int32_t)(ip - reinterpret_cast<uintptr_t>(t.ji->code_start));
  t.inlined_count = vexa_inlined_frames_at(t.ji, t.native_offset, t.inlined, kMaxInlinedFrames, &t.caller_il);
  for (int k = 0; k < t.inlined_count; ++k)
    t.inlined[k].method =
        vexa_get_inlined_method_from_stack_frame(t.ji, reinterpret_cast<void*>(generic_info), t.inlined[k].method);
  return t;
}

bool set_name(VexaObject* sf, VexaMethod* method) {
  char* name = vexa_method_get_name_full(method, true, false, 0);
  VexaString* text = vexa_string_new(name);
  vexaeg_g_free(name);
  if (!text)
    return false;
  set_ref(sf, frame_fields().internal_method_name, reinterpret_cast<VexaObject*>(text));
  return true;
}

// The IL offset and, when asked, the source file and line of the location.
void set_location(VexaObject* sf, VexaDebugSourceLocation* location, bool need_file_info) {
  const FrameFields& f = frame_fields();
  set_value<int32_t>(sf, f.il_offset, (int32_t)location->il_offset);
  if (need_file_info && location->source_file) {
    VexaString* file = vexa_string_new(location->source_file);
    set_ref(sf, f.file_name, reinterpret_cast<VexaObject*>(file));
    set_value<int32_t>(sf, f.line, (int32_t)location->row);
    set_value<int32_t>(sf, f.column, (int32_t)location->column);
  }
  vexa_debug_free_source_location(location);
}

void set_code_position(VexaObject* sf, const TripleFrames& t) {
  const FrameFields& f = frame_fields();
  set_value<int32_t>(sf, f.method_index, kNoMethodIndex);
  set_value<void*>(sf, f.method_address, t.ji->code_start);
  set_value<int32_t>(sf, f.native_offset, t.native_offset);
}

// A frame of an inlined call: its code is the compiled method's, so the
// frame carries the inlined method's name and its own IL offset.
// A plain method's frame names its method by its reflection object.
bool set_method_object(VexaObject* sf, VexaMethod* method) {
  VexaError error;
  error_init(&error);
  VexaObjectHandle object = vexa_method_get_object_handle(method, nullptr, &error);
  if (!is_ok(&error)) {
    vexa_error_cleanup(&error);
    return false;
  }
  set_ref(sf, frame_fields().method_base, vexa_handle_get(object));
  return true;
}

bool fill_inlined_frame(VexaObject* sf, const TripleFrames& t, const VexaInlinedFrame& frame, bool need_file_info) {
  if (!set_name(sf, frame.method))
    return false;
  set_code_position(sf, t);
  VexaDebugSourceLocation* location =
      frame.il_offset >= 0 ? vexa_debug_lookup_source_location_il(frame.method, (uint32_t)frame.il_offset) : nullptr;
  if (location)
    set_location(sf, location, need_file_info);
  else
    set_value<int32_t>(sf, frame_fields().il_offset, frame.il_offset);
  return true;
}

// Fills the compiled method's frame of a triple; false when an allocation
// failed. The frame names the method as it ran (a shared body's
// instantiation); source positions belong to the compiled method.
bool fill_frame(VexaObject* sf, const TripleFrames& t, bool need_file_info) {
  if (!t.ji)
    return true;
  VexaMethod* method = vexa_jit_info_get_method(t.ji);
  if (!is_plain_method(method) && !set_name(sf, method))
    return false;
  if (is_plain_method(method) && !set_method_object(sf, t.method ? t.method : method))
    return false;
  set_code_position(sf, t);
  // A frame with inlined callees sits at the IL offset of the call that was
  // inlined; otherwise the code's own native offset places it.
  int32_t il = t.caller_il;
  VexaDebugSourceLocation* location =
      il >= 0 ? vexa_debug_lookup_source_location_il(method, (uint32_t)il)
              : vexa_frame_source_location(t.ji, method, t.native_offset, t.ji->is_interp);
  if (location)
    set_location(sf, location, need_file_info);
  else
    set_value<int32_t>(sf, frame_fields().il_offset,
                       il >= 0 ? il : vexa_frame_il_offset(t.ji, nullptr, t.native_offset, true));
  return true;
}

VexaDomain* current_domain() { return vexa_domain_get() ? vexa_domain_get() : vexa_get_root_domain(); }

// One line of a trace for a compiled frame. The IL offset comes from the
// compiled method's own records; the name from the method as it ran (for
// shared generic code, its instantiation). Interpreter code keeps its
// sequence points in its JIT info only: a method may have two versions of
// it (before and after tiering), each with its own offsets.
char* compiled_frame_line(VexaJitInfo* ji, VexaMethod* actual, int32_t native_offset, int32_t caller_il) {
  if (caller_il >= 0)
    return vexa_debug_print_stack_frame_il(actual, caller_il);
  VexaMethod* compiled = vexa_jit_info_get_method(ji);
  if (actual != compiled || ji->is_interp) {
    int32_t il = vexa_frame_il_offset(ji, ji->is_interp ? nullptr : compiled, native_offset, false);
    if (il >= 0)
      return vexa_debug_print_stack_frame_il(actual, il);
  }
  return vexa_debug_print_stack_frame(actual, (uint32_t)native_offset, current_domain());
}

}  // namespace

extern "C" {

VexaObject* vexa_get_trace(VexaObject* exc, int32_t skip, bool need_file_info) {
  VexaError error;
  error_init(&error);
  VexaArray* ips = vexa_exception_get_trace_ips(exc);
  size_t n = ips ? ips->max_length / 3 : 0;
  size_t first = skip >= 0 && (size_t)skip < n ? (size_t)skip : n;
  auto triple = [&](size_t i) {
    auto* words = reinterpret_cast<uintptr_t*>(ips->vector) + i * 3;
    return frames_of(words[0], words[1], reinterpret_cast<VexaJitInfo*>(words[2]));
  };
  size_t count = 0;
  for (size_t i = first; i < n; ++i)
    count += 1 + (size_t)triple(i).inlined_count;
  VexaArray* result = vexa_array_new_checked(vexa_defaults.stack_frame_class, count, &error);
  if (!result) {
    vexa_error_set_pending_exception_slow(&error);
    return nullptr;
  }
  size_t next = 0;
  auto add = [&](auto fill) {
    VexaObject* sf = next < count ? vexa_object_new_checked(vexa_defaults.stack_frame_class, &error) : nullptr;
    if (!sf || !fill(sf))
      return false;
    vexa_gc_wbarrier_set_arrayref_internal(&result->obj, reinterpret_cast<VexaObject**>(result->vector) + next++, sf);
    return true;
  };
  for (size_t i = first; i < n; ++i) {
    TripleFrames t = triple(i);
    bool ok = true;
    for (int k = 0; k < t.inlined_count && ok; ++k)
      ok = add([&](VexaObject* sf) { return fill_inlined_frame(sf, t, t.inlined[k], need_file_info); });
    if (!ok || !add([&](VexaObject* sf) { return fill_frame(sf, t, need_file_info); })) {
      if (is_ok(&error))
        vexa_error_set_out_of_memory(&error, "Could not allocate a stack frame");
      vexa_error_set_pending_exception_slow(&error);
      return nullptr;
    }
  }
  return &result->obj;
}

char* vexa_exception_trace_text(VexaObject* exc) {
  GString* text = vexaeg_g_string_new("");
  VexaArray* ips = vexa_exception_get_trace_ips(exc);
  size_t n = ips ? ips->max_length / 3 : 0;
  for (size_t i = 0; i < n; ++i) {
    auto* words = reinterpret_cast<uintptr_t*>(ips->vector) + i * 3;
    TripleFrames t = frames_of(words[0], words[1], reinterpret_cast<VexaJitInfo*>(words[2]));
    if (!t.ji) {
      vexaeg_g_string_append_printf(text, "  at <unknown native frame 0x%p>\n", reinterpret_cast<void*>(words[0]));
      continue;
    }
    for (int k = 0; k < t.inlined_count; ++k) {
      char* line = vexa_debug_print_stack_frame_il(t.inlined[k].method, t.inlined[k].il_offset);
      vexaeg_g_string_append_printf(text, "  %s\n", line);
      vexaeg_g_free(line);
    }
    char* line = compiled_frame_line(t.ji, t.method, t.native_offset, t.caller_il);
    vexaeg_g_string_append_printf(text, "  %s\n", line);
    vexaeg_g_free(line);
  }
  return vexaeg_g_string_free(text, false);
}

bool vexa_exception_walk_trace(VexaObject* exc, VexaExceptionFrameWalk func, void* user_data) {
  VexaArray* ips = vexa_exception_get_trace_ips(exc);
  if (!ips)
    return false;
  size_t n = ips->max_length / 3;
  for (size_t i = 0; i < n; ++i) {
    auto* words = reinterpret_cast<uintptr_t*>(ips->vector) + i * 3;
    auto* ji = reinterpret_cast<VexaJitInfo*>(words[2]);
    if (!ji)
      ji = mini_jit_info_table_find(reinterpret_cast<void*>(words[0]));
    bool stop;
    if (ji)
      stop = func(get_method_from_stack_frame(ji, reinterpret_cast<void*>(words[1])), ji->code_start,
                  (int32_t)(words[0] - reinterpret_cast<uintptr_t>(ji->code_start)), true, user_data);
    else
      stop = func(nullptr, reinterpret_cast<void*>(words[0]), 0, false, user_data);
    if (stop)
      break;
  }
  return n > 0;
}

bool print_stack_frame_to_string(VexaStackFrameInfo* frame, VexaContext* ctx, void* data) {
  auto* text = static_cast<GString*>(data);
  VexaMethod* method = frame->ji && !frame->ji->is_trampoline ? frame->actual_method : nullptr;
  if (method) {
    VexaInlinedFrame inlined[kMaxInlinedFrames];
    int32_t caller_il = -1;
    int count = vexa_inlined_frames_at(frame->ji, frame->native_offset, inlined, kMaxInlinedFrames, &caller_il);
    // A shared frame's inlined callees are named by its instantiation too.
    void* generic_info = count && method != frame->method ? vexa_get_generic_info_from_stack_frame(frame->ji, ctx)
                                                          : nullptr;
    for (int k = 0; k < count; ++k) {
      VexaMethod* callee = vexa_get_inlined_method_from_stack_frame(frame->ji, generic_info, inlined[k].method);
      char* line = vexa_debug_print_stack_frame_il(callee, inlined[k].il_offset);
      vexaeg_g_string_append_printf(text, "  %s\n", line);
      vexaeg_g_free(line);
    }
    char* line = compiled_frame_line(frame->ji, method, frame->native_offset, caller_il);
    vexaeg_g_string_append_printf(text, "  %s\n", line);
    vexaeg_g_free(line);
  } else {
    vexaeg_g_string_append_printf(text, "  at <unknown> <0x%05x>\n", frame->native_offset);
  }
  return false;
}

void vexa_append_thread_stack(GString* text, VexaContext* start_ctx, VexaJitTlsData* jit_tls, VexaLMF* lmf) {
  vexa_walk_stack_full(print_stack_frame_to_string, start_ctx, jit_tls, lmf, VEXA_UNWIND_DEFAULT, text, false);
}

void vexa_print_thread_dump_internal(void* sigctx, VexaContext* start_ctx) {
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  void* thread = info ? vexa_thread_info_tls_get(info, TLS_KEY_THREAD) : nullptr;
  if (!thread)
    return;
  GString* text = vexaeg_g_string_new("");
  vexaeg_g_string_append_printf(text, "\n\"%s\"", "<unnamed thread>");
  vexaeg_g_string_append_printf(text, " tid=%p this=%p ", reinterpret_cast<void*>(pthread_self()), thread);
  vexaeg_g_string_append(text, "\n");
  VexaContext ctx;
  if (start_ctx)
    ctx = *start_ctx;
  else if (sigctx)
    vexa_sigctx_to_vexactx(sigctx, &ctx);
  else
    vexa_capture_context(&ctx);
  if (VexaJitTlsData* jit_tls = vexa_tls_get_jit_tls())
    vexa_append_thread_stack(text, &ctx, jit_tls, jit_tls->lmf);
  fprintf(stdout, "%s\n", text->str);
  fflush(stdout);
  vexaeg_g_string_free(text, true);
}

void vexa_print_thread_dump(void* sigctx) { vexa_print_thread_dump_internal(sigctx, nullptr); }

}  // extern "C"

extern "C" char* vexa_exception_string_form(VexaObject* exc) {
  VexaExceptionTextStatus status;
  if (char* text = vexa_exception_to_string_text(exc, &status))
    return text;
  char* trace = vexa_exception_trace_text(exc);
  char* text = vexa_exception_text_without_to_string(exc, trace);
  vexaeg_g_free(trace);
  return text;
}
