// Exception objects of the core library's classes: created by name or token
// with their constructors run, the creators of the commonly raised ones, the
// error setters whose messages are built here, the conversion of an error
// record into its managed exception, and the unhandled-exception report.
//
// Handle forms (names ending in _handle or _checked, or beginning with
// vexa_exception_new_) return one handle in the caller's frame and report
// failures in a VexaError; raw forms return the object and treat failures as
// fatal unless stated otherwise.
#pragma once

#include <stdarg.h>
#include <stdint.h>

#include "metadata/objects/object.h"

typedef struct VexaImage VexaImage;
typedef struct VexaMethodSignature VexaMethodSignature;

// The exception trace walk calls this per frame (method null for a native
// frame); a true return stops the walk.
typedef bool (*VexaExceptionFrameWalk)(VexaMethod* method, void* ip, int32_t native_offset, bool managed,
                                       void* user_data);
typedef void (*VexaUnhandledExceptionFunc)(VexaObject* exc, void* user_data);

extern "C" {

// Generic creators.
VexaObjectHandle vexa_exception_new_by_name(VexaImage* image, const char* name_space, const char* name,
                                            VexaError* error);
VexaObjectHandle vexa_exception_new_by_name_msg(VexaImage* image, const char* name_space, const char* name,
                                                const char* msg, VexaError* error);
VexaObject* vexa_exception_from_name(VexaImage* image, const char* name_space, const char* name);
VexaObject* vexa_exception_from_name_domain(VexaDomain* domain, VexaImage* image, const char* name_space,
                                            const char* name);
VexaObject* vexa_exception_from_token(VexaImage* image, uint32_t token);
VexaObject* vexa_exception_from_name_msg(VexaImage* image, const char* name_space, const char* name,
                                         const char* msg);
VexaObjectHandle vexa_exception_from_name_two_strings_checked(VexaImage* image, const char* name_space,
                                                              const char* name, VexaObjectHandle a1,
                                                              VexaObjectHandle a2, VexaError* error);
VexaObjectHandle vexa_exception_from_token_two_strings_checked(VexaImage* image, uint32_t token, VexaObjectHandle a1,
                                                               VexaObjectHandle a2, VexaError* error);
VexaObjectHandle vexa_corlib_exception_new_with_args(const char* name_space, const char* name, const char* arg1,
                                                     const char* arg2, VexaError* error);

// Creators of core-library exceptions.
VexaObject* vexa_get_exception_divide_by_zero(void);
VexaObject* vexa_get_exception_arithmetic(void);
VexaObject* vexa_get_exception_overflow(void);
VexaObject* vexa_get_exception_null_reference(void);
// A NullReferenceException with the message "Object reference not set to an
// instance of an object".
VexaObject* vexa_get_exception_null_reference_with_message(void);
VexaObject* vexa_get_exception_invalid_cast(void);
VexaObject* vexa_get_exception_index_out_of_range(void);
VexaObject* vexa_get_exception_array_type_mismatch(void);
VexaObject* vexa_get_exception_out_of_memory(void);
VexaObjectHandle vexa_get_exception_out_of_memory_handle(void);
VexaObject* vexa_get_exception_thread_abort(void);
VexaObjectHandle vexa_exception_new_thread_abort(VexaError* error);
VexaObject* vexa_get_exception_execution_engine(const char* msg);
VexaObject* vexa_get_exception_bad_image_format(const char* msg);
VexaObject* vexa_get_exception_type_load(VexaString* class_name, const char* assembly_name);
VexaObjectHandle vexa_exception_new_argument(const char* arg, const char* msg, VexaError* error);
VexaObjectHandle vexa_exception_new_argument_null(const char* arg, VexaError* error);
VexaObjectHandle vexa_exception_new_argument_out_of_range(const char* arg, const char* msg, VexaError* error);
VexaObject* vexa_get_exception_argument_out_of_range(const char* arg);
VexaObjectHandle vexa_get_exception_type_initialization_handle(const char* type_name, VexaObjectHandle inner,
                                                               VexaError* error);
VexaObjectHandle vexa_get_exception_reflection_type_load_checked(VexaObjectHandle types, VexaObjectHandle exceptions,
                                                                 VexaError* error);
VexaObjectHandle vexa_get_exception_runtime_wrapped_handle(VexaObjectHandle wrapped, VexaError* error);

// The message field of System.Exception (the second instance field).
void vexa_exception_set_message(VexaObject* exc, VexaString* message);
VexaString* vexa_exception_get_message(VexaObject* exc);
// Byte offset of that field in an exception object (wrappers store into it).
int32_t vexa_exception_message_offset(void);
// Clears the sixth and seventh instance fields of System.Exception (the trace
// recorded at a throw), so that a stored exception is thrown as a new one.
void vexa_exception_reset_trace(VexaObject* exc);

// Error setters.
void vexa_error_set_field_missing(VexaError* error, VexaClass* klass, const char* field_name, VexaType* sig_type,
                                  const char* msg_format, ...) __attribute__((format(printf, 5, 6)));
void vexa_error_set_method_missing(VexaError* error, VexaClass* klass, const char* method_name,
                                   VexaMethodSignature* sig, const char* msg_format, ...)
    __attribute__((format(printf, 5, 6)));
void vexa_error_set_bad_image_by_name(VexaError* error, const char* image_name, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_bad_image(VexaError* error, VexaImage* image, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_file_not_found(VexaError* error, const char* file_name, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_simple_file_not_found(VexaError* error, const char* assembly_name);
void vexa_error_set_argument_out_of_range(VexaError* error, const char* param_name, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));

// Error to exception.
VexaObject* vexa_error_convert_to_exception(VexaError* error);
VexaObject* vexa_error_prepare_exception(VexaError* error, VexaError* out_error);
VexaObjectHandle vexa_error_convert_to_exception_handle(VexaError* error);
// True when the record held an error whose exception is now the calling
// thread's pending exception.
bool vexa_error_set_pending_exception_slow(VexaError* error);
void vexa_error_raise_exception_deprecated(VexaError* error);

// Backtraces and the unhandled-exception report.
char* vexa_exception_get_managed_backtrace(VexaObject* exc);
char* vexa_exception_handle_get_native_backtrace(VexaObjectHandle exc);
void vexa_install_unhandled_exception_hook(VexaUnhandledExceptionFunc func, void* user_data);
[[noreturn]] void vexa_invoke_unhandled_exception_hook(VexaObject* exc);

}  // extern "C"
