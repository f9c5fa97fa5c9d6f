// VexaMethod: the method record and its platform-invoke and inflated
// variants, with the loader calls that create and describe them.
//
// MethodDef records are allocated zeroed from their image's pool and kept in
// the image's MethodDef cache (one record per token). The signature is parsed
// on first use and published once; an inflated method computes its signature
// from its declaring method's uninflated one. Flag bits are a plain 16-bit
// word with the masks below, never C++ bit-fields.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <atomic>
#include <type_traits>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/marshal-descriptor.h"
#include "metadata/loader/type-system.h"
#include "metadata/loader/types.h"

typedef struct VexaClassField VexaClassField;
typedef struct VexaAssembly VexaAssembly;

#include "utils/error.h"
#include "utils/type-system-names.h"

enum : uint16_t {
  VEXA_METHOD_INLINE_INFO = 1u << 0,
  VEXA_METHOD_INLINE_FAILURE = 1u << 1,
  VEXA_METHOD_WRAPPER_SHIFT = 2,
  VEXA_METHOD_WRAPPER_MASK = 0x1Fu << 2,
  VEXA_METHOD_STRING_CTOR = 1u << 7,
  VEXA_METHOD_SAVE_LMF = 1u << 8,
  VEXA_METHOD_DYNAMIC = 1u << 9,
  VEXA_METHOD_SRE_METHOD = 1u << 10,
  VEXA_METHOD_IS_GENERIC = 1u << 11,
  VEXA_METHOD_IS_INFLATED = 1u << 12,
  VEXA_METHOD_EE_FLAG_1 = 1u << 13,
  VEXA_METHOD_EE_FLAG_2 = 1u << 14,
  VEXA_METHOD_SKIP_VISIBILITY = 1u << 15,
};

// Wrapper kinds (the 5-bit wrapper_type).
enum { VEXA_WRAPPER_NONE = 0, VEXA_WRAPPER_NUM = 18 };

struct VexaMethod {
  uint16_t flags;
  uint16_t iflags;
  uint32_t token;
  VexaClass* klass;
  std::atomic<VexaMethodSignature*> signature;
  const char* name;
  uint16_t bits;
  int16_t slot;
  uint8_t imt_slot;  // an interface method's IMT slot + 1 once computed, 0 before (in the record's padding)
};

struct VexaMethodPInvoke {
  VexaMethod method;
  void* addr;
  uint16_t piflags;
  uint32_t implmap_idx;
};

struct VexaMethodInflated {
  VexaMethodPInvoke method;  // a copy of the declaring record, at the platform-invoke size
  VexaMethod* declaring;
  VexaGenericContext context;
  VexaMemoryManager* owner;
};

// A method the marshalling layer's method builder made at run time: the
// record, the header of its generated body, the memory manager that owns it
// (null: its class's image) and its data items (item 0 holds their count).
struct VexaMethodWrapper {
  VexaMethod method;
  VexaMethodHeader* header;
  VexaMemoryManager* mem_manager;
  void** method_data;
};

// A wrapper that is freed at run time: everything it owns is on the heap.
struct VexaDynamicMethod {
  VexaMethodWrapper method;
  VexaAssembly* assembly;
};

static_assert(std::is_trivially_destructible_v<VexaMethod>);
static_assert(std::is_trivially_destructible_v<VexaDynamicMethod>);
static_assert(offsetof(VexaMethodWrapper, method) == 0 && offsetof(VexaDynamicMethod, method) == 0);
static_assert(sizeof(VexaMethod) == 40);
static_assert(std::is_trivially_destructible_v<VexaMethodInflated>);
static_assert(offsetof(VexaMethodInflated, method) == 0);

inline bool vexa_method_has_bit(const VexaMethod* m, uint16_t mask) { return (m->bits & mask) != 0; }
inline int vexa_method_wrapper_type(const VexaMethod* m) {
  return (m->bits & VEXA_METHOD_WRAPPER_MASK) >> VEXA_METHOD_WRAPPER_SHIFT;
}


extern "C" {

// Member loader: methods by MethodDef, MemberRef or MethodSpec token, fields
// by Field or MemberRef token, constrained calls.
VexaMethod* vexa_get_method_from_member_token(VexaImage* image, uint32_t token, VexaGenericContext* context,
                                              VexaError* error);
VexaClassField* vexa_field_from_token_checked(VexaImage* image, uint32_t token, VexaClass** retklass,
                                              VexaGenericContext* context, VexaError* error);
VexaMethod* vexa_method_search_in_array_class(VexaClass* klass, const char* name, VexaMethodSignature* sig);
VexaMethod* vexa_get_method_constrained_checked(VexaImage* image, uint32_t token, VexaClass* constrained_class,
                                                VexaGenericContext* context, VexaMethod** cil_method,
                                                VexaError* error);
VexaMethod* vexa_get_method_constrained_with_method(VexaImage* image, VexaMethod* method, VexaClass* constrained_class,
                                                    VexaGenericContext* context, VexaError* error);

// Signatures, bodies and parameter information.
VexaMethodSignature* vexa_method_signature_checked_slow(VexaMethod* method, VexaError* error);
VexaMethodSignature* vexa_method_signature_internal_slow(VexaMethod* method);
VexaMethodSignature* vexa_method_signature(VexaMethod* method);
VexaMethodSignature* vexa_method_get_signature_checked(VexaMethod* method, VexaImage* image, uint32_t token,
                                                       VexaGenericContext* context, VexaError* error);
VexaMethodHeader* vexa_method_get_header_internal(VexaMethod* method, VexaError* error);
int vexa_method_metadata_has_header(VexaMethod* method);
int vexa_method_has_no_body(VexaMethod* method);
void vexa_method_get_param_names_internal(VexaMethod* method, const char** names);
uint32_t vexa_method_get_index(VexaMethod* method);
uint32_t vexa_method_get_param_token(VexaMethod* method, int index);
void vexa_method_get_marshal_info(VexaMethod* method, VexaMarshalSpec** specs);
int vexa_method_has_marshal_info(VexaMethod* method);
const char* vexa_method_get_name(VexaMethod* method);
void vexa_free_method(VexaMethod* method);
// Data item `id` of a wrapper method (item 0 is their count).
void* vexa_method_get_wrapper_data(VexaMethod* method, uint32_t id);
VexaMethodSignature* vexa_method_signature_checked(VexaMethod* method, VexaError* error);
VexaMethodHeader* vexa_method_get_header_checked(VexaMethod* method, VexaError* error);
int vexa_method_get_header_summary(VexaMethod* method, VexaMethodHeaderSummary* summary);
VexaMemoryManager* vexa_metadata_get_mem_manager_for_method(VexaMethodInflated* method);
VexaGenericContainer* vexa_method_get_generic_container(VexaMethod* method);
void vexa_method_set_generic_container(VexaMethod* method, VexaGenericContainer* container);
VexaGenericContext* vexa_method_get_context(VexaMethod* method);
// An inflated method's context; else, with `uninflated`, the method's own or
// its class's generic context.
VexaGenericContext* vexa_method_get_context_general(VexaMethod* method, int uninflated);
// Rarely set facts of a method definition: re-abstracted, covariant-override implementation.
uint32_t* vexa_method_get_infrequent_bits(VexaMethod* method);
void vexa_method_set_is_reabstracted(VexaMethod* method);
void vexa_method_set_is_covariant_override_impl(VexaMethod* method);
int vexa_method_get_is_reabstracted(VexaMethod* method);
int vexa_method_get_is_covariant_override_impl(VexaMethod* method);

// Method inflation: one record per (declaring method, context).
VexaMethod* vexa_class_inflate_generic_method_full_checked(VexaMethod* method, VexaClass* klass_hint,
                                                           VexaGenericContext* context, VexaError* error);
VexaMethod* vexa_class_inflate_generic_method_checked(VexaMethod* method, VexaGenericContext* context,
                                                      VexaError* error);

}  // extern "C"
