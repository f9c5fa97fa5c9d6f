// The x86-64 calling convention: where each argument and the return value
// of a signature live at the moment of a call. One planner builds the plan
// (`CallInfo`); frame layout, the prolog, call lowering, dynamic calls and
// the stubs read it and never re-derive a placement.
//
// System V AMD64 rules, with two managed-code simplifications: managed value
// types travel whole in integer registers or on the stack (never split by
// field class), and are returned in registers only when they hold 1 to 8
// bytes. Platform-invoke signatures get the full eightbyte classification of
// their native layout, which a value-layout provider supplies.
#pragma once

#include <stdint.h>

#include "metadata/image/mempool.h"
#include "metadata/loader/types.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMemoryManager VexaMemoryManager;

typedef enum {
  ArgInIReg = 0,
  ArgInFloatReg = 1,
  ArgInDoubleReg = 2,
  ArgOnStack = 3,
  ArgValuetypeInReg = 4,
  ArgValuetypeAddrInIReg = 5,
  ArgValuetypeAddrOnStack = 6,
  ArgGSharedVtInReg = 7,
  ArgGSharedVtOnStack = 8,
  ArgGsharedvtVariableInReg = 9,
  ArgNone = 10,
} ArgStorage;

typedef struct {
  int16_t offset;  // stack size when placed; for stack storage the offset from RSP at the call
  uint8_t reg;
  uint8_t storage;  // ArgStorage
  uint32_t pair_storage[2];  // ArgStorage per eightbyte
  uint8_t pair_regs[2];
  int32_t pair_size[2];
  int32_t nregs;
  int32_t arg_size;
  int32_t small_size;
  uint32_t is_signed : 1;
} ArgInfo;

typedef struct {
  int32_t arg_count;
  uint32_t stack_usage;
  uint32_t ireg_used;
  uint32_t freg_used;
  int32_t gsharedvt_variable;
  int32_t vret_arg_pos;
  // The stack-argument area exceeds what the signed 16-bit offsets can
  // address: the plan is unusable and the compile fails (invalid program).
  int32_t stack_too_large;
  ArgInfo ret;
  ArgInfo sig_cookie;
  ArgInfo args[];
} CallInfo;

// The largest stack-argument area a plan can address.
#define VEXA_CALL_MAX_STACK_USAGE 32767

// One scalar field of a flattened value type.
typedef struct {
  VexaType* type;
  uint32_t size;
  uint32_t offset;  // from the start of the outermost value
} FlatField;

// The layout of value types: their size and their scalar fields, managed or
// (for platform invoke, `native` set) native. `collect_fields` writes up to
// `capacity` fields and returns how many there are.
typedef struct {
  uint32_t (*struct_size)(VexaClass* klass, int native);
  int32_t (*collect_fields)(VexaClass* klass, int native, FlatField* out, int32_t capacity);
} VexaValueLayoutProvider;

// Installs the provider the planner asks about value types. The execution
// engine installs `vexa_managed_value_layout` at start-up (it answers native
// questions with the managed layout until native layouts exist); planning a
// value type with none installed stops the process.
void vexa_arch_set_value_layout_provider(const VexaValueLayoutProvider* provider);
// The installed provider (stops the process when none is).
const VexaValueLayoutProvider* vexa_arch_value_layout_provider(void);
// Value types as the type system lays them out (managed layout only).
extern const VexaValueLayoutProvider vexa_managed_value_layout;
// Managed layouts for managed signatures, the marshalling layer's native
// layouts for platform invokes (it needs that layer linked).
extern const VexaValueLayoutProvider vexa_native_value_layout;

// The plan of a signature, from the pool (zero-filled), or from the heap
// (freed by the caller with vexaeg_g_free) when pool is null.
CallInfo* get_call_info(VexaMemPool* pool, VexaMethodSignature* sig);
// The element type the planner places a type by: its underlying type, by-ref
// as VEXA_TYPE_I, booleans and chars as U1 and U2, every reference kind but
// a generic instance as VEXA_TYPE_OBJECT, an enum as its base type.
int vexa_arch_reduced_type_code(VexaType* type);
CallInfo* vexa_arch_get_call_info(VexaMemPool* pool, VexaMethodSignature* sig);
// The plan for a compile, from its pool; null, with the compile failed as an
// invalid program, when the stack-argument area is too large.
CallInfo* vexa_arch_compile_call_info(VexaCompile* cfg, VexaMethodSignature* sig);

CallInfo* vexa_arch_get_interp_native_call_info(VexaMemoryManager* mem_manager, VexaMethodSignature* sig);
void vexa_arch_free_interp_native_call_info(CallInfo* cinfo);

typedef struct {
  uint16_t size;
  uint16_t offset;
} VexaJitArgumentInfo;
// Fills param_count + 1 records and returns the stack-argument size.
int vexa_arch_get_argument_info(VexaMethodSignature* sig, int param_count, VexaJitArgumentInfo* arg_info);

// Whether a tail call from a method of caller_sig to one of callee_sig may
// reuse the caller's frame.
bool vexa_arch_tailcall_supported(VexaCompile* cfg, VexaMethodSignature* caller_sig,
                                  VexaMethodSignature* callee_sig);

#ifdef __cplusplus
}
#endif
