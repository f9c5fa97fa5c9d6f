// Wrapper kinds, the wrapper info every wrapper carries, the wrapper caches
// of images and memory managers, the marshal mutex that guards them, and the
// helpers the wrapper getters share.
//
// Every getter follows one protocol: look the key up under the marshal mutex,
// build outside it, look up again and insert under it; the first insertion
// wins and a loser frees its own method.
#pragma once

#include <stdint.h>

#include "eglib/hash-table.h"
#include "metadata/loader/marshal-wrappers.h"
#include "metadata/marshal/jit-icall-registration.h"
#include "metadata/marshal/method-builder.h"
#include "metadata/services/startup-services.h"
#include "utils/atomic.h"

extern "C" {

typedef enum {
  VEXA_WRAPPER_DELEGATE_INVOKE = 1,
  VEXA_WRAPPER_DELEGATE_BEGIN_INVOKE = 2,
  VEXA_WRAPPER_DELEGATE_END_INVOKE = 3,
  VEXA_WRAPPER_RUNTIME_INVOKE = 4,
  VEXA_WRAPPER_NATIVE_TO_MANAGED = 5,
  VEXA_WRAPPER_MANAGED_TO_NATIVE = 6,
  VEXA_WRAPPER_MANAGED_TO_MANAGED = 7,
  VEXA_WRAPPER_SYNCHRONIZED = 8,
  VEXA_WRAPPER_DYNAMIC_METHOD = 9,
  VEXA_WRAPPER_CASTCLASS = 10,
  VEXA_WRAPPER_STELEMREF = 11,
  VEXA_WRAPPER_UNBOX = 12,
  VEXA_WRAPPER_WRITE_BARRIER = 13,
  VEXA_WRAPPER_OTHER = 14,
  VEXA_WRAPPER_COMINTEROP_INVOKE = 15,
  VEXA_WRAPPER_COMINTEROP = 16,
  VEXA_WRAPPER_ALLOC = 17,
} VexaWrapperType;
static_assert(VEXA_WRAPPER_ALLOC + 1 == VEXA_WRAPPER_NUM);

// Numbers 4-6 and 27-30 are not built here but stay reserved: the JIT and
// the AOT support share the numbering.
typedef enum {
  WRAPPER_SUBTYPE_NONE = 0,
  WRAPPER_SUBTYPE_ELEMENT_ADDR = 1,
  WRAPPER_SUBTYPE_STRING_CTOR = 2,
  WRAPPER_SUBTYPE_VIRTUAL_STELEMREF = 3,
  WRAPPER_SUBTYPE_PTR_TO_STRUCTURE = 7,
  WRAPPER_SUBTYPE_STRUCTURE_TO_PTR = 8,
  WRAPPER_SUBTYPE_CASTCLASS_WITH_CACHE = 9,
  WRAPPER_SUBTYPE_ISINST_WITH_CACHE = 10,
  WRAPPER_SUBTYPE_RUNTIME_INVOKE_NORMAL = 11,
  WRAPPER_SUBTYPE_RUNTIME_INVOKE_DYNAMIC = 12,
  WRAPPER_SUBTYPE_RUNTIME_INVOKE_DIRECT = 13,
  WRAPPER_SUBTYPE_RUNTIME_INVOKE_VIRTUAL = 14,
  WRAPPER_SUBTYPE_ICALL_WRAPPER = 15,
  WRAPPER_SUBTYPE_NATIVE_FUNC = 16,
  WRAPPER_SUBTYPE_NATIVE_FUNC_AOT = 17,
  WRAPPER_SUBTYPE_NATIVE_FUNC_INDIRECT = 18,
  WRAPPER_SUBTYPE_PINVOKE = 19,
  WRAPPER_SUBTYPE_SYNCHRONIZED_INNER = 20,
  WRAPPER_SUBTYPE_GSHAREDVT_IN = 21,
  WRAPPER_SUBTYPE_GSHAREDVT_OUT = 22,
  WRAPPER_SUBTYPE_ARRAY_ACCESSOR = 23,
  WRAPPER_SUBTYPE_GENERIC_ARRAY_HELPER = 24,
  WRAPPER_SUBTYPE_DELEGATE_INVOKE_VIRTUAL = 25,
  WRAPPER_SUBTYPE_DELEGATE_INVOKE_BOUND = 26,
  WRAPPER_SUBTYPE_AOT_INIT = 31,
  WRAPPER_SUBTYPE_LLVM_FUNC = 32,
  WRAPPER_SUBTYPE_UNSAFE_ACCESSOR = 33,
} VexaWrapperSubtype;

typedef struct VexaWrapperInfo {
  int32_t subtype;
  union {
    struct { VexaMethod* method; } method;
    struct { VexaMethod* method; VexaClass* klass; } native_to_managed;  // klass: the delegate class or null
    struct { uint32_t rank; uint32_t elem_size; } element_addr;
    struct { uint32_t kind; } virtual_stelemref;
    struct { VexaMethod* method; VexaMethodSignature* sig; } runtime_invoke;
    struct { uint32_t jit_icall_id; } icall;
    struct { VexaClass* klass; const char* name; VexaMethod* method; } generic_array_helper;
    struct { uint32_t kind; } aot_init;
    struct { uint32_t kind; } llvm_func;
    struct { VexaMethod* method; int32_t kind; const char* member_name; } unsafe_accessor;
    void* words[3];
  } d;
} VexaWrapperInfo;
static_assert(sizeof(VexaWrapperInfo) == 32);

// The wrapper cache slots of an image and of a memory manager.
enum {
  VEXA_WRAPPER_CACHE_DELEGATE_INVOKE = 0,
  VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_VIRTUAL_GENERIC = 1,
  VEXA_WRAPPER_CACHE_DELEGATE_BEGIN_INVOKE = 2,
  VEXA_WRAPPER_CACHE_DELEGATE_END_INVOKE = 3,
  VEXA_WRAPPER_CACHE_RUNTIME_INVOKE = 4,
  VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_SIGNATURE = 5,
  VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_VIRTUAL = 6,
  VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_BOUND = 7,
  VEXA_WRAPPER_CACHE_RUNTIME_INVOKE_METHOD = 8,
  VEXA_WRAPPER_CACHE_NATIVE_TO_MANAGED = 9,
  VEXA_WRAPPER_CACHE_MANAGED_TO_NATIVE = 10,  // 10-13: by (check exceptions, AOT)
  VEXA_WRAPPER_CACHE_NATIVE_FUNC_AOT = 14,
  VEXA_WRAPPER_CACHE_NATIVE_FUNC_INDIRECT = 15,
  VEXA_WRAPPER_CACHE_SYNCHRONIZED = 16,
  VEXA_WRAPPER_CACHE_UNBOX = 17,
  VEXA_WRAPPER_CACHE_DELEGATE_INVOKE_CLOSED_OVER_NULL = 18,
  VEXA_WRAPPER_CACHE_UNSAFE_ACCESSOR = 21,
  VEXA_WRAPPER_CACHE_NUM = 22,
};

typedef struct VexaWrapperCaches {
  GHashTable* tables[VEXA_WRAPPER_CACHE_NUM];
} VexaWrapperCaches;

// Keys of the method-specific and the shared runtime-invoke tables.
typedef struct {
  VexaMethod* method;
  int32_t virtual_;
  int32_t need_direct_wrapper;
} VexaWrapperMethodKey;

// `receiver` is the class of a Nullable instance method (null otherwise): its
// wrapper types argument 0 as that class by reference, so each Nullable
// instance needs its own.
typedef struct {
  VexaMethodSignature* signature;
  int32_t valuetype;
  VexaClass* receiver;
} VexaWrapperSignatureKey;

uint32_t wrapper_cache_method_key_hash(const void* key);
bool wrapper_cache_method_key_equal(const void* a, const void* b);
uint32_t wrapper_cache_signature_key_hash(const void* key);
bool wrapper_cache_signature_key_equal(const void* a, const void* b);
bool runtime_invoke_signature_equal(const void* a, const void* b);

// The record of an image (created on first use) and of a memory manager.
VexaWrapperCaches* vexa_image_get_wrapper_caches(VexaImage* image);
VexaWrapperCaches* vexa_mem_manager_get_wrapper_caches(VexaMemoryManager* mem_manager);
// The image's table of JIT internal-call wrappers, keyed by native function.
GHashTable* vexa_image_get_icall_wrapper_cache(VexaImage* image);
// The image's table of native-function wrappers, created with the given
// hash and equality on first use.
GHashTable* vexa_image_get_native_func_wrapper_cache(VexaImage* image, GHashFunc hash, GEqualFunc equal);
// The record a wrapper for `method` is cached in: its memory manager's for an
// inflated method, else its class's image's.
VexaWrapperCaches* vexa_method_get_wrapper_cache(VexaMethod* method);
// Slot `slot` of a record, created under the marshal mutex with the slot's
// hash and equality when still missing.
GHashTable* vexa_wrapper_cache_get_table(VexaWrapperCaches* caches, int slot, GHashFunc hash, GEqualFunc equal);
void vexa_wrapper_caches_free(VexaWrapperCaches* caches);

// The marshal mutex: recursive, taken cooperatively (try-lock, else wait in
// GC-safe mode so that a blocked thread never delays a collection).
void vexa_marshal_mutex_init(void);
void vexa_marshal_lock(void);
void vexa_marshal_unlock(void);

void vexa_marshal_set_wrapper_info(VexaMethod* method, VexaWrapperInfo* info);
VexaWrapperInfo* vexa_marshal_get_wrapper_info(VexaMethod* wrapper);
VexaWrapperInfo* vexa_wrapper_info_create(VexaMethodBuilder* mb, int subtype);
VexaMethod* vexa_mb_create(VexaMethodBuilder* mb, VexaMethodSignature* sig, int max_stack, VexaWrapperInfo* info);
VexaMethod* vexa_mb_create_and_cache_full(GHashTable* cache, void* key, VexaMethodBuilder* mb,
                                          VexaMethodSignature* sig, int max_stack, VexaWrapperInfo* info,
                                          bool* out_found);
// Wrappers of generic instances are built once for the generic definition
// and inflated per instance. The lookup answers the instance's entry, else
// inflates the definition's cached wrapper (null when there is none: the
// caller builds it); after building and caching the definition's wrapper
// under its key, the caller caches the inflated one. Both return what the
// table holds under the instance key (the first insertion wins).
VexaMethod* check_generic_delegate_wrapper_cache(GHashTable* cache, void* instance_key, void* def_key,
                                                 VexaGenericContext* context);
VexaMethod* cache_generic_delegate_wrapper(GHashTable* cache, void* instance_key, VexaMethod* def_wrapper,
                                           VexaGenericContext* context);
VexaMethod* vexa_marshal_method_from_wrapper(VexaMethod* wrapper);
char* vexa_signature_to_name(VexaMethodSignature* sig, const char* prefix);
// The class that owns wrappers shared by signature: the image's <Module> type.
VexaClass* vexa_marshal_get_target_class(VexaImage* image);
// Where a method's wrappers live.
VexaMemoryManager* vexa_marshal_method_get_mem_manager(VexaMethod* method);

// The parameter names of a wrapper made with names (the image's table).
void vexa_marshal_set_param_names(VexaImage* image, VexaMethod* method, const char** names);
// (The method is only a key here: it is never read.)
const char** vexa_marshal_get_param_names(VexaImage* image, VexaMethod* method);

}  // extern "C"

extern "C" {

// Array-store wrappers (the type-check wrappers are declared with the
// wrappers the loader's callers ask for, metadata/loader/marshal-wrappers.h).
VexaMethod* vexa_marshal_get_stelemref(void);
VexaMethod* vexa_marshal_get_virtual_stelemref_wrapper(int kind);
int vexa_marshal_get_stelemref_kind(VexaClass* array_class);

// Runtime invoke: the wrapper through which native code calls `method` with
// the fixed contract object W (object this, native int params, native int
// exc, native int method). Shared by normalised signature unless a
// method-specific (direct or virtual) wrapper is needed.
VexaMethod* vexa_marshal_get_runtime_invoke(VexaMethod* method, int virtual_);
VexaMethod* vexa_marshal_get_runtime_invoke_full(VexaMethod* method, int virtual_, int need_direct_wrapper);
// The shared wrapper of a bare signature (no method: it calls through
// argument 3), cached in the core library's image.
VexaMethod* vexa_marshal_get_runtime_invoke_for_sig(VexaMethodSignature* sig);
VexaMethod* vexa_marshal_get_runtime_invoke_dynamic(void);
// The signature a String constructor is called with (its parameters, returning string).
VexaMethodSignature* vexa_marshal_get_string_ctor_signature(VexaMethod* method);

// The wrapper "__icall_wrapper_<name>" of a JIT internal call (a record of
// the engine's registry), one per native function.
VexaMethod* vexa_marshal_get_icall_wrapper(VexaJitICallInfo* callinfo, int check_exceptions);

// The managed-to-native wrapper of a method without IL: internal calls (a
// pass-through), the String constructors (redirected to String.Ctor), and
// wrappers that throw when the method cannot be called.
VexaMethod* vexa_marshal_get_native_wrapper(VexaMethod* method, int check_exceptions, int aot);

// The wrapper that runs a synchronized method with its lock held (the
// method itself when it already is one), and the placeholder the JIT calls
// from inside it in place of the method (its compilation is the method's own
// body; it is not cached).
VexaMethod* vexa_marshal_get_synchronized_wrapper(VexaMethod* method);
VexaMethod* vexa_marshal_get_synchronized_inner_wrapper(VexaMethod* method);
// A value-type instance method called with a boxed receiver.
VexaMethod* vexa_marshal_get_unbox_wrapper(VexaMethod* method);
// A forwarding wrapper of an array class's Get, Set or Address method.
VexaMethod* vexa_marshal_get_array_accessor_wrapper(VexaMethod* method);

// The StructureToPtr (object, native int, bool) and PtrToStructure
// (native int, object) wrappers of a class with layout, one each per class.
VexaMethod* vexa_marshal_get_struct_to_ptr(VexaClass* klass);
VexaMethod* vexa_marshal_get_ptr_to_struct(VexaClass* klass);
// Releases the native strings a structure of the class holds at `ptr`
// (nested structures included); a JIT internal call too.
void vexa_struct_delete_old(VexaClass* klass, char* ptr);

}  // extern "C"

extern "C" {

// Start-up: the thread-local keys (the mutex and the marshalling internal
// calls are set up once by vexa_marshal_init, declared with the start-up
// services).
void vexa_marshal_init_tls(void);
// The function of the internal-call rows not built yet.
const void* vexa_marshal_icall_not_built(void);

VexaType* vexa_get_object_type(void);
VexaType* vexa_get_int_type(void);
// System.Text.StringBuilder of the core library, or null without one; looked up once.
VexaClass* vexa_class_try_get_stringbuilder_class(void);
// The reflection type object of a class (a JIT internal call); an error
// becomes the pending exception and answers null.
VexaObject* vexa_marshal_get_type_object(VexaClass* klass);
// Whether the finaliser released the object as a COM-callable wrapper
// (never: it is finalised normally).
bool vexa_marshal_free_ccw(VexaObject* obj);


}  // extern "C"
