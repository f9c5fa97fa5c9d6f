// Records of the runtime generic context that the front end, the compile
// driver and the execution engine share: the kinds of context entries, the
// per-method table of entries a shared method asks for, and the method rgctx
// that shared code receives as its hidden argument and reads entries from.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaVTable VexaVTable;

// What an entry holds about its subject.
typedef enum {
  VEXA_RGCTX_INFO_STATIC_DATA = 0,
  VEXA_RGCTX_INFO_KLASS = 1,
  VEXA_RGCTX_INFO_ELEMENT_KLASS = 2,
  VEXA_RGCTX_INFO_VTABLE = 3,
  VEXA_RGCTX_INFO_TYPE = 4,
  VEXA_RGCTX_INFO_REFLECTION_TYPE = 5,
  VEXA_RGCTX_INFO_METHOD = 6,
  VEXA_RGCTX_INFO_GENERIC_METHOD_CODE = 7,
  VEXA_RGCTX_INFO_GSHAREDVT_OUT_WRAPPER = 8,
  VEXA_RGCTX_INFO_CLASS_FIELD = 9,
  VEXA_RGCTX_INFO_METHOD_RGCTX = 10,
  VEXA_RGCTX_INFO_METHOD_CONTEXT = 11,
  VEXA_RGCTX_INFO_REMOTING_INVOKE_WITH_CHECK = 12,
  VEXA_RGCTX_INFO_METHOD_DELEGATE_CODE = 13,
  VEXA_RGCTX_INFO_CAST_CACHE = 14,
  VEXA_RGCTX_INFO_ARRAY_ELEMENT_SIZE = 15,
  VEXA_RGCTX_INFO_VALUE_SIZE = 16,
  VEXA_RGCTX_INFO_FIELD_OFFSET = 17,
  VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE = 18,
  VEXA_RGCTX_INFO_METHOD_GSHAREDVT_OUT_TRAMPOLINE_VIRT = 19,
  VEXA_RGCTX_INFO_SIG_GSHAREDVT_OUT_TRAMPOLINE_CALLI = 20,
  VEXA_RGCTX_INFO_SIG_GSHAREDVT_IN_TRAMPOLINE_CALLI = 21,
  VEXA_RGCTX_INFO_CLASS_BOX_TYPE = 22,
  VEXA_RGCTX_INFO_METHOD_GSHAREDVT_INFO = 23,
  VEXA_RGCTX_INFO_LOCAL_OFFSET = 24,
  VEXA_RGCTX_INFO_MEMCPY = 25,
  VEXA_RGCTX_INFO_BZERO = 26,
  VEXA_RGCTX_INFO_NULLABLE_CLASS_BOX = 27,
  VEXA_RGCTX_INFO_NULLABLE_CLASS_UNBOX = 28,
  VEXA_RGCTX_INFO_VIRT_METHOD_CODE = 29,
  VEXA_RGCTX_INFO_VIRT_METHOD_BOX_TYPE = 30,
  VEXA_RGCTX_INFO_CLASS_IS_REF_OR_CONTAINS_REFS = 31,
  VEXA_RGCTX_INFO_DELEGATE_TRAMP_INFO = 32,
  VEXA_RGCTX_INFO_METHOD_FTNDESC = 33,
  VEXA_RGCTX_INFO_CLASS_SIZEOF = 34,
  VEXA_RGCTX_INFO_INTERP_METHOD = 35,
  VEXA_RGCTX_INFO_LLVMONLY_INTERP_ENTRY = 36,
  VEXA_RGCTX_INFO_VIRT_METHOD = 37,
  VEXA_RGCTX_INFO_GSHAREDVT_CONSTRAINED_CALL_INFO = 38,
  VEXA_RGCTX_INFO_COUNT = 39,
} VexaRgctxInfoType;

// The generic-context argument of a shared method is a method rgctx.
enum { VEXA_RGCTX_ACCESS_MRGCTX = 2 };
// Inline entries of a method rgctx (level 0 of its lazy scheme).
enum { VEXA_MRGCTX_INLINE_ENTRIES = 6 };

// One entry of a template list: kind and template datum.
typedef struct VexaRgctxInfoTemplate {
  int32_t info_type;
  void* data;
  struct VexaRgctxInfoTemplate* next;
} VexaRgctxInfoTemplate;

// The entries a compiled shared method reads from its method rgctx, entry i
// at index i. The front end grows it while translating (count_entries is the
// capacity); the driver copies it to the method's memory manager.
typedef struct VexaGSharedMethodInfo {
  VexaMethod* method;
  VexaRgctxInfoTemplate* entries;
  int32_t num_entries;
  int32_t count_entries;
} VexaGSharedMethodInfo;

// The datum of a gsharedvt call entry (kinds 18 and 19): the signature the
// gsharedvt caller calls with, and the method it calls.
typedef struct VexaGSharedVtCall {
  VexaMethodSignature* sig;
  VexaMethod* method;
} VexaGSharedVtCall;

// The datum of the virtual-method kinds (29, 30, 37, 38): a class and a
// method whose override in that class is wanted.
typedef struct VexaVirtMethodSubject {
  VexaClass* klass;
  VexaMethod* method;
} VexaVirtMethodSubject;

// The datum of delegate trampoline information (patch kind DELEGATE_INFO,
// rgctx kind 35): the delegate class, its target method and whether the
// target is called virtually.
typedef struct VexaDelegateClassMethodPair {
  VexaClass* klass;
  VexaMethod* method;
  int32_t is_virtual;
} VexaDelegateClassMethodPair;

// The method rgctx: one per inflated method and memory manager. `entries`
// (the overflow array, entry i at i - 6) is stored last when the record is
// filled, so it also marks it filled. The lazy scheme uses the words from
// `infos` on as its first array (link in word 0).
typedef struct VexaMrgctx {
  VexaVTable* class_vtable;
  VexaMethod* method;
  VexaGenericInst* method_inst;
  void** entries;
  void* infos[VEXA_MRGCTX_INLINE_ENTRIES];
} VexaMrgctx;

// The front end's names for the same records: the method rgctx it reads
// from, its per-method table of entries and their template entries, and the
// gsharedvt table, which has the table's shape.
typedef VexaMrgctx VexaMethodRgctx;
typedef VexaGSharedMethodInfo VexaMethodRgctxInfo;
typedef VexaRgctxInfoTemplate VexaRgctxTemplateEntry;
typedef VexaGSharedMethodInfo VexaGsharedvtInfo;

// What a METHOD_GSHAREDVT_INFO entry yields for one instantiation: the size
// of the gsharedvt locals area, then entry i of the unit's gsharedvt table
// (a local's offset in the area, or the entry's value) at index i.
typedef struct VexaGsharedvtRuntimeInfo {
  int32_t locals_size;
  void* entries[1];  // as many as the table has
} VexaGsharedvtRuntimeInfo;

#ifdef __cplusplus
static_assert(offsetof(VexaGsharedvtRuntimeInfo, entries) == 8, "entry i is word i + 1");
static_assert(offsetof(VexaMrgctx, class_vtable) == 0, "generated code reads the vtable at 0");
static_assert(offsetof(VexaMrgctx, entries) == 24, "generated code reads the overflow array at 24");
static_assert(offsetof(VexaMrgctx, infos) == 32, "generated code reads inline entries from 32");
static_assert(offsetof(VexaGSharedMethodInfo, num_entries) == 16, "");
#endif

#ifdef __cplusplus
}
#endif
