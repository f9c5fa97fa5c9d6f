// In-memory form of metadata types and signatures.
//
// A `VexaType` is what a signature blob describes: an element type, the
// by-reference and pinned markers, the parameter or field flags it was parsed
// with, custom modifiers, and a data word whose meaning follows the element
// type (a class, a pointee type, an array shape, a generic class, a generic
// parameter or a method signature). Modifiers live in an optional tail behind
// the 16-byte head: either the plain container (the tokens as the image wrote
// them, cell 0 nearest the element type) or a pointer to an interned
// aggregate set of resolved types (generic-instances.h).
//
// Types without modifiers and without data are shared: the 34 built-in records
// below are process-wide and read-only, and a class owns its by-value and
// by-reference records. Everything else lives in an image pool (parsed for
// long-lived metadata), in a memory manager (interned records) or on the heap
// (transient parses, freed by their user).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/image/attribute-flags.h"
#include "metadata/image/mempool.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaImage VexaImage;
typedef struct VexaClass VexaClass;
typedef struct VexaMethod VexaMethod;
typedef struct VexaMemoryManager VexaMemoryManager;
typedef struct VexaType VexaType;
typedef struct VexaMethodSignature VexaMethodSignature;
typedef struct VexaGenericInst VexaGenericInst;
typedef struct VexaGenericClass VexaGenericClass;
typedef struct VexaGenericParam VexaGenericParam;
typedef struct VexaGenericContainer VexaGenericContainer;
typedef struct VexaAggregateModContainer VexaAggregateModContainer;

// ECMA-335 element types (II.23.1.16).
typedef enum {
  VEXA_TYPE_END = 0x00,
  VEXA_TYPE_VOID = 0x01,
  VEXA_TYPE_BOOLEAN = 0x02,
  VEXA_TYPE_CHAR = 0x03,
  VEXA_TYPE_I1 = 0x04,
  VEXA_TYPE_U1 = 0x05,
  VEXA_TYPE_I2 = 0x06,
  VEXA_TYPE_U2 = 0x07,
  VEXA_TYPE_I4 = 0x08,
  VEXA_TYPE_U4 = 0x09,
  VEXA_TYPE_I8 = 0x0a,
  VEXA_TYPE_U8 = 0x0b,
  VEXA_TYPE_R4 = 0x0c,
  VEXA_TYPE_R8 = 0x0d,
  VEXA_TYPE_STRING = 0x0e,
  VEXA_TYPE_PTR = 0x0f,
  VEXA_TYPE_BYREF = 0x10,
  VEXA_TYPE_VALUETYPE = 0x11,
  VEXA_TYPE_CLASS = 0x12,
  VEXA_TYPE_VAR = 0x13,
  VEXA_TYPE_ARRAY = 0x14,
  VEXA_TYPE_GENERICINST = 0x15,
  VEXA_TYPE_TYPEDBYREF = 0x16,
  VEXA_TYPE_I = 0x18,
  VEXA_TYPE_U = 0x19,
  VEXA_TYPE_FNPTR = 0x1b,
  VEXA_TYPE_OBJECT = 0x1c,
  VEXA_TYPE_SZARRAY = 0x1d,
  VEXA_TYPE_MVAR = 0x1e,
  VEXA_TYPE_CMOD_REQD = 0x1f,
  VEXA_TYPE_CMOD_OPT = 0x20,
  VEXA_TYPE_INTERNAL = 0x21,
  VEXA_TYPE_MODIFIER = 0x40,
  VEXA_TYPE_SENTINEL = 0x41,
  VEXA_TYPE_PINNED = 0x45,
  VEXA_TYPE_ENUM = 0x55,
} VexaTypeEnum;

// Calling conventions (the low four bits of a signature's first byte).
typedef enum {
  VEXA_CALL_DEFAULT = 0,
  VEXA_CALL_C = 1,
  VEXA_CALL_STDCALL = 2,
  VEXA_CALL_THISCALL = 3,
  VEXA_CALL_FASTCALL = 4,
  VEXA_CALL_VARARG = 5,
  VEXA_CALL_FIELD = 6,
  VEXA_CALL_LOCAL_SIG = 7,
  VEXA_CALL_PROPERTY = 8,
  VEXA_CALL_UNMANAGED = 9,
  VEXA_CALL_GENERICINST = 10,
} VexaCallConvention;

// Most modifiers one type may carry.
enum { VEXA_MAX_CUSTOM_MODIFIERS = 64 };

// ARRAY shape.
typedef struct {
  VexaClass* eklass;
  uint8_t rank;
  uint8_t numsizes;
  uint8_t numlobounds;
  int32_t* sizes;  // numsizes values (unsigned in the blob, kept as 32 bits)
  int32_t* lobounds;
} VexaArrayType;

struct VexaType {
  union {
    VexaClass* klass;             // CLASS, VALUETYPE, SZARRAY (element class)
    VexaType* type;               // PTR
    VexaArrayType* array;         // ARRAY
    VexaGenericClass* generic_class;  // GENERICINST
    VexaGenericParam* generic_param;  // VAR, MVAR
    VexaMethodSignature* method;  // FNPTR
    void* generic;
  } data;
  uint32_t attrs : 16;  // the parameter's ParamAttributes (VEXA_PARAM_ATTR_*)
  uint32_t type : 8;
  uint32_t has_cmods : 1;
  uint32_t byref__ : 1;
  uint32_t pinned : 1;
};

// One plain modifier cell: bit 0 required (modreq), bits 1..31 the token.
typedef struct {
  uint32_t required : 1;
  uint32_t token : 31;
} VexaSingleCustomMod;

// Plain container: `count` cells follow the record (vexa_custom_mod_cells).
typedef struct {
  uint8_t count;
  VexaImage* image;
} VexaCustomModContainer;

// A type with its modifier tail.
typedef struct {
  VexaType unmodified;
  uint8_t is_aggregate;
  union {
    VexaAggregateModContainer* amods;
    VexaCustomModContainer cmods;
  } mods;
} VexaTypeWithModifiers;

static inline VexaSingleCustomMod* vexa_custom_mod_cells(VexaCustomModContainer* c) {
  return (VexaSingleCustomMod*)(void*)(c + 1);
}

struct VexaMethodSignature {
  VexaType* ret;
  uint16_t param_count;
  int16_t sentinelpos;
  uint32_t generic_param_count : 16;
  uint32_t call_convention : 6;
  uint32_t hasthis : 1;
  uint32_t explicit_this : 1;
  uint32_t pinvoke : 1;
  uint32_t is_inflated : 1;
  uint32_t has_type_parameters : 1;
  uint32_t suppress_gc_transition : 1;
  uint32_t marshalling_disabled : 1;  // written by the marshalling layer
  VexaType* params[];
};

// Generic instantiation contexts and records (interned, generic-instances.cpp).
typedef struct {
  VexaGenericInst* class_inst;
  VexaGenericInst* method_inst;
} VexaGenericContext;

struct VexaGenericInst {
  int32_t id;
  uint32_t type_argc : 22;
  uint32_t is_open : 1;
  VexaType* type_argv[];
};

struct VexaGenericClass {
  VexaClass* container_class;
  VexaGenericContext context;
  uint32_t is_dynamic : 1;
  uint32_t is_type_builder_open : 1;
  VexaClass* cached_class;
  VexaMemoryManager* owner;
};

struct VexaGenericParam {
  VexaGenericContainer* owner;
  uint16_t num;
  VexaType* shared_constraint;
  VexaClass* param_class;
  const char* name;
  uint16_t flags;
  uint32_t token;
  VexaClass** constraints;
};

struct VexaGenericContainer {
  VexaGenericContext context;
  VexaGenericContainer* parent;
  union {
    VexaClass* klass;
    VexaMethod* method;
    VexaImage* image;
    void* any;
  } owner;
  uint32_t type_argc : 29;
  uint32_t is_method : 1;
  uint32_t is_anonymous : 1;
  VexaGenericParam* type_params;
};

typedef struct {
  uint32_t required : 1;
  VexaType* type;
} VexaSingleAggregateMod;

// Interned set of resolved modifiers: `count` cells follow the record.
struct VexaAggregateModContainer {
  uint8_t count;
};

static inline VexaSingleAggregateMod* vexa_aggregate_mod_cells(VexaAggregateModContainer* c) {
  return (VexaSingleAggregateMod*)(void*)((char*)c + sizeof(void*));
}

// ---------------------------------------------------------------------------
// Built-in records, copying and freeing (types.cpp).

void vexa_metadata_init(void);
// The process-wide built-in record for an element type without data (byref
// only for the primitive, string and object types), or null.
VexaType* vexa_metadata_get_builtin_type(int element_type, int byref);
// True when the record is one of the 34 built-in records.
int vexa_metadata_type_is_builtin(const VexaType* type);
// A built-in record equal to the type (element type, attrs, byref, pinned), or null.
VexaType* vexa_metadata_lookup_builtin_type(const VexaType* type);

size_t vexa_sizeof_type_with_mods(uint8_t num_mods, int is_aggregate);
size_t vexa_sizeof_type(const VexaType* type);

VexaType* vexa_metadata_type_dup(VexaImage* image, const VexaType* original);
VexaType* vexa_metadata_type_dup_with_cmods(VexaImage* image, const VexaType* original, const VexaType* cmods_source);
void vexa_metadata_free_type(VexaType* type);
VexaType* vexa_metadata_get_shared_type(VexaType* type);

VexaCustomModContainer* vexa_type_get_cmods(VexaType* type);
VexaAggregateModContainer* vexa_type_get_amods(VexaType* type);
void vexa_type_set_amods(VexaType* type, VexaAggregateModContainer* amods);
// Number of modifiers of a type (plain or aggregate), 0 without.
uint8_t vexa_type_custom_modifier_count(VexaType* type);
VexaType* vexa_type_get_custom_modifier(VexaType* type, uint8_t idx, int* required, VexaError* error);

VexaMethodSignature* vexa_metadata_signature_alloc(VexaImage* image, uint32_t nparams);
size_t vexa_metadata_signature_size(VexaMethodSignature* sig);
VexaMethodSignature* vexa_metadata_signature_dup_full(VexaImage* image, VexaMethodSignature* sig);
VexaMethodSignature* vexa_metadata_signature_dup_mempool(VexaMemPool* mp, VexaMethodSignature* sig);
VexaMethodSignature* vexa_metadata_signature_dup_mem_manager(VexaMemoryManager* mem_manager,
                                                             VexaMethodSignature* sig);
VexaMethodSignature* vexa_metadata_signature_dup(VexaMethodSignature* sig);
VexaMethodSignature* vexa_metadata_signature_dup_add_this(VexaImage* image, VexaMethodSignature* sig,
                                                          VexaClass* klass);
VexaMethodSignature* vexa_metadata_signature_dup_delegate_invoke_to_target(VexaMethodSignature* sig);
void vexa_metadata_free_method_signature(VexaMethodSignature* sig);
void vexa_metadata_free_inflated_signature(VexaMethodSignature* sig);

static inline int vexa_type_is_byref_internal(const VexaType* t) { return t->byref__; }

#ifdef __cplusplus
}
#endif
