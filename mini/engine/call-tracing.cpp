// Call tracing. A trace selection is evaluated operation by operation, the
// last matching one deciding; the trace lines decode arguments and results
// by their underlying types from the call context compiled code passes.
// The prefix of a line is printed before the output lock is taken, and the
// indent level is a plain shared counter: lines of concurrent calls are
// whole, but their prefixes may interleave.
#include "mini/engine/call-tracing.h"

#include <stdio.h>
#include <string.h>

#include <atomic>

#include "eglib/glib.h"
#include "metadata/image/image.h"
#include "metadata/loader/assembly.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/marshal/marshal.h"
#include "metadata/objects/object.h"
#include "metadata/objects/string-convert.h"
#include "metadata/reflection/reflection-objects.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/base/jit-info.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/engine/interp-trace-hooks.h"
#include "mini/ir/engine-services.h"
#include "utils/clocks.h"
#include "utils/thread-info.h"
#include "utils/threads-posix.h"
#include "utils/type-system-names.h"

namespace {

// Backs vexa_trace_eval and vexa_trace_eval_exception. It starts zeroed, so len is 0 and nothing
// is selected until vexa_trace_set_options installs a parsed list. It owns its ops, which
// vexa_callspec_cleanup must release before they are replaced.
VexaCallSpec trace_spec;
// Kept apart from the selection, so printing can be switched off and on again without losing the
// list.
std::atomic<int32_t> trace_enabled{0};
// True after a successful vexa_trace_set_options even when the text left tracing disabled, so it
// answers a different question from trace_enabled.
bool trace_configured;
VexaAssembly* prog_assembly;

// Spin lock around one line: 0 is free, 1 is held. Whoever takes it must release it on each way
// out, including the early return after printed_gsharedvt_line.
std::atomic<int32_t> output_lock{0};
// ENTER prints the level and then raises it; LEAVE and TAILC lower it first. A call and its end
// therefore carry the same number: on one thread, 0 and 1 going in, then 1 and 0 coming out.
int32_t indent_level;
// Tick count of the first printed prefix, where 0 means not set yet. Times are relative to it, and
// vexa_trace_reset does not clear it.
int64_t start_time;

// A null on either side counts as different, so an operation without a name matches nothing.
bool equal(const void* a, const char* b) { return a && b && strcmp(static_cast<const char*>(a), b) == 0; }

// EXCEPTION operations fall into the default case, so they never affect which methods are
// selected, even in a list that mixes both kinds.
bool match_method(const VexaTraceOperation& op, VexaMethod* method) {
  VexaClass* klass = method->klass;
  switch (op.op) {
    case VEXA_TRACEOP_ALL: return true;
    case VEXA_TRACEOP_PROGRAM: return prog_assembly && klass->image == prog_assembly->image;
    case VEXA_TRACEOP_METHOD: {
      auto* desc = static_cast<VexaMethodDesc*>(op.data);
      if (!desc)
        return false;
      // A description that includes a namespace needs the full match; the other matcher serves
      // descriptions written without one.
      return (desc->include_namespace ? vexa_method_desc_full_match(desc, method) : vexa_method_desc_match(desc, method)) != 0;
    }
    case VEXA_TRACEOP_ASSEMBLY: return equal(op.data, klass->image->assembly_name);
    case VEXA_TRACEOP_CLASS: return equal(op.data, klass->name_space) && equal(op.data2, klass->name);
    // The comparison is exact, not by prefix: an operation for "A" does not select a class in
    // "A.B".
    case VEXA_TRACEOP_NAMESPACE: return equal(op.data, klass->name_space);
    case VEXA_TRACEOP_WRAPPER: {
      int kind = vexa_method_wrapper_type(method);
      return kind == VEXA_WRAPPER_NATIVE_TO_MANAGED || kind == VEXA_WRAPPER_MANAGED_TO_NATIVE;
    }
    default: return false;
  }
}

// Operations other than EXCEPTION are ignored, ALL included. With a namespace, both namespace and
// class name must agree, and "all" is then just a class name. Without one, "all" matches each
// class and any other name matches in whatever namespace it occurs.
bool match_exception(const VexaTraceOperation& op, VexaClass* klass) {
  if (op.op != VEXA_TRACEOP_EXCEPTION)
    return false;
  const char* ns = static_cast<const char*>(op.data);
  if (ns && *ns)
    return equal(ns, klass->name_space) && equal(op.data2, klass->name);
  return equal(op.data2, "all") || equal(op.data2, klass->name);
}

// Runs through the whole list without stopping early, because a later match overrides an earlier
// one. With ALL followed by an excluded CLASS, a method of that class goes true, then false; in
// the opposite order ALL comes last and the method is selected. A null or empty list gives false.
template <typename Match>
bool evaluate(const VexaCallSpec* spec, Match match) {
  bool result = false;
  for (int32_t i = 0; spec && i < spec->len; i++)
    if (match(spec->ops[i]))
      result = !spec->ops[i].exclude;
  return result;
}

// ---- Output --------------------------------------------------------------

void print_prefix(int32_t level) {
  int64_t now = vexa_100ns_ticks();
  if (!start_time)
    start_time = now;
  // Ticks are 100 ns, so dividing by 10,000,000 gives seconds: 25,000,000 ticks after the first
  // line print as 2.50000.
  printf("[%p: %.5f %d] ", (void*)vexa_native_thread_id_get(), (double)(now - start_time) / 10000000.0, level);
}

// The plain load comes first so that waiters do not keep attempting the costlier exchange. The
// lock is not recursive: a thread that already holds it would spin here forever.
void lock_output() {
  for (;;) {
    // Reset on each round, because a failed compare_exchange_strong overwrites it with the value
    // it found.
    int32_t expected = 0;
    if (output_lock.load(std::memory_order_relaxed) == 0 && output_lock.compare_exchange_strong(expected, 1))
      return;
    vexa_thread_info_yield();
  }
}

// The release store pairs with the exchange in lock_output, so the next holder sees what this one
// wrote.
void unlock_output() { output_lock.store(0, std::memory_order_release); }

// The JIT information of the traced code: the one passed in, else the one
// of the code the trace call returns to.
VexaJitInfo* traced_code(VexaJitInfo* ji, void* return_address) {
  return ji ? ji : mini_jit_info_table_find(return_address);
}

// 'u' means no JIT information was found, 'i' interpreted code and 'c' compiled code.
char kind_letter(VexaJitInfo* ji) {
  if (!ji)
    return 'u';
  return ji->is_interp ? 'i' : 'c';
}

// gsharedvt code cannot tell the sizes of its values of type parameters
// here, so its lines name the method and mark it instead of decoding them.
// The line is left unflushed.
bool printed_gsharedvt_line(VexaMethod* method, VexaJitInfo* ji) {
  // When this returns true the output lock has already been released, so the caller must return at
  // once. A second unlock could free the lock while another thread holds it.
  if (!(method->bits & VEXA_METHOD_IS_INFLATED) || !mini_jit_info_is_gsharedvt(ji))
    return false;
  printf(") <gsharedvt>\n");
  unlock_output();
  return true;
}

// A managed string as UTF-8 (empty for "", a marker when it cannot convert).
void print_string_text(VexaString* s) {
  char* text = vexa_string_to_utf8(s);
  printf("%s", text ? text : "<INVALID UTF8>");
  vexaeg_g_free(text);
}

void print_string_object(VexaObject* obj) {
  printf("[STRING:%p:", (void*)obj);
  print_string_text(reinterpret_cast<VexaString*>(obj));
  printf("]");
}

// Prints the bytes in memory order, so a four-byte struct holding the integer 1 shows as
// [01,00,00,00,] on x86-64. A null address gives empty brackets.
void print_bytes(const uint8_t* p, VexaType* type) {
  int align = 0;
  int size = vexa_type_size(type, &align);
  printf("[");
  for (int i = 0; p && i < size; i++)
    printf("%02x,", p[i]);
  printf("]");
}

// The object must be a runtime type object, since it is cast unchecked; callers test its class
// first. The caller frees the returned name.
char* type_object_name(VexaObject* obj) {
  return vexa_type_full_name(reinterpret_cast<VexaReflectionType*>(obj)->type);
}

void print_this(VexaMethod* method, VexaProfilerCallContext* ctx) {
  // This is the address of the slot holding the receiver, not the receiver itself, hence the extra
  // dereference further down for reference types.
  void* address = ctx && ctx->args ? ctx->args[0] : nullptr;
  bool by_value = m_class_is_valuetype(method->klass);
  // For these wrappers the slot must not be read as an object pointer, so they take the
  // address-only path although their class may not be a value type.
  if (vexa_method_wrapper_type(method) == VEXA_WRAPPER_OTHER &&
      (!strcmp(method->name, "interp_in") || !strcmp(method->name, "gsharedvt_out_sig")))
    by_value = true;
  if (by_value) {
    printf("value:%p", address);
    return;
  }
  VexaObject* obj = address ? *static_cast<VexaObject**>(address) : nullptr;
  if (!obj) {
    printf("this:NULL");
    return;
  }
  VexaClass* klass = vexa_object_get_class(obj);
  if (klass == vexa_defaults.string_class) {
    printf("this:");
    print_string_object(obj);
  } else if (klass == vexa_defaults.runtimetype_class) {
    char* name = type_object_name(obj);
    printf("[this:[TYPE:%p:%s]]", (void*)obj, name);
    vexaeg_g_free(name);
  } else {
    VexaDomain* domain = vexa_get_root_domain();
    printf("this:%p[%s.%s %s]", (void*)obj, klass->name_space, klass->name,
           domain && domain->friendly_name ? domain->friendly_name : "");
  }
}

void print_object_argument(VexaObject* obj) {
  // Null has to be handled before the class is looked up, since that needs a live object.
  if (!obj) {
    printf("%p", (void*)obj);
    return;
  }
  VexaClass* klass = vexa_object_get_class(obj);
  if (klass == vexa_defaults.string_class) {
    print_string_object(obj);
  } else if (klass == vexa_defaults.int32_class) {
    // A boxed value lies directly behind the object header.
    printf("[INT32:%p:%d]", (void*)obj, *reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject)));
  } else if (klass == vexa_defaults.runtimetype_class) {
    char* name = type_object_name(obj);
    printf("[TYPE:%s]", name);
    vexaeg_g_free(name);
  } else if (klass->rank) {
    printf("[%s.%s:[%d]%p]", klass->name_space, klass->name, (int)vexa_array_length(reinterpret_cast<VexaArray*>(obj)),
           (void*)obj);
  } else {
    printf("[%s.%s:%p]", klass->name_space, klass->name, (void*)obj);
  }
}

// One parameter; false when the list ends here (a by-reference parameter).
bool print_argument(VexaType* declared, const uint8_t* p) {
  // Only the pointer is shown, never what it refers to, and false stops the caller's loop. For
  // parameters (int, ref int, int) the line shows the first two and leaves out the third.
  if (vexa_type_is_byref_internal(declared)) {
    printf("[BYREF:%p]", *reinterpret_cast<void* const*>(p));
    return false;
  }
  VexaType* type = mini_get_underlying_type(declared);
  switch (type->type) {
    case VEXA_TYPE_BOOLEAN: case VEXA_TYPE_CHAR: case VEXA_TYPE_I1: case VEXA_TYPE_U1:
      printf("%d", (int)*reinterpret_cast<const int8_t*>(p));
      break;
    case VEXA_TYPE_I2: case VEXA_TYPE_U2: printf("%d", (int)*reinterpret_cast<const int16_t*>(p)); break;
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: printf("%d", *reinterpret_cast<const int32_t*>(p)); break;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      printf("0x%016llx", (unsigned long long)*reinterpret_cast<const int64_t*>(p));
      break;
    case VEXA_TYPE_R4: printf("%f", (double)*reinterpret_cast<const float*>(p)); break;
    case VEXA_TYPE_R8: printf("%f", *reinterpret_cast<const double*>(p)); break;
    case VEXA_TYPE_STRING: {
      auto* s = *reinterpret_cast<VexaObject* const*>(p);
      if (!s) {
        printf("[STRING:null]");
        break;
      }
      // Guards the unchecked cast to VexaString made when the text is printed.
      vexa_assert(vexa_object_get_class(s) == vexa_defaults.string_class);
      print_string_object(s);
      break;
    }
    // Parameters declared as arrays show only an address. The form with the length, in
    // print_object_argument, appears when an array arrives through a parameter of class or object
    // type.
    case VEXA_TYPE_PTR: case VEXA_TYPE_ARRAY: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_FNPTR:
    case VEXA_TYPE_SZARRAY:
      printf("%p", *reinterpret_cast<void* const*>(p));
      break;
    // Here p addresses the value's own bytes, whereas the reference cases read a pointer stored at
    // p.
    case VEXA_TYPE_VALUETYPE: print_bytes(p, type); break;
    case VEXA_TYPE_CLASS: case VEXA_TYPE_OBJECT: print_object_argument(*reinterpret_cast<VexaObject* const*>(p)); break;
    default: printf("XX"); break;
  }
  return true;
}

void print_result(VexaMethodSignature* sig, const uint8_t* p) {
  VexaType* type = mini_get_underlying_type(sig->ret);
  // Void is let through because it has no value to read; each other type would dereference p.
  if (!p && type->type != VEXA_TYPE_VOID) {
    printf("result unknown");
    return;
  }
  switch (type->type) {
    case VEXA_TYPE_VOID: break;
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: printf("result=%d", (int)*reinterpret_cast<const int8_t*>(p)); break;
    case VEXA_TYPE_I2: case VEXA_TYPE_U2: printf("result=%d", (int)*reinterpret_cast<const int16_t*>(p)); break;
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: printf("result=%d", *reinterpret_cast<const int32_t*>(p)); break;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8:
      printf("lresult=0x%16llx", (unsigned long long)*reinterpret_cast<const int64_t*>(p));
      break;
    // The result's copy has the size of its type: a float is read as one.
    case VEXA_TYPE_R4: printf("FP=%f", (double)*reinterpret_cast<const float*>(p)); break;
    case VEXA_TYPE_R8: printf("FP=%f", *reinterpret_cast<const double*>(p)); break;
    case VEXA_TYPE_PTR: case VEXA_TYPE_I: case VEXA_TYPE_U: printf("result=%p", *reinterpret_cast<void* const*>(p)); break;
    case VEXA_TYPE_VALUETYPE: print_bytes(p, type); break;
    case VEXA_TYPE_OBJECT: {
      auto* obj = *reinterpret_cast<VexaObject* const*>(p);
      // Boxed values are decoded from just behind the object header; the address is formed only
      // for a non-null object.
      auto* payload = obj ? reinterpret_cast<uint8_t*>(obj) + sizeof(VexaObject) : nullptr;
      VexaClass* klass = obj ? vexa_object_get_class(obj) : nullptr;
      if (!obj)
        printf("[OBJECT:%p]", (void*)obj);
      else if (klass == vexa_defaults.boolean_class)
        printf("[BOOLEAN:%p:%d]", (void*)obj, (int)*payload);
      else if (klass == vexa_defaults.int32_class)
        printf("[INT32:%p:%d]", (void*)obj, *reinterpret_cast<int32_t*>(payload));
      else if (klass == vexa_defaults.int64_class)
        printf("[INT64:%p:%lld]", (void*)obj, (long long)*reinterpret_cast<int64_t*>(payload));
      else if (klass == vexa_defaults.string_class)
        print_string_object(obj);
      else
        printf("[%s.%s:%p]", klass->name_space, klass->name, (void*)obj);
      break;
    }
    // Reports the code of the declared return type in hex, which may differ from the underlying
    // type the switch tested.
    default: printf("(unknown return type %x)", sig->ret->type); break;
  }
}

void print_full_name(VexaMethod* method) {
  char* name = vexa_method_full_name(method, true);
  printf("%s", name);
  vexaeg_g_free(name);
}

// What the interpreter calls for the methods it runs.
const VexaInterpTraceHooks kInterpHooks = {vexa_trace_eval, vexa_trace_enter_method, vexa_trace_leave_method};

}  // namespace

extern "C" {

bool vexa_callspec_eval(VexaMethod* method, const VexaCallSpec* spec) {
  return method && evaluate(spec, [&](const VexaTraceOperation& op) { return match_method(op, method); });
}

bool vexa_callspec_eval_exception(VexaClass* klass, const VexaCallSpec* spec) {
  return klass && evaluate(spec, [&](const VexaTraceOperation& op) { return match_exception(op, klass); });
}

// Looks only at the selection, not at trace_enabled. The enabled flag is tested when a line is
// about to print, so a method can be selected while tracing is off.
bool vexa_trace_eval(VexaMethod* method) { return vexa_callspec_eval(method, &trace_spec); }
bool vexa_trace_eval_exception(VexaClass* klass) { return vexa_callspec_eval_exception(klass, &trace_spec); }
void vexa_trace_enable(bool enable) { trace_enabled.store(enable ? 1 : 0, std::memory_order_release); }
bool vexa_trace_is_enabled(void) { return trace_enabled.load(std::memory_order_acquire) != 0; }
bool vexa_trace_is_configured(void) { return trace_configured; }
void vexa_callspec_set_assembly(VexaAssembly* assembly) { prog_assembly = assembly; }

bool vexa_trace_set_options(const char* text, char** error) {
  VexaCallSpec parsed;
  // Parsing goes into a local, so malformed text leaves the current selection, flag and hooks
  // untouched.
  if (!vexa_callspec_parse(text, &parsed, error)) return false;
  vexa_callspec_cleanup(&trace_spec);
  // The struct copy hands the operation list over to trace_spec, so parsed must not be cleaned up
  // afterwards.
  trace_spec = parsed;
  vexa_trace_enable(parsed.enabled != 0);
  trace_configured = true;
  // Published last with release order, so an interpreter thread that loads the hooks with acquire
  // also sees the selection they evaluate.
  vexa_interp_trace_hooks.store(&kInterpHooks, std::memory_order_release);
  return true;
}

void vexa_trace_reset(void) {
  // The reverse of the set-up order: hooks and flag go first, and the list they lead to is
  // released last.
  vexa_interp_trace_hooks.store(nullptr, std::memory_order_release);
  vexa_trace_enable(false);
  trace_configured = false;
  vexa_callspec_cleanup(&trace_spec);
}

void vexa_trace_enter_method(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx) {
  // Tested before the level changes, so calls made while tracing is off leave indent_level alone.
  if (!vexa_trace_is_enabled())
    return;
  print_prefix(indent_level++);
  lock_output();
  // The return address must be taken in this function, not inside traced_code, where it would
  // point back into the tracer instead of the traced code.
  ji = traced_code(ji, __builtin_return_address(0));
  printf("ENTER:%c ", kind_letter(ji));
  print_full_name(method);
  printf("(");
  if (printed_gsharedvt_line(method, ji))
    return;
  VexaMethodSignature* sig = vexa_method_signature(method);
  if (sig->hasthis) {
    print_this(method, ctx);
    if (sig->param_count)
      printf(", ");
  }
  for (uint16_t i = 0; i < sig->param_count; i++) {
    if (i)
      printf(", ");
    // The index counts declared parameters only; the receiver was already printed by print_this.
    void* arg = ctx ? mini_profiler_context_get_argument(ctx, i) : nullptr;
    // A missing argument prints XX, and the comma expression yields true so that the remaining
    // parameters are still listed.
    bool more = arg ? print_argument(sig->params[i], static_cast<uint8_t*>(arg)) : (printf("XX"), true);
    // Comes after printing, which reads from the buffer, and before the break, so a by-reference
    // argument is released too.
    mini_profiler_context_free_buffer(arg);
    if (!more)
      break;
  }
  printf(")\n");
  // Flushed while the lock is still held, so the line is out before another thread starts its own.
  fflush(stdout);
  unlock_output();
}

void vexa_trace_leave_method(VexaMethod* method, VexaJitInfo* ji, VexaProfilerCallContext* ctx) {
  if (!vexa_trace_is_enabled())
    return;
  print_prefix(--indent_level);
  lock_output();
  ji = traced_code(ji, __builtin_return_address(0));
  printf("LEAVE:%c ", kind_letter(ji));
  print_full_name(method);
  printf("(");
  if (printed_gsharedvt_line(method, ji))
    return;
  // Without a context the result stays null, and print_result then writes "result unknown" unless
  // the method returns void.
  void* result = ctx ? mini_profiler_context_get_result(ctx) : nullptr;
  print_result(vexa_method_signature(method), static_cast<uint8_t*>(result));
  mini_profiler_context_free_buffer(result);
  printf("\n");
  fflush(stdout);
  unlock_output();
}

void vexa_trace_tail_method(VexaMethod* method, VexaJitInfo* ji, VexaMethod* target) {
  if (!vexa_trace_is_enabled())
    return;
  // A tail call ends this method, so the level drops as for LEAVE and the target's ENTER reuses
  // it: ENTER A at 0, TAILC at 0, ENTER B at 0, LEAVE B at 0.
  print_prefix(--indent_level);
  lock_output();
  printf("TAILC:%c ", kind_letter(traced_code(ji, __builtin_return_address(0))));
  print_full_name(method);
  printf("->");
  print_full_name(target);
  printf("\n");
  fflush(stdout);
  unlock_output();
}
}
