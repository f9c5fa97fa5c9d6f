// Parameter marshalling: the dispatch that appends, for one parameter (or
// the return value) and one phase of a call, the IL converting it between
// its managed and native forms, and the emitters it dispatches to.
//
// Every emitter appends to the context's builder and returns the local that
// holds the converted value (conv_arg). Locals 0 and 1 (native ints) and 2
// (bool) are the wrapper's fixed structure-copy locals, local 3 its return
// value. An emitter never fails the build: a combination it cannot convert
// becomes a throw of MarshalDirectiveException raised when the wrapper runs.
#pragma once

#include <stdint.h>

#include "metadata/marshal/marshal-lightweight.h"
#include "metadata/marshal/marshal-vocabulary.h"
#include "metadata/marshal/method-builder.h"

extern "C" {

typedef struct EmitMarshalContext {
  VexaMethodBuilder* mb;
  VexaMethodSignature* sig;    // the managed signature
  VexaMethodPInvoke* piinfo;   // the platform-invoke method, or null
  int* orig_conv_args;         // per argument: a by-reference argument's native value on entry (0 = none)
  int retobj_var;              // local of a returned structure (0 = none)
  int vtaddr_var;              // local holding the address of a returned structure's buffer
  VexaClass* retobj_class;     // class of the returned structure
  VexaMethodSignature* csig;   // the native signature; conversions replace parameter types in it
  VexaImage* image;            // image for type-name lookups
  bool runtime_marshalling_enabled;
} EmitMarshalContext;

// The IL of parameter `argnum` (0 for the return value of the result
// actions) of type `t` for `action`. `conv_arg` is the local an earlier
// action of the same parameter returned (0 for the first); the conv-in
// actions may store through `conv_arg_type` the type the native side sees.
int vexa_emit_marshal(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                      VexaType** conv_arg_type, MarshalAction action);

// The emitters of scalars (integers, floating point, native ints, function
// pointers) and of the directive exception; lightweight slots too, so that
// the dispatch with runtime marshalling off can reach them.
int emit_marshal_scalar_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action);
// "Error marshalling parameter #%d: %s", or "Error marshalling return value:
// %s" for argument 0.
void emit_marshal_directive_exception_ilgen(EmitMarshalContext* m, int argnum, const char* msg);

int emit_marshal_char_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                            VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_boolean_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                               VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_string_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_asany_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_vtype_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_object_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_array_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                             VexaType** conv_arg_type, MarshalAction action);
// Whether a structure of the class crosses unchanged: explicit layout, an
// enum, or blittable.
bool vexa_marshal_vtype_passes_as_is(VexaClass* klass);
// Whether a class parameter or result has a conversion from native code:
// delegates and classes with sequential or explicit layout.
bool vexa_marshal_object_converts_from_native(VexaClass* klass);
// Whether a StringBuilder parameter has a conversion from native code: by
// value, in the UTF-8 encodings.
bool vexa_marshal_stringbuilder_converts_from_native(VexaType* t, VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                     bool is_result);
// Whether a SafeHandle parameter (or result) of the class has a conversion
// from native code: a result always; a parameter when the wrapper can make
// the class (not abstract, with a parameterless constructor), or by
// reference and [Out] only.
bool vexa_marshal_safehandle_converts_from_native(VexaType* t, bool is_result);
// Whether an array parameter (or result) has a conversion from native code:
// by value with an LPARRAY descriptor that gives its length, of blittable
// elements or strings; a result, of strings.
bool vexa_marshal_array_converts_from_native(VexaType* t, VexaMarshalSpec* spec, VexaMethodSignature* sig,
                                             bool is_result);
// Why a by-value or by-reference array parameter has no conversion from
// native code, in the array conversion's own words; null when it converts or
// when no specific text applies (a string element type without a conversion).
const char* vexa_marshal_array_from_native_refusal(VexaType* t, VexaMarshalSpec* spec, VexaMethodSignature* sig);
// SafeHandle subclasses cross as their handle, counted in use during the
// call; HandleRef values as their handle field.
int emit_marshal_safehandle_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                                  int conv_arg, VexaType** conv_arg_type, MarshalAction action);
int emit_marshal_handleref_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                                 int conv_arg, VexaType** conv_arg_type, MarshalAction action);
// Parameters with a custom marshaler: converted by the ICustomMarshaler
// instance of the class the descriptor names.
int emit_marshal_custom_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec, int conv_arg,
                              VexaType** conv_arg_type, MarshalAction action);
// Parameters whose conversion is not built (those the native-to-managed
// getter refuses, and a structure result without its native address):
// conv-in and conv-result throw.
int emit_marshal_not_built_ilgen(EmitMarshalContext* m, int argnum, VexaType* t, VexaMarshalSpec* spec,
                                 int conv_arg, VexaType** conv_arg_type, MarshalAction action);

// The native-side type of a bool marshalled by the descriptor `spec` (null: a 4-byte
// BOOL); VARIANTBOOL writes ldc.i4.m1 through `ldc_op` as its true value.
VexaClass* vexa_marshal_boolean_conv_in_get_local_type(VexaMarshalSpec* spec, uint8_t* ldc_op);
// The class of the native value a reverse wrapper reads for a bool, with
// its load opcode through `ldind_op` (left unchanged for a 4-byte form).
VexaClass* vexa_marshal_boolean_managed_conv_in_get_conv_arg_class(VexaMarshalSpec* spec, uint8_t* ldind_op);

// String encodings and conversion kinds of a parameter.
bool vexa_pinvoke_is_unicode(VexaMethodPInvoke* piinfo);
VexaMarshalNative vexa_marshal_get_string_encoding(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec);
VexaMarshalConv vexa_marshal_get_string_to_ptr_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec);
VexaMarshalConv vexa_marshal_get_ptr_to_string_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                    bool* need_free);
VexaMarshalConv vexa_marshal_get_stringbuilder_to_ptr_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec);
VexaMarshalConv vexa_marshal_get_ptr_to_stringbuilder_conv(VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec,
                                                           bool* need_free);
bool vexa_marshal_need_free(VexaType* t, VexaMethodPInvoke* piinfo, VexaMarshalSpec* spec);

}  // extern "C"
