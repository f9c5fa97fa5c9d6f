// Sequence points of compiled methods: the IL offset <-> native offset
// places the front end marks, compressed per method into a table that stack
// traces and exception dispatch use to map native offsets back to IL. With
// debugger sequence points each point also lists its successors.
// A seam: the engine's sub-rooms (frames, generic sharing, AOT) call these and
// sit below the engine, so the declarations live here; `mini/engine/seq-points.cpp` defines them.
#pragma once

#include "metadata/diagnostics/sequence-points.h"
#include "mini/ir/compile.h"
#include "mini/base/jit-info.h"

extern "C" {

// Of a run of IL sequence points separated only by no-ops, keeps the last.
void vexa_bb_deduplicate_op_il_seq_points(VexaCompile* cfg, VexaBasicBlock* bb);
// Builds the unit's table and keeps it for the method (one per method: a
// later compile's table is dropped for the first); `jinfo` points at it.
void vexa_save_seq_point_info(VexaCompile* cfg, VexaJitInfo* jinfo);
// The method's table: its own, else (inflated) its generic definition's or
// its shared form's; null when none.
VexaSeqPointInfo* vexa_get_seq_points(VexaMethod* method);
// The last sequence point at or before the native offset, and the table.
int vexa_find_prev_seq_point_for_native_offset(VexaMethod* method, int32_t native_offset, VexaSeqPointInfo** info,
                                               VexaSeqPoint* seq_point);
// "Allocated seq points size".
int32_t vexa_seq_points_allocated_size(void);
}
