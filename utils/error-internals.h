/*
 * The internal layout behind VexaError, and the boxed copy. Read by the error
 * record's own code, by the conversion into managed exceptions and by tests.
 */
#ifndef VEXA_UTILS_ERROR_INTERNALS_H
#define VEXA_UTILS_ERROR_INTERNALS_H

#include <stddef.h>

#include "utils/collector-services.h"
#include "utils/error.h"

typedef struct {
  uint16_t error_code;
  uint16_t flags;
  const char* type_name;
  const char* assembly_name;
  const char* member_name;
  const char* exception_name_space;
  const char* exception_name;
  union {
    /* Code 10: keeps the exception object alive. */
    VexaGCHandle exception_handle;
    /* Every other code: the class that failed (or the method's class). */
    VexaClass* klass;
  } exn;
  char* full_message;
  char* full_message_with_fields;
  const char* first_argument;
} VexaErrorInternal;

struct VexaErrorBoxed {
  VexaErrorInternal hidden;
  VexaImage* image; /* the pool that holds the copy and all its texts */
};

#ifdef __cplusplus
static_assert(sizeof(VexaErrorInternal) == sizeof(VexaError), "VexaError must match its internal view");
static_assert(offsetof(VexaErrorInternal, flags) == offsetof(VexaError, private_flags), "flags position");
#endif

#endif /* VEXA_UTILS_ERROR_INTERNALS_H */
