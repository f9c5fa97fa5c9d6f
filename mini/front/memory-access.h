// Memory access emission: typed loads and stores honouring the volatile and
// unaligned flags, copies and fills of byte ranges and of value types,
// memory barriers and the collector's write barrier. Every opcode family
// that touches memory emits it through these operations; the optimiser's
// value-type lowering and the back end's out-arguments use the copy and
// zeroing helpers too. Each appends to `cfg->cbb`.
#pragma once

#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// Memory barrier kinds (the `memory_barrier` instruction's backend word).
enum { VEXA_MEMORY_BARRIER_ACQ = 1, VEXA_MEMORY_BARRIER_REL = 2, VEXA_MEMORY_BARRIER_SEQ = 3 };
// The largest size the inline copy and fill expanders take.
enum { VEXA_MAX_INLINE_COPY_SIZE = 10000 };

VexaInst* mini_emit_memory_load(VexaCompile* cfg, VexaType* type, VexaInst* src, int32_t offset, int ins_flag);
void mini_emit_memory_store(VexaCompile* cfg, VexaType* type, VexaInst* dest, VexaInst* value, int ins_flag);
void mini_emit_memory_copy(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaClass* klass, int native,
                           int ins_flag);
// cpblk and initblk: `size` is the byte count's instruction.
void mini_emit_memory_copy_bytes(VexaCompile* cfg, VexaInst* dest, VexaInst* src, VexaInst* size, int ins_flag);
void mini_emit_memory_init_bytes(VexaCompile* cfg, VexaInst* dest, VexaInst* value, VexaInst* size, int ins_flag);
void mini_emit_initobj(VexaCompile* cfg, VexaInst* dest, VexaClass* klass);
void mini_emit_memcpy(VexaCompile* cfg, int destreg, int doffset, int srcreg, int soffset, int size, int align);
void mini_emit_memset(VexaCompile* cfg, int destreg, int offset, int size, int val, int align);
VexaInst* mini_emit_memory_barrier(VexaCompile* cfg, int kind);
void mini_emit_write_barrier(VexaCompile* cfg, VexaInst* ptr, VexaInst* value);
void mini_emit_storing_write_barrier(VexaCompile* cfg, VexaInst* ptr, VexaInst* value);
// The core library's System.String copy and fill routines.
VexaMethod* mini_get_memcpy_method(void);
VexaMethod* mini_get_memset_method(void);
// Whether the weak memory model is on (stores that publish references get
// no release barrier then).
int mini_weak_memory_model(void);

#ifdef __cplusplus
}
#endif
