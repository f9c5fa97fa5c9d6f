// Debugger sequence points in the translation. With a debugger's sequence
// points requested, the places a debugger may stop become `sdb_seq_point`
// instructions, which it can turn into breakpoints; `sdb_intr_loc` in front
// of some of them lets single stepping stop there. The places come from the
// method's debug information (its sequence points and the yield and resume
// offsets of an async method; every nop, call and empty-stack offset when the
// debug information asks for generated points). A method the debug
// information leaves out although its image has some (a generated accessor)
// gets none; wrappers and methods of images without debug information get
// one wherever the evaluation stack is empty, as outside the debugger, so
// that stack traces keep naming IL offsets.
#include "metadata/diagnostics/debug-registry.h"
#include "mini/interp/transform-cil-internal.h"

namespace vexa_interp_cil {

namespace {

bool marks_generated_point(int op) {
  return op == CEE_NOP || op == CEE_CALL || op == CEE_CALLI || op == CEE_CALLVIRT;
}

}  // namespace

// Debug information read from a PDB is untrusted: offsets outside the body
// are ignored.
void Translator::mark_sdb_point(int il_offset) {
  if (il_offset >= 0 && il_offset < td_->code_size) sdb_points_[static_cast<size_t>(il_offset)] = true;
}

void Translator::init_sdb_points() {
  sdb_points_.assign(static_cast<size_t>(td_->code_size), false);
  sdb_where_ = SdbPoints::kEmptyStack;
  VexaMethod* method = td_->method;
  VexaDebugMethodInfo* minfo = vexa_debug_lookup_method(method);
  if (!minfo) {
    VexaImage* image = method->klass ? m_class_get_image(method->klass) : nullptr;
    if (!is_wrapper() && image && vexa_debug_image_has_debug_info(image)) sdb_where_ = SdbPoints::kListed;
    return;
  }
  if (vexa_debug_generate_enc_seq_points_without_debug_info(minfo)) {
    sdb_where_ = SdbPoints::kGenerated;
    return;
  }
  sdb_where_ = SdbPoints::kListed;
  VexaSymSeqPoint* points = nullptr;
  int n = 0;
  vexa_debug_get_seq_points(minfo, nullptr, nullptr, nullptr, &points, &n);
  for (int i = 0; i < n; i++) mark_sdb_point(points[i].il_offset);
  vexaeg_g_free(points);
  if (VexaDebugMethodAsyncInfo* async = vexa_debug_lookup_method_async_debug_info(method)) {
    for (int i = 0; i < async->num_awaits; i++) {
      mark_sdb_point(async->yield_offsets[i]);
      mark_sdb_point(async->resume_offsets[i]);
    }
    vexa_debug_free_method_async_debug_info(async);
  }
}

// The method-entry point, first in the entry block.
void Translator::add_sdb_entry_point() {
  init_sdb_points();
  InterpIrInst* entry = interp_add_ins(td_, VINT_SDB_SEQ_POINT);
  entry->flags |= INTERP_INST_FLAG_SEQ_POINT_METHOD_ENTRY;
}

// The point of the instruction `op` at `il_offset`, before its translation.
// Single stepping may stop at the method's first instruction and, in a
// method with clauses, at the start of a block (a handler's, say).
void Translator::add_sdb_point(int op, int il_offset) {
  bool at = sdb_where_ == SdbPoints::kListed      ? sdb_points_[static_cast<size_t>(il_offset)]
            : sdb_where_ == SdbPoints::kGenerated ? height() == 0 || marks_generated_point(op)
                                                  : height() == 0;
  if (!at) return;
  if (il_offset == 0 || (header_->num_clauses && !td_->cbb->first_ins)) interp_add_ins(td_, VINT_SDB_INTR_LOC);
  InterpIrInst* point = interp_add_ins(td_, VINT_SDB_SEQ_POINT);
  if (height() > 0) point->flags |= INTERP_INST_FLAG_SEQ_POINT_NONEMPTY_STACK;
}

// The method-exit point, in front of a return.
void Translator::add_sdb_exit_point() {
  if (!td_->gen_sdb_seq_points || inlining()) return;
  interp_add_ins(td_, VINT_SDB_SEQ_POINT)->flags |= INTERP_INST_FLAG_SEQ_POINT_METHOD_EXIT;
}

// A point where control flows in from several places (a loop head, the
// join after a conditional) lets single stepping stop there too.
void Translator::add_join_intr_locs() {
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    InterpIrInst* first = bb->first_ins;
    if (bb->in_count <= 1 || !first || first->opcode != VINT_SDB_SEQ_POINT) continue;
    InterpIrInst* loc = interp_new_ins(td_, VINT_SDB_INTR_LOC, vexa_interp_oplen[VINT_SDB_INTR_LOC]);
    loc->il_offset = first->il_offset;
    loc->next = first;
    first->prev = loc;
    bb->first_ins = loc;
  }
}

}  // namespace vexa_interp_cil
