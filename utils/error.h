/*
 * VexaError: the record through which fallible runtime operations report
 * failure.
 *
 * The caller owns the record (as a rule a local variable), initialises it
 * (error_init: code and flags 0), passes its address last, and afterwards
 * tests it (is_ok). A failing callee stores an error code, the names that
 * identify what failed and a message; the caller hands the failure upward,
 * converts it into a managed exception, keeps a boxed copy of it in an image's
 * pool, or releases it with vexa_error_cleanup.
 *
 * Conditions of a record: initialised and empty (code 0), holding an error
 * (codes 1-14), cleaned up (code 0xFFFF, must be initialised again before
 * reuse). A setter on a record that already holds an error first releases
 * what that error owned. Allocation failures inside the error machinery never
 * stop the process: they set the "incomplete" flag and leave the text null.
 */
#ifndef VEXA_UTILS_ERROR_H
#define VEXA_UTILS_ERROR_H

#include <stdarg.h>
#include <stdbool.h>
#include <stdint.h>

#include "utils/type-system-names.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
  VEXA_ERROR_NONE = 0,
  VEXA_ERROR_MISSING_METHOD = 1,
  VEXA_ERROR_MISSING_FIELD = 2,
  VEXA_ERROR_TYPE_LOAD = 3,
  VEXA_ERROR_FILE_NOT_FOUND = 4,
  VEXA_ERROR_BAD_IMAGE = 5,
  VEXA_ERROR_OUT_OF_MEMORY = 6,
  VEXA_ERROR_ARGUMENT = 7,
  VEXA_ERROR_NOT_VERIFIABLE = 8,
  VEXA_ERROR_GENERIC = 9,
  VEXA_ERROR_EXCEPTION_INSTANCE = 10,
  VEXA_ERROR_ARGUMENT_NULL = 11,
  VEXA_ERROR_INVALID_PROGRAM = 12,
  VEXA_ERROR_MEMBER_ACCESS = 13,
  VEXA_ERROR_ARGUMENT_OUT_OF_RANGE = 14,
  VEXA_ERROR_CLEANUP_CALLED_SENTINEL = 0xFFFF
} VexaErrorCode;

/* Flag bits. */
enum {
  VEXA_ERROR_FREE_STRINGS = 0x0001, /* the record owns its names and first argument */
  VEXA_ERROR_INCOMPLETE = 0x0002,   /* allocating a text failed */
  VEXA_ERROR_BOXED = 0x0004         /* an immutable copy in an image's pool */
};

/* The callers' view: opaque storage of the same size as the internal record. */
typedef struct {
  uint16_t error_code;
  uint16_t private_flags;
  void* hidden[9];
} VexaError;

/* The copy of an error kept in an image's memory pool. */
typedef struct VexaErrorBoxed VexaErrorBoxed;

/* Initialises a record: code and flags 0 (one 32-bit store). */
static inline void error_init(VexaError* error) {
  error->error_code = VEXA_ERROR_NONE;
  error->private_flags = 0;
}
/* Stops the process: a cleaned-up record was tested or read without being
 * initialised again. */
void vexa_error_reused_after_cleanup(const VexaError* error);
/* In checking builds (debug and sanitizer builds) testing a cleaned-up record
 * stops at once, where the reuse happens, instead of reading as a failure and
 * stopping later in a setter. */
static inline bool is_ok(const VexaError* error) {
#ifdef VEXA_CHECK_ERROR_REUSE
  if (error->error_code == VEXA_ERROR_CLEANUP_CALLED_SENTINEL) vexa_error_reused_after_cleanup(error);
#endif
  return error->error_code == VEXA_ERROR_NONE;
}

void vexa_error_set_error(VexaError* error, int error_code, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_type_load_class(VexaError* error, VexaClass* klass, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_vset_type_load_class(VexaError* error, VexaClass* klass, const char* msg_format, va_list args)
    __attribute__((format(printf, 3, 0)));
/* Takes over type_name and assembly_name (heap texts); cleanup frees them. */
void vexa_error_set_type_load_name(VexaError* error, char* type_name, char* assembly_name, const char* msg_format,
                                   ...) __attribute__((format(printf, 4, 5)));
/* Takes over message (a heap text) without copying. */
void vexa_error_set_specific(VexaError* error, int error_code, char* message);
/* name_space and name are borrowed: they must outlive the record. */
void vexa_error_set_generic_error(VexaError* error, const char* name_space, const char* name, const char* msg_format,
                                  ...) __attribute__((format(printf, 4, 5)));
void vexa_error_set_not_implemented(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
// The one way to say that a feature is not built yet: the message names the
// feature ("<feature> is not built yet"). vexa_error_set_not_built sets
// NotImplementedException with it; vexa_error_set_not_built_unsupported sets
// NotSupportedException, for the paths whose callers expect that error (the
// JIT front end, the interpreter, reflection emit); vexa_not_built_message
// returns the text (vexaeg_g_free) for a path that stops, warns or emits IL.
char* vexa_not_built_message(const char* feature_format, ...) __attribute__((format(printf, 1, 2)));
void vexa_error_set_not_built(VexaError* error, const char* feature_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_not_built_unsupported(VexaError* error, const char* feature_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_execution_engine(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_not_supported(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_ambiguous_implementation(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_invalid_operation(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_invalid_cast(VexaError* error);
void vexa_error_set_invalid_program(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_member_access(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
void vexa_error_set_out_of_memory(VexaError* error, const char* msg_format, ...)
    __attribute__((format(printf, 2, 3)));
/* The parameter name is borrowed. */
void vexa_error_set_argument_format(VexaError* error, const char* argument, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_argument(VexaError* error, const char* argument, const char* msg);
void vexa_error_set_argument_null(VexaError* error, const char* argument, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_not_verifiable(VexaError* error, VexaMethod* method, const char* msg_format, ...)
    __attribute__((format(printf, 3, 4)));
void vexa_error_set_exception_instance(VexaError* error, VexaObject* exc);
/* exc is a handle: the address of a slot holding the exception object. */
void vexa_error_set_exception_handle(VexaError* error, VexaObject** exc);
/* Stores a copy of the text as the first constructor argument; afterwards the
 * record owns all its names. */
void vexa_error_set_first_argument(VexaError* error, const char* first_argument);

int vexa_error_get_error_code(VexaError* error);
const char* vexa_error_get_exception_name(VexaError* error);
const char* vexa_error_get_exception_name_space(VexaError* error);
/* The message; for codes other than 1, 2, 4 and 5 the long form with the
 * assembly, type and member names, built once and cached in the record. */
const char* vexa_error_get_message(VexaError* error);

void vexa_error_cleanup(VexaError* error);
/* dest receives everything src held; src is left initialised and empty. */
void vexa_error_move(VexaError* dest, VexaError* src);

VexaErrorBoxed* vexa_error_box(const VexaError* error, VexaImage* image);
bool vexa_error_set_from_boxed(VexaError* error, const VexaErrorBoxed* from);

#ifdef __cplusplus
}
#endif

#endif /* VEXA_UTILS_ERROR_H */
