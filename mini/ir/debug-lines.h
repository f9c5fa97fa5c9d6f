// The compile unit's debug record: while debug information is on, code
// emission records which IL offset each piece of native code comes from (a
// line table, IL offset -> native offset) into a record the execution engine
// opens before the blocks are emitted and hands to the debug-information
// store when the method is finished (mini/engine/debug-info.h). The two
// recorders live with the IR so that the back end's emission loop reaches
// them directly.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// `debug_info` of a unit: the record under construction (null until the
// method is opened), its line entries (VexaDebugLineNumberEntry, heap), and
// the breakpoint id the compile was started with.
struct MiniDebugMethodInfo {
  VexaDebugMethodJitInfo* jit;
  GArray* line_numbers;
  int32_t has_line_numbers;
  int32_t breakpoint_id;
};

// Both append {IL offset, native offset} when the record is open and the
// instruction's (block's) IL position lies within the method's IL, its end
// included; the first entry also marks where the prologue ends.
void vexa_debug_record_line_number(VexaCompile* cfg, VexaInst* ins, int32_t native_offset);
void vexa_debug_open_block(VexaCompile* cfg, VexaBasicBlock* bb, int32_t native_offset);

#ifdef __cplusplus
}
#endif
