// Conversion of an error record into the managed exception of its code.
//
// A failure while building the exception is not lost: it becomes a second
// error, which is converted in turn (normally into an out-of-memory or
// execution-engine exception); only a failure of that second conversion
// stops the process. The record is cleaned up afterwards.
#include <string.h>

#include "metadata/types/class-internals.h"
#include "metadata/types/display-names.h"
#include "metadata/loader/domain.h"
#include "metadata/objects/exceptions.h"
#include "metadata/objects/object.h"
#include "metadata/types/runtime-callbacks.h"
#include "metadata/diagnostics/runtime-services.h"
#include "utils/assert-text.h"
#include "utils/error-internals.h"

namespace {

VexaErrorInternal* internal(VexaError* e) { return reinterpret_cast<VexaErrorInternal*>(e); }

VexaObjectHandle by_name(const char* name_space, const char* name, const char* msg, VexaError* out) {
  return vexa_exception_new_by_name_msg(vexa_get_corlib(), name_space, name, msg, out);
}

// The message goes first and the first argument second. A null first argument leads to the
// one-string constructor: a missing-field error, whose setter names no first argument, becomes
// MissingFieldException(message), while a bad image with a known name becomes
// BadImageFormatException(message, name).
VexaObjectHandle corlib_with_args(const char* name, VexaErrorInternal* e, VexaError* out) {
  const char* name_space = strcmp(name, "FileNotFoundException") == 0 ? "System.IO" : "System";
  return vexa_corlib_exception_new_with_args(name_space, name, e->full_message, e->first_argument, out);
}

// Prefers the object the root domain already holds, because building a new one would allocate just
// when memory has run out. A failure in the fallback ends the process, so this path has no error
// to report into.
VexaObjectHandle out_of_memory() {
  VexaDomain* domain = vexa_get_root_domain();
  if (domain && domain->out_of_memory_ex) return vexa_handle_new(domain->out_of_memory_ex, nullptr);
  return vexa_get_exception_out_of_memory_handle();
}

VexaObjectHandle type_load(VexaErrorInternal* e, VexaError* out) {
  // Without a class both names are required, as nothing else could supply a missing type name.
  // With type_name set, assembly_name null and no class, just the message is used; with a class
  // the same record goes on to the two-string constructor.
  if (!(e->type_name && e->assembly_name) && !e->exn.klass)
    return by_name("System", "TypeLoadException", e->full_message, out);
  VexaObjectHandle type_name = nullptr;
  if (e->type_name) {
    // The scratch error is dropped at once: a null handle is the sign of failure, tested after
    // both branches.
    VexaError scratch;
    type_name = vexa_string_new_handle(e->type_name, &scratch);
    vexa_error_cleanup(&scratch);
  } else {
    char* display = vexa_type_full_name(m_class_get_byval_arg(e->exn.klass));
    if (display) {
      VexaError scratch;
      type_name = vexa_string_new_handle(display, &scratch);
      vexa_error_cleanup(&scratch);
      vexaeg_g_free(display);
    }
  }
  if (VEXA_HANDLE_IS_NULL(type_name)) {
    vexa_error_set_out_of_memory(out, "Could not allocate type name");
    return nullptr;
  }
  VexaObjectHandle assembly_name;
  if (e->assembly_name) {
    VexaError scratch;
    assembly_name = vexa_string_new_handle(e->assembly_name, &scratch);
    vexa_error_cleanup(&scratch);
    if (VEXA_HANDLE_IS_NULL(assembly_name)) {
      vexa_error_set_out_of_memory(out, "Could not allocate assembly name");
      return nullptr;
    }
  } else {
    // create_two_strings takes a null second handle as a call for the one-string constructor,
    // whose argument is the message, so a string object is passed even when no assembly name is
    // known.
    assembly_name = vexa_string_empty_handle();
  }
  VexaObjectHandle exc = vexa_exception_from_name_two_strings_checked(vexa_get_corlib(), "System", "TypeLoadException",
                                                                      type_name, assembly_name, out);
  // A throwing constructor has already left its own failure in out; that one is kept, and out of
  // memory is set just when nothing was recorded.
  if (VEXA_HANDLE_IS_NULL(exc)) {
    if (is_ok(out)) vexa_error_set_out_of_memory(out, "Could not allocate exception object");
    return nullptr;
  }
  // Done after the constructor has run, so that the recorded message replaces whatever it stored.
  // A null or empty text leaves the constructor's result.
  if (e->full_message && *e->full_message) {
    VexaError scratch;
    VexaString* msg = vexa_string_new_checked(e->full_message, &scratch);
    vexa_error_cleanup(&scratch);
    if (!msg) {
      vexa_error_set_out_of_memory(out, "Could not allocate exception object");
      return nullptr;
    }
    vexa_exception_set_message(*exc, msg);
  }
  return exc;
}

// Absent parts are spelled out, since a null passed for %s is undefined: no class, member Run and
// message bad IL give "Error in (null):Run bad IL". Both buffers belong to this function.
VexaObjectHandle verification(VexaErrorInternal* e, VexaError* out) {
  char* type = e->exn.klass ? vexa_type_get_full_name(e->exn.klass) : nullptr;
  char* msg = vexaeg_g_strdup_printf("Error in %s:%s %s", type ? type : "(null)", e->member_name ? e->member_name : "(null)",
                                     e->full_message ? e->full_message : "(null)");
  VexaObjectHandle exc = by_name("System.Security", "VerificationException", msg, out);
  vexaeg_g_free(msg);
  vexaeg_g_free(type);
  return exc;
}

// Maps a code to its builder. A null handle with out still ok is the normal result for
// VEXA_ERROR_NONE; for another code vexa_error_prepare_exception reports it as a failed
// allocation.
VexaObjectHandle build(VexaErrorInternal* e, VexaError* out) {
  switch (e->error_code) {
    case VEXA_ERROR_NONE: return nullptr;
    case VEXA_ERROR_MISSING_METHOD: return corlib_with_args("MissingMethodException", e, out);
    case VEXA_ERROR_MISSING_FIELD: return corlib_with_args("MissingFieldException", e, out);
    case VEXA_ERROR_TYPE_LOAD: return type_load(e, out);
    case VEXA_ERROR_FILE_NOT_FOUND: return corlib_with_args("FileNotFoundException", e, out);
    case VEXA_ERROR_BAD_IMAGE: return corlib_with_args("BadImageFormatException", e, out);
    case VEXA_ERROR_OUT_OF_MEMORY: return out_of_memory();
    case VEXA_ERROR_ARGUMENT: return vexa_exception_new_argument(e->first_argument, e->full_message, out);
    case VEXA_ERROR_NOT_VERIFIABLE: return verification(e, out);
    case VEXA_ERROR_GENERIC:
      if (!e->exception_name_space || !e->exception_name) {
        vexa_error_set_execution_engine(out, "VexaError with generic error but no exception name was supplied");
        return nullptr;
      }
      return by_name(e->exception_name_space, e->exception_name, e->full_message, out);
    case VEXA_ERROR_EXCEPTION_INSTANCE:
      return vexa_gchandle_get_target_handle(e->exn.exception_handle);
    case VEXA_ERROR_ARGUMENT_NULL: return vexa_exception_new_argument_null(e->first_argument, out);
    case VEXA_ERROR_INVALID_PROGRAM:
      return by_name("System", "InvalidProgramException", (e->flags & VEXA_ERROR_INCOMPLETE) ? "" : e->full_message,
                     out);
    case VEXA_ERROR_MEMBER_ACCESS: return by_name("System", "MemberAccessException", e->full_message, out);
    case VEXA_ERROR_ARGUMENT_OUT_OF_RANGE:
      return vexa_exception_new_argument_out_of_range(e->first_argument, e->full_message, out);
    case VEXA_ERROR_CLEANUP_CALLED_SENTINEL:
      vexa_assert_text(false, "error_code != VEXA_ERROR_CLEANUP_CALLED_SENTINEL");
      return nullptr;
    default:
      vexa_error_set_execution_engine(out, "Invalid error-code %d", e->error_code);
      return nullptr;
  }
}

}  // namespace

extern "C" {

// Leaves error uncleaned for its caller and initialises out_error itself. The frame covers the
// handles made by build, hence a raw object is returned and not a handle.
VexaObject* vexa_error_prepare_exception(VexaError* error, VexaError* out_error) {
  error_init(out_error);
  VexaHandleFrame frame;
  VexaErrorInternal* e = internal(error);
  VexaObjectHandle exc = build(e, out_error);
  VexaObject* result = is_ok(out_error) ? vexa_handle_get(exc) : nullptr;
  if (e->error_code != VEXA_ERROR_NONE && !result && is_ok(out_error))
    vexa_error_set_out_of_memory(out_error, "Could not allocate exception object");
  return result;
}

// An ok error gives null and is left as it is; otherwise the record has been cleaned on return.
// Boxed records are refused by the assertion. For example, an unknown code makes build set
// "Invalid error-code" in second, and converting second yields the exception returned.
VexaObject* vexa_error_convert_to_exception(VexaError* error) {
  vexa_assert_text(!(internal(error)->flags & VEXA_ERROR_BOXED), "!is_boxed ((VexaErrorInternal*)target_error)");
  if (is_ok(error)) return nullptr;
  VexaError second;
  VexaObject* exc = vexa_error_prepare_exception(error, &second);
  if (!is_ok(&second)) {
    VexaError third;
    exc = vexa_error_prepare_exception(&second, &third);
    vexa_assert_text(is_ok(&third), "is_ok (second_chance)");
    // The cleanup follows the conversion because build reads its names and text from the record.
    vexa_error_cleanup(&second);
  }
  vexa_error_cleanup(error);
  return exc;
}

VexaObject* vexa_class_get_exception_for_failure(VexaClass* klass) {
  if (!vexa_class_has_failure(klass)) return nullptr;
  VexaError error;
  error_init(&error);
  vexa_error_set_for_class_failure(&error, klass);
  return vexa_error_convert_to_exception(&error);
}

VexaObjectHandle vexa_error_convert_to_exception_handle(VexaError* error) {
  return vexa_handle_new(vexa_error_convert_to_exception(error), nullptr);
}

// True means an exception was set as pending. The error has been cleaned by then, so its message
// must be read before the call.
bool vexa_error_set_pending_exception_slow(VexaError* error) {
  if (is_ok(error)) return false;
  VexaObject* exc = vexa_error_convert_to_exception(error);
  if (!exc) return false;
  vexa_set_pending_exception(exc);
  return true;
}

// The error is already cleaned when the raise happens, so no work is left for after it. An ok
// error returns normally.
void vexa_error_raise_exception_deprecated(VexaError* error) {
  VexaObject* exc = vexa_error_convert_to_exception(error);
  if (exc) vexa_raise_exception_deprecated(exc);
}

}  // extern "C"
