// Unsafe-accessor wrappers: the body of a static extern method marked with
// UnsafeAccessorAttribute, which reaches a constructor, method or field of
// another type with visibility checks skipped. A declaration that names no
// usable member still gets a wrapper: its body throws the matching exception
// when called.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/marshal/method-builder.h"
#include "utils/error.h"

extern "C" {

// Accessor kinds as the attribute stores them.
enum {
  VEXA_UNSAFE_ACCESSOR_CTOR = 0,
  VEXA_UNSAFE_ACCESSOR_METHOD = 1,
  VEXA_UNSAFE_ACCESSOR_STATIC_METHOD = 2,
  VEXA_UNSAFE_ACCESSOR_FIELD = 3,
  VEXA_UNSAFE_ACCESSOR_STATIC_FIELD = 4,
};

// The search for the target method of an accessor: the method of `klass`
// named `name` whose signature matches `sig`, belonging to `in_class`; null
// without an error when nothing matches. Reflection installs it (the
// marshalling layer sits below reflection); without it every method and
// constructor accessor throws MissingMethodException. Weak, so that a program
// with reflection but without this layer links (the address is then null).
typedef VexaMethod* (*VexaUnsafeAccessorFind)(VexaClass* klass, const char* name, VexaMethodSignature* sig,
                                              VexaClass* in_class, VexaError* error);
__attribute__((weak)) void vexa_marshal_install_unsafe_accessor_find(VexaUnsafeAccessorFind find);

// The wrapper of `accessor` (cached per accessor). A null member name with a
// kind other than the constructor's stands for the accessor's own name.
VexaMethod* vexa_marshal_get_unsafe_accessor_wrapper(VexaMethod* accessor, int32_t kind, const char* member_name);

// The emitter of the table's unsafe-accessor slot; `args` is an
// UnsafeAccessorWrapperArgs.
typedef struct UnsafeAccessorWrapperArgs {
  VexaMethod* accessor;
  VexaMethodSignature* sig;
  VexaGenericContext* context;
  int32_t kind;
  const char* member_name;
} UnsafeAccessorWrapperArgs;
void emit_unsafe_accessor_wrapper_ilgen(VexaMethodBuilder* mb, const void* args);

}  // extern "C"
