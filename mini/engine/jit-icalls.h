// The JIT helper internal calls compiled code calls for operations too large
// or too rare to emit inline: multi-dimensional array creation, unsigned and
// overflow-checked float conversions, cast checks with a one-word cache, the
// array-store check, static-field addresses, class initialisation, tokens,
// string literals and the core library's exceptions.
//
// A helper never unwinds: a failure becomes the thread's pending exception
// and the helper returns null, 0 or nothing; the wrapper around the call, or
// the check after it, raises it.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "metadata/objects/object-layout.h"

typedef struct VexaClassField VexaClassField;

extern "C" {

// Conversions, bit for bit as the x86-64 truncating conversions give them.
uint64_t vexa_fconv_u8(double v);
uint64_t vexa_rconv_u8(float v);
uint32_t vexa_fconv_u4(double v);
uint32_t vexa_rconv_u4(float v);
int64_t vexa_fconv_ovf_i8(double v);
int64_t vexa_rconv_ovf_i8(float v);
uint64_t vexa_fconv_ovf_u8(double v);
uint64_t vexa_rconv_ovf_u8(float v);
double vexa_conv_to_r8_un(uint32_t v);
double vexa_fmod(double a, double b);
double vexa_ckfinite(double d);

// Arrays: `params` holds `pcount` native words, the lengths (and, with
// 2 x rank values, the lower bounds first).
VexaArray* vexa_array_new_n_icall(VexaMethod* cm, int pcount, intptr_t* params);
VexaArray* vexa_array_new_1(VexaMethod* cm, uint32_t length);
VexaArray* vexa_array_new_2(VexaMethod* cm, uint32_t length1, uint32_t length2);
VexaArray* vexa_array_new_3(VexaMethod* cm, uint32_t length1, uint32_t length2, uint32_t length3);
VexaArray* vexa_array_new_4(VexaMethod* cm, uint32_t length1, uint32_t length2, uint32_t length3, uint32_t length4);

// Casts. The castclass cache holds the vtable of the last object that
// passed; the isinst cache a vtable with bit 0 set when that object failed.
VexaObject* vexa_object_castclass_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache);
VexaObject* vexa_object_isinst_with_cache(VexaObject* obj, VexaClass* klass, uintptr_t* cache);
VexaObject* vexa_object_castclass_unbox(VexaObject* obj, VexaClass* klass);
void vexa_helper_stelem_ref_check(VexaArray* array, VexaObject* val);
void vexa_gsharedvt_value_copy(void* dest, void* src, VexaClass* klass);
// constrained. calls on a receiver of a type parameter in gsharedvt code,
// `info` being the call's constrained-call record: the fast one answers the
// override's code and the receiver to pass (null: take the slow one); the
// slow one makes the call through runtime invoke and answers its result
// boxed. `deref` holds a byte per argument (null: none), `args` the
// arguments' addresses.
void* vexa_gsharedvt_constrained_call_fast(void* receiver_addr, void* info, void** out_receiver);
VexaObject* vexa_gsharedvt_constrained_call(void* receiver_addr, VexaMethod* cmethod, VexaClass* klass, void* info,
                                            uint8_t* deref, void** args);

// Class data and tokens.
void* vexa_class_static_field_address(VexaClassField* field);
void ves_icall_runtime_class_init(VexaVTable* vtable);
void vexa_generic_class_init(VexaVTable* vtable);
void* vexa_ldtoken_wrapper(VexaImage* image, int token, VexaGenericContext* context);
void* vexa_ldtoken_wrapper_generic_shared(VexaImage* image, int token, VexaMethod* method);
VexaString* vexa_helper_ldstr(VexaImage* image, uint32_t idx);
VexaString* vexa_helper_ldstr_vandilet(uint32_t idx);
VexaObject* vexa_helper_newobj_vandilet(uint32_t index);

// Exceptions: the core library's exception of a TypeDef token, to throw;
// the throw helpers set the pending exception.
VexaObject* vexa_create_corlib_exception_0(uint32_t token);
VexaObject* vexa_create_corlib_exception_1(uint32_t token, VexaString* arg);
VexaObject* vexa_create_corlib_exception_2(uint32_t token, VexaString* arg1, VexaString* arg2);
void vexa_throw_ambiguous_implementation(void);
void vexa_throw_method_access(VexaMethod* caller, VexaMethod* callee);
void vexa_throw_bad_image(void);
void vexa_throw_not_supported(void);
void vexa_throw_platform_not_supported(void);
void vexa_throw_invalid_program(const char* msg);

void vexa_break(void);
void vexa_dummy_jit_icall(void);
[[noreturn]] void vexa_dummy_runtime_init_callback(void);

// The function of a helper of this file by JIT internal-call id, or null.
const void* mini_jit_helper_address(int jit_icall_id);
}
