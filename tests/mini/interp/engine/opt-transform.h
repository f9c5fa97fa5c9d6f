// A method transformed for the optimisation tests: a private optimised copy
// of its record, its IR before and after the passes and its emitted code.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "exec-run.h"
#include "metadata/loader/method-body.h"
#include "mini/interp/interp-dump.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"
#include "mini/interp/transform-opt.h"

namespace opt_transform {

// The live blocks and their instructions, without `nop` and sequence points.
inline std::string ir_dump(TransformContext* td) {
  std::string out;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    out += "BB" + std::to_string(bb->index) + ": " + vint::get_interp_bb_links(bb) + "\n";
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (ins->opcode != VINT_NOP && ins->opcode != VINT_IL_SEQ_POINT) out += vint::dump_interp_inst(td, ins);
  }
  return out;
}

// A fixture method's IR before and after the passes, as a golden file gives it.
struct Golden {
  const char* method;
  const char* before;
  const char* after;
};

struct Transformed {
  InterpMethod* record = nullptr;
  std::string before, after;
  std::string code;  // the emitted code, variables shown by their frame places
  bool optimised = false;
  // A vararg method's transform made the argument offsets the copy had not
  // taken from its original.
  bool own_arg_offsets = false;
  ~Transformed() {
    if (!record) return;
    vexaeg_g_free(record->code);
    vexaeg_g_free(record->jinfo);
    vexaeg_g_free(record->clauses);
    vexaeg_g_free(record->clause_data_offsets);
    vexaeg_g_free(record->data_items);
    vexaeg_g_free(record->local_offsets);
    if (own_arg_offsets) vexaeg_g_free(record->arg_offsets);
    delete record;
  }
};

// Transforms `m` (`name` in messages) with the passes of `opt`; with
// `inline_calls` the transform inlines callees, as for an optimised copy with
// inlining on.
inline void transform(VexaMethod* m, const char* name, int opt, Transformed* out, bool inline_calls) {
  ASSERT_NE(m, nullptr) << name;
  VexaError error;
  error_init(&error);
  VexaMethodHeader* header = vexa_method_get_header_checked(m, &error);
  ASSERT_NE(header, nullptr);
  out->record = exec_run::optimised_copy(m).release();
  InterpMethod* record = out->record;
  bool had_arg_offsets = record->arg_offsets != nullptr;
  TransformContext td;
  interp_transform_context_init(&td, m, header, record);
  td.imethod_of = vexa_interp_get_imethod;
  if (inline_calls) td.flags &= ~TD_FLAG_INLINING_DISABLED;
  bool ok = interp_method_compute_offsets(&td, record, vexa_method_signature(m), header, &error) &&
            interp_generate_code(&td, header, &error);
  if (ok) {
    out->before = ir_dump(&td);
    out->optimised = interp_optimize_ir(&td, opt);
    out->after = ir_dump(&td);
    ok = interp_emit_code(&td, record, &error);
    if (ok) out->code = vint::dump_code_text(td.new_code, td.new_code_end, record->data_items);
  }
  record->transformed = ok;
  out->own_arg_offsets = !had_arg_offsets && record->arg_offsets;
  interp_transform_context_free(&td);
  vexa_metadata_free_mh(header);
  EXPECT_TRUE(ok) << name << ": " << (vexa_error_get_message(&error) ? vexa_error_get_message(&error) : "");
  vexa_error_cleanup(&error);
}

}  // namespace opt_transform
