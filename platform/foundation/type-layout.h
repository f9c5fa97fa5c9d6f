// The size and alignment a C compiler gives a type described by an
// Objective-C type encoding, as NSValue and NSMethodSignature need them.
#pragma once

#include <stddef.h>

// Reads the type at the start of `type` (qualifiers included, frame-offset
// digits not) and answers the position after it, with its size and
// alignment; null when the encoding is malformed or names a type the
// platform has no layout for.
const char* vexa_ns_type_layout(const char* type, size_t* size, size_t* align);
