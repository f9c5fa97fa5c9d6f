// The transform's dumps for a method named in "VEXA_VERBOSE_METHOD" (or
// every method, at the interpreter's trace level): the IL it starts from,
// the IR before the optimisation passes and the final code.
#pragma once

#include "metadata/loader/method-body.h"
#include "mini/interp/interp-records.h"
#include "mini/interp/transform.h"

// 4 for a method "VEXA_VERBOSE_METHOD" names, else the interpreter's trace
// level. The variable is read once per process.
int interp_transform_verbose_level(VexaMethod* method);

// "Method %s, optimized %d, original code:" and the method's IL.
void interp_print_original_code(TransformContext* td, VexaMethodHeader* header, bool optimized);

// "Unoptimized IR:" and each block's instructions but nops and sequence
// points.
void interp_print_unoptimized_ir(TransformContext* td);

// The emitted method: the record it is for, its frame size, stack heights
// and code. A computed stack height far above the header's is logged as a
// warning.
void interp_report_emitted_method(TransformContext* td, const InterpMethod* record, void* const* data_items,
                                  VexaMethodHeader* header);
