// The GOT, PLT and trampoline pools of AOT images: shared GOT slots filled
// at load, per-method slots filled from their patch records, PLT slots that
// start at the AOT-PLT trampoline, and trampolines handed out from the fixed
// pools of the core library's image.
#pragma once

#include <stdint.h>

#include "metadata/image/mempool.h"
#include "mini/engine/aot/aot-module.h"
#include "mini/ir/patch-kinds.h"

extern "C" {

void init_amodule_got(VexaAotModule* amodule, bool preinit);
// Patch records of the listed GOT slots (kind NONE for a slot already
// filled, SFLDA excepted), allocated from `mp`; null when one does not decode.
VexaJumpInfo* decode_patches(VexaAotModule* amodule, VexaMemPool* mp, int n_patches, bool llvm,
                             const uint32_t* got_offsets, VexaError* error);
void init_plt(VexaAotModule* amodule);
// The PLT entry the call at `code` targets, or null.
uint8_t* vexa_aot_get_plt_entry(uint64_t* regs, uint8_t* code);
// Resolves the patch of the PLT entry the call at `code` goes through and
// points the entry at the target, which it returns; null with the error set
// when the entry or its patch is damaged or the target does not resolve.
// `amodule` may be null: the call site's module is found.
void* vexa_aot_plt_resolve(VexaAotModule* amodule, uint64_t* regs, uint8_t* code, VexaError* error);
// Points a PLT entry's GOT slot at `target`.
void vexa_aot_patch_plt_entry(VexaAotModule* amodule, uint8_t* code, uint8_t* plt_entry, void** got, uint64_t* regs,
                              void* target);

// Entry `index` of a trampoline pool: its code, its first GOT slot and its size.
typedef struct {
  uint8_t* code;
  uint32_t got_offset;
  uint32_t size;
} VexaAotPoolEntry;
// The next free entry of pool `kind` of the module; stops the process when the pool is exhausted.
VexaAotPoolEntry get_numerous_trampoline(VexaAotModule* amodule, int kind);

void vexa_aot_set_make_unreadable(bool unreadable);
bool vexa_aot_is_pagefault(void* ptr);
void vexa_aot_handle_pagefault(void* ptr);
}
