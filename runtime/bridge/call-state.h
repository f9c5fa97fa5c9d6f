// The x86-64 call state of the bridge's trampolines: the record the common
// entry builds on its stack from the incoming argument registers, the
// parameter iterator that reads arguments out of it (and out of the caller's
// stack) by their Objective-C type encodings, and the return marshaller that
// writes the result into its return slots. The assembly of
// trampolines-x86-64.S addresses the record by the offsets asserted here.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "utils/collector-services.h"

typedef struct VexaType VexaType;
typedef struct VexaMethod VexaMethod;
typedef struct MethodDescription MethodDescription;

// Bits of a trampoline kind (the value each entry point loads into r11).
enum : uint32_t {
  TAVRINE_TRAMPOLINE_STATIC = 0x01,        // a class method: the receiver is a class
  TAVRINE_TRAMPOLINE_CONSTRUCTOR = 0x02,   // an initialiser that creates or reuses the managed peer
  TAVRINE_TRAMPOLINE_FPRET_SINGLE = 0x04,  // returns a float
  TAVRINE_TRAMPOLINE_FPRET_DOUBLE = 0x08,  // returns a double
  TAVRINE_TRAMPOLINE_STRET = 0x10,         // returns a structure through a hidden pointer in rdi
  TAVRINE_TRAMPOLINE_LONGRET = 0x20,       // returns a 64-bit integer
};

// The incoming register state, 16-byte aligned on the common entry's stack.
struct TavrineCallState {
  uint64_t type;     // the trampoline kind; only the low 32 bits are read
  uint64_t rdi;      // receiver, or the hidden result pointer for stret kinds
  uint64_t rsi;      // selector, or the receiver for stret kinds
  uint64_t rdx;      // first argument, or the selector for stret kinds
  uint64_t rcx;
  uint64_t r8;
  uint64_t r9;
  uint64_t rbp;      // the common entry's frame pointer: stack arguments begin 16 bytes above it
  uint64_t rax;      // loaded into rax on return
  uint64_t rdx_out;  // the incoming rdx; loaded into rdx on return
  alignas(16) uint8_t xmm0[16];  // incoming xmm0 to xmm7; xmm0 and xmm1 are loaded back on return
  uint8_t xmm1[16];
  uint8_t xmm2[16];
  uint8_t xmm3[16];
  uint8_t xmm4[16];
  uint8_t xmm5[16];
  uint8_t xmm6[16];
  uint8_t xmm7[16];
};
static_assert(offsetof(TavrineCallState, type) == 0);
static_assert(offsetof(TavrineCallState, rdi) == 8);
static_assert(offsetof(TavrineCallState, rsi) == 16);
static_assert(offsetof(TavrineCallState, rdx) == 24);
static_assert(offsetof(TavrineCallState, rcx) == 32);
static_assert(offsetof(TavrineCallState, r8) == 40);
static_assert(offsetof(TavrineCallState, r9) == 48);
static_assert(offsetof(TavrineCallState, rbp) == 56);
static_assert(offsetof(TavrineCallState, rax) == 64);
static_assert(offsetof(TavrineCallState, rdx_out) == 72);
static_assert(offsetof(TavrineCallState, xmm0) == 80);
static_assert(offsetof(TavrineCallState, xmm1) == 96);
static_assert(offsetof(TavrineCallState, xmm2) == 112);
static_assert(offsetof(TavrineCallState, xmm7) == 192);
static_assert(sizeof(TavrineCallState) == 208);
static_assert(alignof(TavrineCallState) == 16);

// The iterator's position in the argument registers and the caller's stack.
struct TavrineParamIterator {
  TavrineCallState* state;
  int32_t byte_count;   // next free general-purpose slot in bytes: 0 = rdi ... 40 = r9, 48 = none left
  int32_t float_count;  // next free vector slot in 4-byte units: 0 = xmm0, 4 = xmm1 ... 32 = none left
  uint8_t* stack_next;  // next unread stack argument of the caller
};

enum IteratorAction : int32_t {
  IteratorStart = 0,
  IteratorIterate = 1,
  IteratorEnd = 2,
};

// The iterator over a message's arguments: `type` is one parameter's
// encoding with its qualifiers skipped, `size` its conservative size, and
// `target` where its value goes (null to step over it).
typedef void (*TavrineIterator)(IteratorAction action, void* context, const char* type, size_t size, void* target,
                                VexaGCHandle* exception_gchandle);
// The return marshaller: places `value` (a boxed value, a managed object, or
// for the pseudo-encoding "|" the native result itself) as the caller of the
// message expects a result of the encoded type.
typedef void (*TavrineMarshalReturnValue)(void* context, const char* type, size_t size, void* value,
                                          VexaType* managed_type, bool retain, VexaMethod* method,
                                          MethodDescription* description, VexaGCHandle* exception_gchandle);

extern "C" {

// The Objective-C method implementations managed code installs. Each loads
// its kind into r11 and jumps to the common entry; they are called with the
// message ABI, never from C++ with a C++ signature of their own.
void tavrine_trampoline(void);
void tavrine_static_trampoline(void);
void tavrine_ctor_trampoline(void);
void tavrine_fpret_single_trampoline(void);
void tavrine_static_fpret_single_trampoline(void);
void tavrine_fpret_double_trampoline(void);
void tavrine_static_fpret_double_trampoline(void);
void tavrine_stret_trampoline(void);
void tavrine_static_stret_trampoline(void);
void tavrine_longret_trampoline(void);
void tavrine_static_longret_trampoline(void);
void tavrine_x86_64_common_trampoline(void);

// Called by the common entry with the call state it built.
void tavrine_arch_trampoline(TavrineCallState* state);

void param_iter_next(IteratorAction action, void* context, const char* type, size_t size, void* target,
                     VexaGCHandle* exception_gchandle);
void marshal_return_value(void* context, const char* type, size_t size, void* value, VexaType* managed_type,
                          bool retain, VexaMethod* method, MethodDescription* description,
                          VexaGCHandle* exception_gchandle);
}
