// The field-by-field conversion of a structure or formatted class between
// a managed address and a native address, which the structure wrappers and
// the parameter conversions share, and the JIT internal call behind each
// conversion kind.
#pragma once

#include "metadata/loader/marshal-descriptor.h"
#include "metadata/marshal/method-builder.h"

extern "C" {

// Wrapper locals 0 (source address) and 1 (destination address), both
// native ints, and 2 (the delete-old flag, to native only) must exist. To
// managed converts native at local 0 into managed at local 1; to native the
// reverse. Both locals advance past the class.
void vexa_marshal_shared_emit_struct_conv(VexaMethodBuilder* mb, VexaClass* klass, int to_object);
// `offset_of_first_child_field`: the managed size the parent part
// occupies; `native_type`: the native type of char fields, or -1.
void vexa_marshal_shared_emit_struct_conv_full(VexaMethodBuilder* mb, VexaClass* klass, int to_object,
                                               int offset_of_first_child_field, int native_type);
void vexa_marshal_shared_emit_ptr_to_object_conv(VexaMethodBuilder* mb, VexaType* type, VexaMarshalConv conv,
                                                 VexaMarshalSpec* mspec);
void vexa_marshal_shared_emit_object_to_ptr_conv(VexaMethodBuilder* mb, VexaType* type, VexaMarshalConv conv,
                                                 VexaMarshalSpec* mspec);
// The JIT internal-call id of a conversion; `ind_store_type` receives the
// store opcode of its result (stind.ref for a managed result, else stind.i).
int vexa_marshal_shared_conv_to_icall(VexaMarshalConv conv, int* ind_store_type);
// The managed offset (header excluded) of the class's first instance field.
int vexa_marshal_shared_offset_of_first_nonstatic_field(VexaClass* klass);
// A throw of MarshalDirectiveException with the message (copied; `msg` is freed).
void vexa_marshal_shared_mb_emit_exception_marshal_directive(VexaMethodBuilder* mb, char* msg);
void vexa_mb_emit_auto_layout_exception(VexaMethodBuilder* mb, VexaClass* klass);
// cpblk (destination, source, size on the stack).
void vexa_marshal_emit_cpblk(VexaMethodBuilder* mb);

}  // extern "C"
