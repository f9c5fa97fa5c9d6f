// Blocks across the bridge. A managed delegate handed to native code travels
// as a block that managed code builds with the layout below and a descriptor
// made from the bridge's template, whose copy and dispose helpers keep the
// delegate alive while any heap copy of the block exists. A native block
// handed to a managed method becomes a delegate that calls it: the bridge
// copies the block and asks managed code for the delegate through a creator
// it caches per method and parameter.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;
typedef struct VexaMethod VexaMethod;

// A block literal as managed code builds it: the platform's five words, then
// the delegate's handle in the block managed code built (local) and the one a
// heap copy owns (global).
struct TavrineBlockLiteral {
  void* isa;
  int32_t flags;
  int32_t reserved;
  void* invoke;
  struct TavrineBlockDescriptor* descriptor;
  uintptr_t local_handle;
  uintptr_t global_handle;
};
static_assert(offsetof(TavrineBlockLiteral, descriptor) == 24);
static_assert(offsetof(TavrineBlockLiteral, local_handle) == 32);
static_assert(offsetof(TavrineBlockLiteral, global_handle) == 40);
static_assert(sizeof(TavrineBlockLiteral) == 48);

// A descriptor blocks point to: allocated with the system allocator from the
// template, with a reference count that starts by counting its creator's own
// reference; the dispose helper frees it when the count drops to 0.
struct TavrineBlockDescriptor {
  uint64_t reserved;
  uint64_t size;
  void (*copy_helper)(void* destination, void* source);
  void (*dispose_helper)(void* block);
  const char* signature;
  int32_t ref_count;
};
static_assert(offsetof(TavrineBlockDescriptor, copy_helper) == 16);
static_assert(offsetof(TavrineBlockDescriptor, signature) == 32);
static_assert(offsetof(TavrineBlockDescriptor, ref_count) == 40);

extern "C" {

// The template (literal size 48, the two helpers, no signature, count 0).
// Exported for managed code.
const TavrineBlockDescriptor* tavrine_get_block_descriptor(void);
void tavrine_copy_helper(void* destination, void* source);
void tavrine_dispose_helper(void* block);
// Releases the block now on the main thread, else queues its release on the
// main dispatch queue. Exported for managed code.
void tavrine_release_block_on_main_thread(void* block);

// The block managed code makes for `delegate` (callback slot 11).
void* tavrine_get_block_for_delegate(VexaMethod* method, VexaObject* delegate, void* pointer, uint32_t token,
                                     VexaGCHandle* exception_gchandle);
// The creator managed code gives for a block parameter (callback slot 9).
VexaObject* tavrine_get_block_wrapper_creator(VexaObject* method, uint32_t parameter,
                                              VexaGCHandle* exception_gchandle);
// The delegate that calls the native block `block` for parameter `parameter`
// of `method` (a creator from `token`, or from the cache with token -1);
// null for a null block or a failure. The delegate owns a copy of the block.
VexaObject* tavrine_get_delegate_for_block_parameter(VexaMethod* method, uint32_t token, int32_t parameter,
                                                     void* block, VexaGCHandle* exception_gchandle);
}
