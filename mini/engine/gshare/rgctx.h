// Runtime generic contexts: the table of instantiation-dependent values that
// shared code reads (a class, a vtable, a method's code, a field offset ...),
// computed for one instantiation from a template entry. Compiled shared
// methods receive a method rgctx filled at once on first entry
// (mini_init_method_rgctx); the lazily grown class and method rgctx arrays and
// the per-class templates serve lazy-fetch stubs.
#pragma once

#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/ir/rgctx-records.h"
#include "utils/error.h"

typedef struct VexaMemoryManager VexaMemoryManager;
typedef struct VexaImage VexaImage;

extern "C" {

// One class's templates (per generic type definition): the class-slot list
// and, by method type-argument count - 1, the method-slot lists.
typedef struct VexaRgctxTemplate {
  VexaClass* next_subclass;
  VexaRgctxInfoTemplate* infos;
  VexaRgctxInfoTemplate** method_templates;
  int32_t method_template_count;
} VexaRgctxTemplate;

// The value of a constrained-call entry (kind 38): how gsharedvt code makes a
// constrained. call on a receiver of the instantiated class. call_type is one
// of the VEXA_CONSTRAINED_CALL_* values; method and code name the override
// the call reaches directly (null for a call that goes through the vtable).
enum {
  VEXA_CONSTRAINED_CALL_VTYPE = 1,        // the value type's own override, receiver by address
  VEXA_CONSTRAINED_CALL_REF = 2,          // a reference type (or sealed class): the override, receiver by value
  VEXA_CONSTRAINED_CALL_BOXED_VTYPE = 3,  // an override on object/Enum/ValueType: the receiver is boxed first
  VEXA_CONSTRAINED_CALL_VIRTUAL = 4,      // an ordinary virtual call
};
typedef struct VexaGsharedvtConstrainedCallInfo {
  int32_t call_type;
  VexaClass* klass;
  VexaMethod* method;
  void* code;
} VexaGsharedvtConstrainedCallInfo;

// Start-up: counters, the image-unload hook, the gsharedvt caches' lock.
void vexa_generic_sharing_init(void);
// Counts one gsharedvt transition stub ("GSHAREDVT num trampolines").
void mini_gsharedvt_count_trampoline(void);

// The generic-context argument of a shared method (its class's vtable when it
// needs no method rgctx).
void* mini_method_get_rgctx(VexaMethod* method);
// Fills a method rgctx once from the entries its compiled method asks for.
void mini_init_method_rgctx(VexaMrgctx* mrgctx, VexaGSharedMethodInfo* info);
// An entry's value for an instantiation (errors are fatal), and the form that
// reports them.
void* mini_instantiate_gshared_info(VexaRgctxInfoTemplate* entry, VexaGenericContext* context, VexaClass* klass);
void* instantiate_info(VexaMemoryManager* mm, VexaRgctxInfoTemplate* entry, VexaGenericContext* context,
                       VexaClass* klass, VexaError* error);

// The lazy scheme: a slot's value, computed and stored on first request.
void* vexa_class_fill_runtime_generic_context(VexaVTable* class_vtable, uint32_t slot, VexaError* error);
void* vexa_method_fill_runtime_generic_context(VexaMrgctx* mrgctx, uint32_t slot, VexaError* error);
VexaRgctxTemplate* vexa_class_get_runtime_generic_context_template(VexaClass* klass);
void rgctx_template_set_slot(VexaImage* image, VexaRgctxTemplate* rgctx_template, int type_argc, int slot,
                             void* data, VexaRgctxInfoType info_type);
// The first class of the chain of subclasses whose parent has that generic
// definition (each template links the next).
VexaClass* vexa_class_first_generic_subclass(VexaClass* parent_definition);
// Image-unload hook: drops the unloaded image's classes from the subclass
// chains, and the chains of its own parent definitions.
void vexa_class_unregister_image_generic_subclasses(VexaImage* image, void* user_data);

int vexa_class_rgctx_get_array_size(int n, int is_method);
const char* vexa_rgctx_info_type_to_str(int info_type);
int mini_rgctx_info_type_to_patch_info_type(int info_type);
}
