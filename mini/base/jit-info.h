// The record of one range of generated code (VexaJitInfo): compiled methods,
// trampolines and AOT module ranges. A fixed head is followed by the clause
// array and then the optional parts present by flag, in a fixed order; the
// getters compute each part's place. The process-wide table that finds a
// record by code address is declared at the end (mini/base/jit-info-table.cpp).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/image/method-header.h"  // the clause kinds
#include "metadata/loader/types.h"
#include "metadata/services/startup-services.h"
#include "utils/internal-hash-table.h"

extern "C" {

typedef struct VexaTrampInfo VexaTrampInfo;
typedef struct VexaGenericSharingContext VexaGenericSharingContext;
typedef struct VexaVarLocation VexaVarLocation;
typedef struct VexaSeqPointInfo VexaSeqPointInfo;

// What a shared method was compiled for: code shared over references (and,
// with partial sharing, primitives), or gsharedvt code whose values of type
// parameters have the size of each instantiation.
struct VexaGenericSharingContext {
  uint8_t is_gsharedvt;
};


typedef struct {
  uint32_t flags;
  int32_t exvar_offset;
  void* try_start;
  void* try_end;
  void* handler_start;
  // The IL clause the native one comes from (filled by AOT producers only).
  uint32_t clause_index;
  uint32_t try_offset;
  uint32_t try_len;
  uint32_t handler_offset;
  uint32_t handler_len;
  union {
    VexaClass* catch_class;
    void* filter;
    void* handler_end;
  } data;
} VexaJitExceptionInfo;

typedef struct {
  VexaGenericSharingContext* generic_sharing_context;
  int32_t nlocs;
  VexaVarLocation* locations;
  int32_t this_offset;
  uint8_t this_reg;
  uint8_t has_this;
  uint8_t this_in_reg;
} VexaGenericJitInfo;

typedef struct {
  uint32_t offset;  // from code_start
  uint16_t clause;
  uint16_t length;
} VexaTryBlockHoleJitInfo;

typedef struct {
  uint32_t num_holes;
  VexaTryBlockHoleJitInfo holes[];
} VexaTryBlockHoleTableJitInfo;

typedef struct {
  uint32_t stack_size;  // bytes of stack arguments
  uint32_t epilog_size;
} VexaArchEHJitInfo;

typedef struct {
  uint32_t thunks_offset;  // from code_start
  uint32_t thunks_size;
} VexaThunkJitInfo;

// Unwind description of AOT and LLVM producers; the JIT never sets it.
typedef struct {
  const uint8_t* unw_info;
  uint32_t unw_info_len;
} VexaUnwindJitInfo;

// Flags of vexa_jit_info_size and vexa_jit_info_init: which optional parts follow the clauses.
enum {
  JIT_INFO_HAS_GENERIC_JIT_INFO = 1 << 0,
  JIT_INFO_HAS_TRY_BLOCK_HOLES = 1 << 1,
  JIT_INFO_HAS_ARCH_EH_INFO = 1 << 2,
  JIT_INFO_HAS_THUNK_INFO = 1 << 3,
  JIT_INFO_HAS_UNWIND_INFO = 1 << 4,
};

typedef struct VexaJitInfo {
  // What the code belongs to; null marks a tombstone of the table.
  union {
    VexaMethod* method;
    VexaImage* image;
    VexaTrampInfo* tramp_info;
  } d;
  // The JIT code hash link, or the next tombstone of a table chunk.
  union {
    struct VexaJitInfo* next_jit_code_hash;
    struct VexaJitInfo* next_tombstone;
  } n;
  void* code_start;
  uint32_t unwind_info;
  int32_t code_size;
  uint16_t num_clauses;
  uint8_t has_generic_jit_info;
  uint8_t has_try_block_holes;
  uint8_t has_arch_eh_info;
  uint8_t has_thunk_info;
  uint8_t has_unwind_info;
  uint8_t from_aot;
  uint8_t from_llvm;
  uint8_t async;
  uint8_t is_trampoline;
  uint8_t is_interp;
  void* gc_info;
  VexaSeqPointInfo* seq_points;
  VexaJitExceptionInfo clauses[];
} VexaJitInfo;

size_t vexa_jit_info_size(int flags, int num_clauses, int num_holes);
void vexa_jit_info_init(VexaJitInfo* ji, VexaMethod* method, void* code, int code_size, int flags,
                        int num_clauses, int num_holes);

VexaMethod* vexa_jit_info_get_method(VexaJitInfo* ji);
VexaGenericJitInfo* vexa_jit_info_get_generic_jit_info(VexaJitInfo* ji);
VexaGenericSharingContext* vexa_jit_info_get_generic_sharing_context(VexaJitInfo* ji);
// The record of one kind of sharing; every record of that kind is the same.
VexaGenericSharingContext* vexa_generic_sharing_context_of_kind(bool gsharedvt);
// Whether the record describes gsharedvt code (false for null).
bool mini_jit_info_is_gsharedvt(VexaJitInfo* ji);
VexaTryBlockHoleTableJitInfo* vexa_jit_info_get_try_block_hole_table_info(VexaJitInfo* ji);
VexaArchEHJitInfo* vexa_jit_info_get_arch_eh_info(VexaJitInfo* ji);
VexaThunkJitInfo* vexa_jit_info_get_thunk_info(VexaJitInfo* ji);
VexaUnwindJitInfo* vexa_jit_info_get_unwind_info(VexaJitInfo* ji);

// An internal hash of records keyed by their method, linked through `n`.
void vexa_jit_code_hash_init(VexaInternalHashTable* hash);

// The table of compiled code: created by start-up; lookups take no lock.
void vexa_jit_info_table_add(VexaJitInfo* ji);
void vexa_jit_info_table_remove(VexaJitInfo* ji);
void vexa_jit_info_add_aot_module(VexaImage* image, void* start, void* end);
VexaJitInfo* vexa_jit_info_table_find_internal(void* addr, int try_aot, int allow_trampolines);

// How start-up's runtime callbacks answer for AOT code: the record of an
// address inside a registered AOT module's range, or null.
typedef VexaJitInfo* (*VexaFindJitInfoInAotFunc)(VexaImage* image, void* addr);
void vexa_jit_info_set_find_in_aot(VexaFindJitInfoInAotFunc func);

// "JIT info table inserts", "JIT info table removes", "JIT info table lookups".
typedef struct {
  int64_t inserts;
  int64_t removes;
  int64_t lookups;
} VexaJitInfoTableStats;
void vexa_jit_info_table_get_stats(VexaJitInfoTableStats* stats);
}
