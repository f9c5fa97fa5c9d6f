// Backtraces of exceptions and the report of an exception nobody handled:
// the embedder's hook when one is installed, else the exception's text on
// standard error and the end of the process with the runtime's exit code.
#include <execinfo.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <atomic>

#include "metadata/types/class-field.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exception-text.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/diagnostics/runtime-services.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/string-convert.h"
#include "utils/error-internals.h"

namespace {

// Turns exceptions into text and ends the process for one that nobody handled. The fatal path
// calls the installed hook when there is one; otherwise it builds a text with describe, writes it
// to standard error and exits. Texts come from running the exception's own ToString or
// get_Message, or from a frame walk by the execution engine whose callback appends to a GString.
// The internal call GetExceptionText builds its text natively and recurses along the inner
// exceptions. The install functions set the shared state, a hook pair and an atomic trace
// function, and the returned char* texts belong to the caller, who frees them with vexaeg_g_free.
struct Hook {
  VexaUnhandledExceptionFunc func;
  void* user_data;
};
// A null func selects the built-in report; the install function replaces both fields together.
Hook unhandled_hook = {nullptr, nullptr};
// Null until a function is installed, and exception_text then walks the frames itself. The release
// store in the installer pairs with the acquire load there, so a thread that sees the function
// also sees what was written before it was installed.
std::atomic<VexaExceptionTraceText> trace_text_func{nullptr};

// The state of the frame appender.
struct FrameText {
  GString* text;
  // Written before each frame's line; null for no prefix.
  const char* prefix;
};

// The walker gets this function as an untyped pointer, so the compiler cannot check the two
// signatures against each other: a parameter changed here must be changed on the calling side too.
bool append_frame_and_continue(VexaMethod* method, void* ip, int32_t native_offset, bool, void* user_data) {
  auto* state = static_cast<FrameText*>(user_data);
  // No return may be added between this macro and VEXA_EXIT_GC_UNSAFE, since it would skip the
  // switch back.
  VEXA_ENTER_GC_UNSAFE;
  if (state->prefix) vexaeg_g_string_append(state->text, state->prefix);
  if (method) {
    char* line = vexa_debug_print_stack_frame(method, (uint32_t)native_offset, vexa_get_root_domain());
    vexaeg_g_string_append_printf(state->text, "%s\n", line);
    vexaeg_g_free(line);
  } else {
    // A frame without a method still gives a line, with its address in place of a name.
    vexaeg_g_string_append_printf(state->text, "at <unknown native frame 0x%p>\n", ip);
  }
  VEXA_EXIT_GC_UNSAFE;
  return false;
}

// System.Exception's instance field of that name.
VexaClassField* exception_field(const char* name) {
  void* iter = nullptr;
  while (VexaClassField* f = vexa_class_get_fields_internal(vexa_defaults.exception_class, &iter))
    if (!strcmp(f->name, name)) return f;
  // Callers must allow for null; they treat a missing field like one that holds no object.
  return nullptr;
}

// The text the report prints for the exception (newly allocated).
char* describe(VexaObject* exc) {
  VexaDomain* domain = vexa_get_root_domain();
  // Recognised by identity with the domain's own object, not by class. Its text is put together
  // here without calling the managed ToString.
  if (domain && exc == domain->stack_overflow_ex) {
    char* trace = vexa_exception_get_managed_backtrace(exc);
    char* text = vexaeg_g_strdup_printf(
        "System.StackOverflowException: The requested operation caused a stack overflow.\n%s\n", trace);
    vexaeg_g_free(trace);
    return text;
  }
  VexaExceptionTextStatus status;
  char* text = vexa_exception_to_string_text(exc, &status);
  if (status == VEXA_EXCEPTION_TEXT_NULL) return vexaeg_g_strdup("Nested exception trying to figure out what went wrong");
  if (status == VEXA_EXCEPTION_TEXT_NOT_UTF8)
    return vexaeg_g_strdup("Nested exception while formatting original exception");
  return text;
}

// Runs the exception's most derived parameterless method of that name (the
// first class up the hierarchy that declares one); its string, or null.
VexaObject* invoke_text_method(VexaObject* exc, const char* name, VexaError* error) {
  VexaMethod* method = nullptr;
  // A failed lookup sets the error, which ends the walk before a parent class is tried. A null
  // result can therefore mean no such method, a failure or a method that returned null; callers
  // tell these apart by the error.
  for (VexaClass* k = exc->vtable->klass; k && !method && is_ok(error); k = k->parent)
    method = vexa_class_get_method_from_name_checked(k, name, 0, 0, error);
  return method ? vexa_runtime_invoke_checked(method, exc, nullptr, error) : nullptr;
}

// The managed trace, one frame a line, each indented by two spaces.
char* indented_managed_trace(VexaObject* exc) {
  FrameText trace{vexaeg_g_string_new(""), "  "};
  VexaEHCallbacks* eh = vexa_get_eh_callbacks();
  // A missing walker or a failed walk adds no message here, unlike in
  // vexa_exception_get_managed_backtrace, because callers test for an empty trace to decide
  // whether to print a line break before it.
  if (eh->exception_walk_trace)
    eh->exception_walk_trace(exc, reinterpret_cast<void*>(append_frame_and_continue), &trace);
  return vexaeg_g_string_free(trace.text, false);
}

// How deep a chain of inner exceptions is followed; a longer one (or a cycle
// made through reflection) ends in "...".
constexpr int kMaxInnerDepth = 32;

// An exception's text as its ToString gives it: the text of the report
// without ToString, with " ---> ", the inner exception's text and an end line
// after the message when there is an inner exception.
char* exception_text(VexaObjectHandle exc, int depth) {
  VexaExceptionTraceText trace_text = trace_text_func.load(std::memory_order_acquire);
  // Both sources must give a non-null text that vexaeg_g_free can release, since it is
  // dereferenced and freed below.
  char* trace = trace_text ? trace_text(*exc) : indented_managed_trace(*exc);
  VexaClassField* inner_field = exception_field("_innerException");
  VexaObject* inner =
      inner_field ? *reinterpret_cast<VexaObject**>(reinterpret_cast<char*>(*exc) + inner_field->offset) : nullptr;
  if (!inner) {
    char* text = vexa_exception_text_without_to_string(*exc, trace);
    vexaeg_g_free(trace);
    return text;
  }
  // The outermost exception has depth 0 and the recursion stops at depth 32, so up to 33
  // exceptions are spelled out before "..." stands for the rest.
  char* inner_text = depth < kMaxInnerDepth ? exception_text(vexa_handle_new(inner, nullptr), depth + 1)
                                            : vexaeg_g_strdup("...");
  // Trailing line breaks are cut so that exactly one separates the inner text from the end line.
  size_t len = strlen(inner_text);
  while (len && inner_text[len - 1] == '\n') inner_text[--len] = 0;
  char* type = vexa_type_get_full_name((*exc)->vtable->klass);
  char* message = vexa_exception_message_text(*exc);
  // Type A with message "x", inner text "B: y" and an empty trace gives "A: x ---> B: y" and then
  // the end line. A null or empty message also drops the ": ".
  char* text = vexaeg_g_strdup_printf("%s%s%s ---> %s\n  --- End of inner exception stack trace ---%s%s", type,
                                      message && *message ? ": " : "", message ? message : "", inner_text,
                                      *trace ? "\n" : "", trace);
  vexaeg_g_free(message);
  vexaeg_g_free(type);
  vexaeg_g_free(inner_text);
  vexaeg_g_free(trace);
  return text;
}

}  // namespace

extern "C" {

VexaObjectHandle ves_icall_System_Exception_GetExceptionText(VexaObjectHandle exc, VexaError* error) {
  if (!*exc) return vexa_new_null();
  char* text = exception_text(exc, 0);
  VexaObjectHandle result = vexa_string_new_handle(text, error);
  vexaeg_g_free(text);
  return result;
}

char* vexa_exception_text_without_to_string(VexaObject* exc, const char* trace) {
  char* type = vexa_type_get_full_name(exc->vtable->klass);
  char* message = vexa_exception_message_text(exc);
  // Type T, message "m" and a trace give "T: m", a line break and the trace; with no message and
  // an empty trace the result is just "T". The trace may be empty but not null.
  char* text = vexaeg_g_strdup_printf("%s%s%s%s%s", type, message && *message ? ": " : "", message ? message : "",
                                      *trace ? "\n" : "", trace);
  vexaeg_g_free(message);
  vexaeg_g_free(type);
  return text;
}

char* vexa_exception_message_text(VexaObject* exc) {
  VexaError error;
  error_init(&error);
  VexaObject* str = invoke_text_method(exc, "get_Message", &error);
  // Read before the cleanup, which clears the error. A get_Message that throws is swallowed here
  // and gives null, just like a null message.
  bool ok = is_ok(&error);
  vexa_error_cleanup(&error);
  return ok && str ? vexa_string_to_utf8(reinterpret_cast<VexaString*>(str)) : nullptr;
}

char* vexa_exception_to_string_text(VexaObject* exc, VexaExceptionTextStatus* status) {
  *status = VEXA_EXCEPTION_TEXT_OK;
  VexaError error;
  error_init(&error);
  VexaObject* str = invoke_text_method(exc, "ToString", &error);
  if (vexa_error_get_error_code(&error) == VEXA_ERROR_EXCEPTION_INSTANCE) {
    // The nested exception is reached through the handle in the error, so the error is cleaned up
    // only after both traces are made. The status stays OK on this path, because the text
    // describes both exceptions and can be printed as it is.
    VexaObject* nested = vexa_gchandle_get_target_internal(
        reinterpret_cast<VexaErrorInternal*>(&error)->exn.exception_handle);
    char* original_trace = vexa_exception_get_managed_backtrace(exc);
    char* nested_trace = vexa_exception_get_managed_backtrace(nested);
    char* text = vexaeg_g_strdup_printf("Nested exception detected.\nOriginal Exception: %s\nNested exception:%s\n",
                                        original_trace, nested_trace);
    vexaeg_g_free(original_trace);
    vexaeg_g_free(nested_trace);
    vexa_error_cleanup(&error);
    return text;
  }
  vexa_error_cleanup(&error);
  // Any other failure to run ToString also ends here, as the error has been dropped and there is
  // no string.
  if (!str) {
    *status = VEXA_EXCEPTION_TEXT_NULL;
    return nullptr;
  }
  auto* s = reinterpret_cast<VexaString*>(str);
  GError* gerror = nullptr;
  char* utf8 = vexaeg_g_utf16_to_utf8(s->chars, s->length, nullptr, nullptr, &gerror);
  if (gerror) {
    vexaeg_g_error_free(gerror);
    vexaeg_g_free(utf8);
    *status = VEXA_EXCEPTION_TEXT_NOT_UTF8;
    return nullptr;
  }
  return utf8;
}

char* vexa_exception_get_managed_backtrace(VexaObject* exc) {
  FrameText state{vexaeg_g_string_new(""), nullptr};
  VexaEHCallbacks* eh = vexa_get_eh_callbacks();
  // When the walk reports failure, the message follows whatever frames were already appended.
  if (!eh->exception_walk_trace ||
      !eh->exception_walk_trace(exc, reinterpret_cast<void*>(append_frame_and_continue), &state))
    vexaeg_g_string_append(state.text, "managed backtrace not available\n");
  return vexaeg_g_string_free(state.text, false);
}

// Each recorded address by the platform's symbolic name (the compiled code of
// managed methods is found by the execution engine's own trace instead).
char* vexa_exception_handle_get_native_backtrace(VexaObjectHandle exc) {
  VexaClassField* field = exception_field("native_trace_ips");
  auto* ips = field ? *reinterpret_cast<VexaArray**>(reinterpret_cast<char*>(*exc) + field->offset) : nullptr;
  if (!ips) return vexaeg_g_strdup("");
  GString* text = vexaeg_g_string_new("");
  VexaObjectHandle held = vexa_handle_new(&ips->obj, nullptr);
  VexaGCHandle pin;
  // The array is pinned because its raw address is used in the GC-safe region below, where a
  // collection may run and move unpinned objects.
  auto* addrs = static_cast<void**>(vexa_array_handle_pin_with_size(held, sizeof(void*), 0, &pin));
  int count = (int)ips->max_length;
  char** names = nullptr;
  VEXA_ENTER_GC_SAFE;
  names = backtrace_symbols(addrs, count);
  VEXA_EXIT_GC_SAFE;
  for (int i = 0; names && i < count; i++) vexaeg_g_string_append_printf(text, "%s\n", names[i]);
  // backtrace_symbols returns one malloc block holding the strings too, so a single free releases
  // everything; it takes null as well, which is what a failed call gives.
  free(names);
  vexa_gchandle_free_internal(pin);
  return vexaeg_g_string_free(text, false);
}

void vexa_install_exception_trace_text(VexaExceptionTraceText func) {
  trace_text_func.store(func, std::memory_order_release);
}

void vexa_install_unhandled_exception_hook(VexaUnhandledExceptionFunc func, void* user_data) {
  unhandled_hook = {func, user_data};
}

void vexa_invoke_unhandled_exception_hook(VexaObject* exc) {
  if (unhandled_hook.func) {
    unhandled_hook.func(exc, unhandled_hook.user_data);
    // The hook is expected to end the process itself; coming back from it is a fatal error.
    vexa_assert_not_reached();
  }
  char* text = describe(exc);
  fprintf(stderr, "[ERROR] FATAL UNHANDLED EXCEPTION: %s\n", text);
  fflush(stderr);
  vexaeg_g_free(text);
  exit(vexa_environment_exitcode_get());
}

void vexa_print_unhandled_exception_internal(VexaObject* exc) {
  char* text = nullptr;
  VexaDomain* domain = vexa_get_root_domain();
  VexaClassField* ips = vexa_class_get_field_from_name(vexa_defaults.exception_class, "native_trace_ips");
  // These two objects are matched by identity and get fixed texts, so no managed code runs for
  // them. Another instance of the same classes takes one of the later branches.
  if (domain && exc == domain->out_of_memory_ex) {
    text = vexaeg_g_strdup("OutOfMemoryException");
  } else if (domain && exc == domain->stack_overflow_ex) {
    text = vexaeg_g_strdup("StackOverflowException");
  } else if (ips && *reinterpret_cast<VexaObject**>(reinterpret_cast<char*>(exc) + ips->offset)) {
    // The frame releases the handle made on the next line when this block ends.
    VexaHandleFrame frame;
    text = vexa_exception_handle_get_native_backtrace(vexa_handle_new(exc, nullptr));
  } else {
    VexaExceptionTextStatus status;
    // What ToString gives; nothing when it gives null or text that is not UTF-16.
    text = vexa_exception_to_string_text(exc, &status);
    if (!text) text = vexaeg_g_strdup("");
  }
  fprintf(stderr, "\nUnhandled Exception:\n%s\n", text);
  fflush(stderr);
  vexaeg_g_free(text);
}

}  // extern "C"
