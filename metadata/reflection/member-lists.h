// The method list behind RuntimeType.GetMethodsByName_native, for other
// callers of the runtime.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "utils/error.h"

typedef struct VexaClass VexaClass;

// The methods of `klass` and (unless DeclaredOnly) its parents that match the
// binding flags `bflags` and, for a list kind other than 0, `name`; an
// overridden method is listed once. Constructors only with `allow_ctors`.
// Null with the class's load failure in `error`.
GPtrArray* vexa_class_get_methods_by_name(VexaClass* klass, const char* name, uint32_t bflags, uint32_t list_kind,
                                          bool allow_ctors, VexaError* error);
