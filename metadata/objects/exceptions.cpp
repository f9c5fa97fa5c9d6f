// Creation of exception objects: the class found by name or token, an object
// allocated, and a constructor chosen by its signature and run through the
// execution engine's runtime invoke.
//
// Handle-form creators record a handle-stack mark on entry and return their
// result as one handle in the caller's frame. No function here keeps C++
// objects with destructors alive across a call that may raise (see
// object-alloc.cpp).
#include "metadata/objects/exceptions.h"

#include <string.h>

#include "metadata/types/class-field.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/class-record.h"
#include "metadata/loader/domain.h"
#include "metadata/types/method.h"
#include "metadata/loader/type-system.h"

namespace {

VexaClass* corlib_class(const char* name_space, const char* name) {
  return vexa_class_load_from_name(vexa_get_corlib(), name_space, name);
}

// System.Exception's instance field at the 1-based position.
VexaClassField* exception_instance_field(int position) {
  void* iter = nullptr;
  int instance = 0;
  // Static fields are skipped before the count is raised: among static, instance, static,
  // instance, position 2 is the fourth field. The positions used in this file therefore depend on
  // the order in which the instance fields of System.Exception are listed.
  while (VexaClassField* f = vexa_class_get_fields_internal(vexa_defaults.exception_class, &iter))
    if (!(f->type.load()->attrs & VEXA_FIELD_ATTR_STATIC) && ++instance == position) return f;
  vexaeg_g_error("System.Exception has no instance field %d", position);
}

VexaClassField* message_field() {
  // Looked up on first use and kept, so vexa_defaults.exception_class must be set before a message
  // is first read or written.
  static VexaClassField* field = exception_instance_field(2);
  return field;
}

void clear_field(VexaObject* obj, VexaClassField* field) {
  vexa_gc_wbarrier_set_field_internal(obj, reinterpret_cast<char*>(obj) + field->offset, nullptr);
}

typedef bool (*CtorMatch)(VexaMethodSignature* sig, int argc);

// The first constructor of the class whose signature matches.
VexaMethod* find_ctor(VexaClass* klass, CtorMatch match, int argc) {
  // The method table has to be set up before it is read. A null table skips the loop and ends in a
  // null result, which create_with_ctor and create_default treat as fatal.
  vexa_class_setup_methods(klass);
  VexaMethod** methods = vexa_class_get_methods(klass);
  uint32_t count = vexa_class_get_method_count(klass);
  for (uint32_t i = 0; methods && i < count; i++) {
    if (strcmp(methods[i]->name, ".ctor") != 0) continue;
    VexaMethodSignature* sig = vexa_method_signature(methods[i]);
    // The count is compared first, so the matchers may index params below argc without checking
    // it. If several constructors match, the earliest in the table wins.
    if (sig && sig->param_count == argc && match(sig, argc)) return methods[i];
  }
  return nullptr;
}

bool any_signature(VexaMethodSignature*, int) { return true; }
// Separates overloads with equal counts: with argc 2, (string, string) passes and (string,
// Exception) does not.
bool strings_only(VexaMethodSignature* sig, int argc) {
  for (int i = 0; i < argc; i++)
    if (sig->params[i]->type != VEXA_TYPE_STRING) return false;
  return true;
}
// The second parameter must be System.Exception itself; a constructor taking a derived type is not
// matched. Params 0 and 1 are read unchecked, so this matcher has to be used with argc 2.
bool string_and_exception(VexaMethodSignature* sig, int) {
  return sig->params[0]->type == VEXA_TYPE_STRING && sig->params[1]->type == VEXA_TYPE_CLASS &&
         vexa_class_from_vexa_type_internal(sig->params[1]) == vexa_defaults.exception_class;
}
// Checks that both parameters are one-dimensional arrays but not their element types, which is
// enough as long as the class has a single constructor of two arrays.
bool two_vectors(VexaMethodSignature* sig, int) {
  return sig->params[0]->type == VEXA_TYPE_SZARRAY && sig->params[1]->type == VEXA_TYPE_SZARRAY;
}

char* class_name(VexaClass* klass) { return vexa_type_get_full_name(klass); }

// Allocates an object of the class (an allocation failure is fatal) and runs
// the first matching constructor with `args` (none found is fatal). A
// throwing constructor leaves its failure in `error` and gives a null
// handle. The result is a handle in the caller's frame.
VexaObjectHandle create_with_ctor(VexaClass* klass, CtorMatch match, int argc, void** args, VexaError* error) {
  VexaHandleFrame frame;
  VexaObject* obj = vexa_object_new_checked(klass, error);
  if (!obj) vexaeg_g_error("Could not allocate an exception of type %s: %s", class_name(klass), vexa_error_get_message(error));
  // The new object is put under a handle before the constructor is looked up and run, so that it
  // stays reachable during both.
  VexaObjectHandle h = vexa_handle_new(obj, nullptr);
  VexaMethod* ctor = find_ctor(klass, match, argc);
  if (!ctor) vexaeg_g_error("No matching constructor on exception type %s", class_name(klass));
  vexa_runtime_invoke_checked(ctor, *h, args, error);
  return frame.escape(is_ok(error) ? h : nullptr);
}

// The second handle alone chooses the constructor. With a null a2 one string is passed and the
// second array slot goes unused; with a null a1 and a real a2 the two-string constructor still
// runs and receives null as its first argument.
VexaObjectHandle create_two_strings(VexaClass* klass, VexaObjectHandle a1, VexaObjectHandle a2, VexaError* error) {
  void* args[] = {vexa_handle_get(a1), vexa_handle_get(a2)};
  return create_with_ctor(klass, strings_only, VEXA_HANDLE_IS_NULL(a2) ? 1 : 2, args, error);
}

// Allocation and the parameterless constructor; a failing constructor is fatal.
VexaObjectHandle create_default(VexaClass* klass, VexaError* error) {
  VexaHandleFrame frame;
  // An allocation failure is returned through error here, whereas create_with_ctor ends the
  // process on it. Callers such as vexa_exception_new_by_name can thus report that memory ran out.
  VexaObject* obj = vexa_object_new_checked(klass, error);
  if (!obj) return frame.escape(nullptr);
  VexaObjectHandle h = vexa_handle_new(obj, nullptr);
  VexaMethod* ctor = find_ctor(klass, any_signature, 0);
  if (!ctor) vexaeg_g_error("No parameterless constructor on exception type %s", class_name(klass));
  vexa_runtime_invoke_checked(ctor, *h, nullptr, error);
  if (!is_ok(error)) vexaeg_g_error("The constructor of %s failed: %s", class_name(klass), vexa_error_get_message(error));
  return frame.escape(h);
}

// Raw forms: the object, any failure fatal.
VexaObject* raw_or_fatal(VexaObjectHandle h, VexaError* error) {
  if (!is_ok(error)) vexaeg_g_error("Could not create an exception: %s", vexa_error_get_message(error));
  return vexa_handle_get(h);
}

VexaObject* corlib_exception(const char* name_space, const char* name) {
  return vexa_exception_from_name(vexa_get_corlib(), name_space, name);
}

// A managed string of the text in a new handle, or a null handle (and the
// error) when it cannot be made; null text gives a null handle.
VexaObjectHandle string_or_null(const char* text, VexaError* error) {
  // Resets error on entry, so an earlier failure held in the same variable has to be tested before
  // a second call. Null text is no failure: the handle is null and the error stays ok.
  error_init(error);
  if (!text) return vexa_new_null();
  return vexa_string_new_handle(text, error);
}

// The shared routine of the argument creators.
VexaObjectHandle create_argument(const char* type, const char* arg, const char* msg, VexaError* error) {
  VexaHandleFrame frame;
  VexaError scratch;
  // A text that cannot be turned into a string is dropped, not reported: its handle is null and
  // the exception is still created with what remains.
  VexaObjectHandle arg_str = string_or_null(arg, &scratch);
  vexa_error_cleanup(&scratch);
  VexaObjectHandle msg_str = string_or_null(msg, &scratch);
  vexa_error_cleanup(&scratch);
  error_init(error);
  VexaClass* klass = corlib_class("System", type);
  // ArgumentException takes (message, parameter), the other two types (parameter, message). Null
  // in the second place selects the one-string form: ArgumentNullException with arg x and no
  // message passes just x, and ArgumentException without arg passes just the message.
  bool message_first = strcmp(type, "ArgumentException") == 0;
  VexaObjectHandle h = create_two_strings(klass, message_first ? msg_str : arg_str, message_first ? arg_str : msg_str,
                                          error);
  return frame.escape(h);
}

}  // namespace

extern "C" {

// Writes the field directly, replacing what a constructor stored and running no managed code. The
// offset counts from the start of the object, header included.
void vexa_exception_set_message(VexaObject* exc, VexaString* message) {
  vexa_gc_wbarrier_set_field_internal(exc, reinterpret_cast<char*>(exc) + message_field()->offset,
                                      reinterpret_cast<VexaObject*>(message));
}

// Positions 6 and 7 follow the counting rule of exception_instance_field, so a reordering of the
// instance fields in System.Exception must be matched here as well as in message_field.
void vexa_exception_reset_trace(VexaObject* exc) {
  static VexaClassField* trace_ips = exception_instance_field(6);
  static VexaClassField* captured_traces = exception_instance_field(7);
  clear_field(exc, trace_ips);
  clear_field(exc, captured_traces);
}

int32_t vexa_exception_message_offset(void) { return message_field()->offset; }

// Reads the stored field, not the Message property, so text that a class computes in an overriding
// getter is not seen.
VexaString* vexa_exception_get_message(VexaObject* exc) {
  return *reinterpret_cast<VexaString**>(reinterpret_cast<char*>(exc) + message_field()->offset);
}

VexaObjectHandle vexa_exception_new_by_name(VexaImage* image, const char* name_space, const char* name,
                                            VexaError* error) {
  error_init(error);
  return create_default(vexa_class_load_from_name(image, name_space, name), error);
}

VexaObjectHandle vexa_exception_new_by_name_msg(VexaImage* image, const char* name_space, const char* name,
                                                const char* msg, VexaError* error) {
  VexaHandleFrame frame;
  VexaObjectHandle h = vexa_exception_new_by_name(image, name_space, name, error);
  // The text is stored after construction, which also works for types without a string
  // constructor. A null msg leaves the constructor's own message.
  if (!VEXA_HANDLE_IS_NULL(h) && msg) {
    VexaString* s = vexa_string_new_checked(msg, error);
    // Without its message the exception is given up: the caller gets a null handle and the
    // string's error.
    if (!s) return frame.escape(nullptr);
    vexa_exception_set_message(*h, s);
  }
  return frame.escape(h);
}

VexaObject* vexa_exception_from_name(VexaImage* image, const char* name_space, const char* name) {
  VexaError error;
  return raw_or_fatal(vexa_exception_new_by_name(image, name_space, name, &error), &error);
}

VexaObject* vexa_exception_from_name_domain(VexaDomain*, VexaImage* image, const char* name_space, const char* name) {
  return vexa_exception_from_name(image, name_space, name);
}

// Resolves the token against the given image and runs the parameterless constructor. A class that
// cannot be loaded, a failed allocation or a throwing constructor ends the process.
VexaObject* vexa_exception_from_token(VexaImage* image, uint32_t token) {
  VexaError error;
  VexaClass* klass = vexa_class_get_checked(image, token, &error);
  if (!klass) vexaeg_g_error("Could not load exception class 0x%08x: %s", token, vexa_error_get_message(&error));
  return raw_or_fatal(create_default(klass, &error), &error);
}

VexaObject* vexa_exception_from_name_msg(VexaImage* image, const char* name_space, const char* name,
                                         const char* msg) {
  VexaObject* exc;
  VEXA_ENTER_GC_UNSAFE;
  VexaError error;
  exc = vexa_handle_get(vexa_exception_new_by_name_msg(image, name_space, name, msg, &error));
  // The failure is discarded, not fatal as in vexa_exception_from_name, so the caller gets no
  // reason when no exception could be made.
  vexa_error_cleanup(&error);
  VEXA_EXIT_GC_UNSAFE;
  return exc;
}

VexaObjectHandle vexa_exception_from_name_two_strings_checked(VexaImage* image, const char* name_space,
                                                              const char* name, VexaObjectHandle a1,
                                                              VexaObjectHandle a2, VexaError* error) {
  error_init(error);
  return create_two_strings(vexa_class_load_from_name(image, name_space, name), a1, a2, error);
}

VexaObjectHandle vexa_exception_from_token_two_strings_checked(VexaImage* image, uint32_t token, VexaObjectHandle a1,
                                                               VexaObjectHandle a2, VexaError* error) {
  error_init(error);
  VexaClass* klass = vexa_class_get_checked(image, token, error);
  if (!klass) vexaeg_g_error("Could not load exception class 0x%08x: %s", token, vexa_error_get_message(error));
  return create_two_strings(klass, a1, a2, error);
}

VexaObjectHandle vexa_corlib_exception_new_with_args(const char* name_space, const char* name, const char* arg1,
                                                     const char* arg2, VexaError* error) {
  VexaHandleFrame frame;
  error_init(error);
  VexaObjectHandle s1 = string_or_null(arg1, error);
  // Tested before the next string_or_null, which would reset error and hide this failure; the
  // exception would then be built with a null first argument.
  if (!is_ok(error)) return frame.escape(nullptr);
  VexaObjectHandle s2 = string_or_null(arg2, error);
  if (!is_ok(error)) return frame.escape(nullptr);
  VexaObjectHandle h = create_two_strings(corlib_class(name_space, name), s1, s2, error);
  return frame.escape(h);
}

// This and the other getters that go through corlib_exception build a new object on each call and
// return it raw; a failure to create it ends the process.
VexaObject* vexa_get_exception_divide_by_zero(void) { return corlib_exception("System", "DivideByZeroException"); }
VexaObject* vexa_get_exception_arithmetic(void) { return corlib_exception("System", "ArithmeticException"); }
VexaObject* vexa_get_exception_overflow(void) { return corlib_exception("System", "OverflowException"); }
VexaObject* vexa_get_exception_null_reference(void) { return corlib_exception("System", "NullReferenceException"); }
// The NullReferenceException the execution engines raise for a null
// dereference or a thrown null: unlike the parameterless one above it
// carries the runtime's message.
VexaObject* vexa_get_exception_null_reference_with_message(void) {
  return vexa_exception_from_name_msg(vexa_get_corlib(), "System", "NullReferenceException",
                                      "Object reference not set to an instance of an object");
}
VexaObject* vexa_get_exception_invalid_cast(void) { return corlib_exception("System", "InvalidCastException"); }
VexaObject* vexa_get_exception_index_out_of_range(void) {
  return corlib_exception("System", "IndexOutOfRangeException");
}
VexaObject* vexa_get_exception_array_type_mismatch(void) {
  return corlib_exception("System", "ArrayTypeMismatchException");
}
VexaObject* vexa_get_exception_out_of_memory(void) { return corlib_exception("System", "OutOfMemoryException"); }
// Allocates a new object, so it can itself fail for lack of memory and end the process. Error
// conversion turns to it when the root domain holds no ready-made object.
VexaObjectHandle vexa_get_exception_out_of_memory_handle(void) {
  return vexa_handle_new(vexa_get_exception_out_of_memory(), nullptr);
}
VexaObject* vexa_get_exception_thread_abort(void) {
  return corlib_exception("System.Threading", "ThreadAbortException");
}
VexaObjectHandle vexa_exception_new_thread_abort(VexaError* error) {
  return vexa_exception_new_by_name(vexa_get_corlib(), "System.Threading", "ThreadAbortException", error);
}

VexaObject* vexa_get_exception_execution_engine(const char* msg) {
  return vexa_exception_from_name_msg(vexa_get_corlib(), "System", "ExecutionEngineException", msg);
}

VexaObject* vexa_get_exception_bad_image_format(const char* msg) {
  return vexa_exception_from_name_msg(vexa_get_corlib(), "System", "BadImageFormatException", msg);
}

VexaObject* vexa_get_exception_type_load(VexaString* class_name, const char* assembly_name) {
  VexaHandleFrame frame;
  VexaError error;
  VexaObjectHandle name = vexa_handle_new(reinterpret_cast<VexaObject*>(class_name), nullptr);
  // A string object is made for a null assembly_name too, so that create_two_strings keeps to the
  // two-string constructor and class_name is taken as a type name, not as a message.
  VexaObjectHandle assembly = vexa_string_new_handle(assembly_name ? assembly_name : "", &error);
  if (!is_ok(&error)) vexaeg_g_error("Could not create a type-load exception: %s", vexa_error_get_message(&error));
  return raw_or_fatal(create_two_strings(corlib_class("System", "TypeLoadException"), name, assembly, &error), &error);
}

VexaObjectHandle vexa_exception_new_argument(const char* arg, const char* msg, VexaError* error) {
  return create_argument("ArgumentException", arg, msg, error);
}
VexaObjectHandle vexa_exception_new_argument_null(const char* arg, VexaError* error) {
  return create_argument("ArgumentNullException", arg, nullptr, error);
}
VexaObjectHandle vexa_exception_new_argument_out_of_range(const char* arg, const char* msg, VexaError* error) {
  return create_argument("ArgumentOutOfRangeException", arg, msg, error);
}
VexaObject* vexa_get_exception_argument_out_of_range(const char* arg) {
  VexaError error;
  // No message is passed, so the one-string constructor receives the parameter name. If that
  // constructor throws, its error is discarded and does not end the process.
  VexaObject* exc = vexa_handle_get(create_argument("ArgumentOutOfRangeException", arg, nullptr, &error));
  vexa_error_cleanup(&error);
  return exc;
}

VexaObjectHandle vexa_get_exception_type_initialization_handle(const char* type_name, VexaObjectHandle inner,
                                                               VexaError* error) {
  VexaHandleFrame frame;
  error_init(error);
  VexaObjectHandle name = vexa_string_new_handle(type_name, error);
  if (!is_ok(error)) return frame.escape(nullptr);
  void* args[] = {*name, vexa_handle_get(inner)};
  // Matching on the parameter types keeps another two-parameter constructor, such as a
  // serialization one, from being run with a string and an exception.
  VexaObjectHandle h = create_with_ctor(corlib_class("System", "TypeInitializationException"), string_and_exception, 2,
                                        args, error);
  return frame.escape(h);
}

VexaObjectHandle vexa_get_exception_reflection_type_load_checked(VexaObjectHandle types, VexaObjectHandle exceptions,
                                                                 VexaError* error) {
  error_init(error);
  void* args[] = {vexa_handle_get(types), vexa_handle_get(exceptions)};
  return create_with_ctor(corlib_class("System.Reflection", "ReflectionTypeLoadException"), two_vectors, 2, args,
                          error);
}

VexaObjectHandle vexa_get_exception_runtime_wrapped_handle(VexaObjectHandle wrapped, VexaError* error) {
  error_init(error);
  // The constructor is chosen by the count alone, so the first one with a single parameter has to
  // be the one taking the wrapped object.
  void* args[] = {vexa_handle_get(wrapped)};
  return create_with_ctor(corlib_class("System.Runtime.CompilerServices", "RuntimeWrappedException"), any_signature, 1,
                          args, error);
}

}  // extern "C"
