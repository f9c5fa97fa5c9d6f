// Fixed-size buffers inside structures: a value-type field marked with
// System.Runtime.CompilerServices.FixedBufferAttribute(element type, length)
// stands for `length` elements laid out one after another, and crosses to
// native memory element by element (or as one block when the element is
// blittable) instead of as its wrapper structure.
#pragma once

#include <stdint.h>

#include "metadata/marshal/method-builder.h"

extern "C" {

// True when the field carries the attribute with a primitive element type
// and a length whose elements fit the field's managed size.
bool vexa_marshal_shared_get_fixed_buffer_attr(VexaClassField* field, VexaType** etype, int32_t* len);
// The bytes one element takes in native memory (its alignment too): an
// 8-bit character when the buffer's class is not Unicode, else the
// element's own size.
int32_t vexa_marshal_fixed_buffer_native_element_size(VexaType* field_type, VexaType* etype);
// Copies the buffer between locals 0 (source) and 1 (destination); both
// locals are left as they were. `usize` receives the native bytes used.
void vexa_marshal_shared_emit_fixed_buf_conv(VexaMethodBuilder* mb, VexaType* type, VexaType* etype, int32_t len,
                                             int to_object, int32_t* usize);

}  // extern "C"
