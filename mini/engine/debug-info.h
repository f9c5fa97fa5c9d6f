// Debug information of compiled methods. With debug information on, each
// compile opens a record of its method (code range, prologue end, epilogue
// start, the line table code emission fills, and - for profilers that read
// call contexts - where each argument and local lives) and hands it to the
// debug-information store when code emission closes it. Records can also
// be decoded from an AOT image's debug blob.
#pragma once

#include <stdint.h>

#include "metadata/diagnostics/debug-registry.h"
#include "mini/ir/compile.h"
#include "mini/ir/debug-lines.h"

extern "C" {

// With debug information on: the unit gets its record, carrying the
// breakpoint id. `bb` is the block the translation starts in.
void vexa_debug_init_method(VexaCompile* cfg, VexaBasicBlock* bb, int32_t breakpoint_id);
// With a record: the method's class is initialised and the method record is
// created with room for the locals of the IL header.
void vexa_debug_open_method(VexaCompile* cfg);
// Fills in the code range and variable locations, stores the record for the
// unit's registered method and frees the unit's record.
void vexa_debug_close_method(VexaCompile* cfg);
// Frees the unit's record (and an open method record) without storing it.
void vexa_debug_free_method(VexaCompile* cfg);
// Decodes `size` bytes of an AOT debug blob for code at `code` and stores
// the record; a blob that ends early or names an unknown location kind is
// dropped whole.
void vexa_debug_add_aot_method(VexaMethod* method, uint8_t* code, const uint8_t* debug_info, uint32_t size);
// The id of the first method-description breakpoint matching the method;
// none is ever registered, so 0.
int vexa_debugger_method_has_breakpoint(VexaMethod* method);
}

// Where a debug record's variable lives: the kind in the top bits of its
// index, the register or offset in the rest. The recorder writes it; the
// profiler's call contexts read it.
namespace debug_var {
enum : uint32_t {
  kVarRegister = 0,
  kVarRegOffset = 1,
  kVarDead = 3,
  kVarRegOffsetIndirect = 4,
  kVarGsharedvtLocal = 5,
  kVarVtAddr = 6,
};
constexpr uint32_t kModeShift = 28;
constexpr uint32_t kIndexMask = (1u << kModeShift) - 1;
}  // namespace debug_var
