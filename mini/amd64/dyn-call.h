// Dynamic calls: a call of a signature known only at run time, without a
// compiled wrapper per signature. The arguments are laid out in a memory
// image of the argument registers and the outgoing stack slots, as the
// signature's call plan places them; an invoker loads the registers from the
// image, calls the target and stores the result registers back.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "mini/amd64/calling-convention.h"

#ifdef __cplusplus
extern "C" {
#endif

// A planned signature (heap; vexa_arch_dyn_call_free releases it).
typedef struct {
  VexaMethodSignature* sig;
  CallInfo* cinfo;
  int32_t stack_slots;  // 8-byte outgoing stack slots, an even number
} DynCallDescriptor;

// The register and stack image of one call; its size is
// vexa_arch_dyn_call_get_buf_size (the stack slots follow the six integer
// register images). The invoker addresses it by these offsets.
typedef struct {
  uint64_t result;         // RAX after the call
  uint64_t ret_addr;       // where the result goes; the buffer of a by-address return
  uint64_t sse_slots[8];   // XMM0-7 before the call; XMM0 and XMM1 after it
  uint64_t has_sse_args;   // nonzero when any SSE slot was filled
  uint64_t stack_slot_count;
  uint64_t int_slots[6];   // RDI, RSI, RDX, RCX, R8, R9, then the stack slots
} DynCallBuffer;

// The plan of a signature, or null when a dynamic call cannot make it (a
// return or an argument placed in a way the image cannot express: shared
// generic values of variable size).
DynCallDescriptor* vexa_arch_dyn_call_prepare(VexaMethodSignature* sig);
void vexa_arch_dyn_call_free(DynCallDescriptor* info);
size_t vexa_arch_dyn_call_get_buf_size(DynCallDescriptor* info);
// Fills buf (zeroed, of the size above) from one pointer per argument, `this`
// first when the signature has it: the address of the argument's value (for
// a by-ref parameter, the address of the pointer). ret is where
// vexa_arch_finish_dyn_call stores the result, and the buffer a value type
// returned by address is written to.
void vexa_arch_start_dyn_call(DynCallDescriptor* info, void** args, uint8_t* ret, uint8_t* buf);
// Stores the result of the call made with buf at the return address.
void vexa_arch_finish_dyn_call(DynCallDescriptor* info, uint8_t* buf);

// Loads the argument registers and stack slots from buf, calls target and
// stores RAX, XMM0 and XMM1 back into buf.
void vexa_amd64_dyn_call_invoke(uint8_t* buf, void* target);

#ifdef __cplusplus
}
#endif
