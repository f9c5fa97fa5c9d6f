// Unsafe accessors: a method that carries
// System.Runtime.CompilerServices.UnsafeAccessorAttribute is compiled as a
// wrapper that reaches a member of another type. These are the attribute's
// kind and optional member name, and the search for the target constructor or
// method whose signature matches the accessor's.
#pragma once

#include <stdint.h>

#include "metadata/types/class-record.h"
#include "utils/error.h"

extern "C" {

// True when `method` carries the attribute and its data was read: `*kind`
// gets the accessor kind as the attribute stores it, `*member_name` the Name
// property copied into the method's memory manager (left as the caller set it
// when the attribute names no member). A malformed blob gives false with no
// error.
bool vexa_method_get_unsafe_accessor_attr_data(VexaMethod* method, int32_t* kind, const char** member_name,
                                               VexaError* error);
// The method of `klass` named `member_name` whose signature matches `sig`,
// with custom modifiers deciding only between otherwise equal candidates; the
// result belongs to `in_class` (for a generic target, an instance of
// `klass`). Null without an error when nothing matches; null with
// AmbiguousMatchException when two candidates match exactly.
VexaMethod* vexa_unsafe_accessor_find_method(VexaClass* klass, const char* member_name, VexaMethodSignature* sig,
                                             VexaClass* in_class, VexaError* error);
// The same search for the constructor (".ctor").
VexaMethod* vexa_unsafe_accessor_find_ctor(VexaClass* klass, VexaMethodSignature* sig, VexaClass* in_class,
                                           VexaError* error);

}  // extern "C"
