// Generic sharing: which instantiations of a method may run one compiled body,
// the shared form of a method (its type arguments replaced by shared type
// parameters that name what kind of argument they stand for), and the type
// questions code generation asks about shared types. The runtime generic
// context through which shared code finds its real instantiation is in
// rgctx.h.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/ir/engine-services.h"
#include "utils/error.h"

extern "C" {

// Which kind of type parameter a value depends on (bits of a context-use value).
enum { VEXA_GENERIC_CONTEXT_USED_CLASS = 1, VEXA_GENERIC_CONTEXT_USED_METHOD = 2 };

// Process-wide switches, written during start-up or option parsing.
void vexa_set_generic_sharing_supported(int supported);
void vexa_set_generic_sharing_vt_supported(int supported);
int vexa_class_generic_sharing_enabled(VexaClass* klass);
int mini_class_generic_sharing_enabled(VexaClass* klass);

// The generic contexts of methods and classes (which type parameters they
// depend on is asked through mini/ir/engine-services.h).
VexaGenericContext* mini_method_get_context(VexaMethod* method);
VexaGenericContext* mini_class_get_context(VexaClass* klass);
VexaMethod* vexa_method_get_declaring_generic_method(VexaMethod* method);
int vexa_method_is_generic_impl(VexaMethod* method);
int mini_method_is_default_method(VexaMethod* method);
int mini_method_needs_mrgctx(VexaMethod* method);

// Sharability.
int vexa_method_is_generic_sharable_full(VexaMethod* method, int allow_type_vars, int allow_partial,
                                         int allow_gsharedvt);
int vexa_method_is_generic_sharable(VexaMethod* method, int allow_type_vars);
int vexa_method_needs_static_rgctx_invoke(VexaMethod* method, int allow_type_vars);
int mini_is_gsharedvt_sharable_method(VexaMethod* method);
int vexa_generic_context_is_sharable_full(VexaGenericContext* context, int allow_type_vars, int allow_partial);

// Shared methods and shared type parameters (mode bit 0: gsharedvt).
VexaMethod* mini_get_shared_method_full(VexaMethod* method, int mode, VexaError* error);
VexaMethod* mini_method_to_shared(VexaMethod* method);
VexaType* mini_get_shared_gparam(VexaType* t, VexaType* constraint);
// The definition's parameter a shared type parameter was copied from (null
// for any other parameter).
VexaGenericParam* mini_shared_gparam_parent(VexaGenericParam* param);

// The method of `klass` that corresponds to `method`'s definition (an
// inflated method's method instantiation kept); null when the class has
// none or on an error.
VexaMethod* vexa_class_get_method_generic(VexaClass* klass, VexaMethod* method, VexaError* error);

// Type questions about possibly shared types.
VexaType* mini_type_get_underlying_type(VexaType* type);
// The size a value of the type takes on the managed stack, with its
// alignment; `pinvoke` asks for its native size instead.
int mini_type_stack_size(VexaType* t, int* align);
int mini_type_stack_size_full(VexaType* t, uint32_t* align, int pinvoke);
int mini_type_is_reference(VexaType* type);
int mini_type_is_vtype(VexaType* type);
int mini_is_gsharedvt_type(VexaType* type);
int mini_is_gsharedvt_klass(VexaClass* klass);
int mini_is_gsharedvt_gparam(VexaType* type);
int mini_is_gsharedvt_inst(VexaGenericInst* inst);
int mini_is_gsharedvt_variable_klass(VexaClass* klass);
int mini_is_gsharedvt_signature(VexaMethodSignature* sig);
int mini_is_gsharedvt_variable_signature(VexaMethodSignature* sig);
}
