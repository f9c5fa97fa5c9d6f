// Frame offsets and the final code of an unoptimised method. Variables that
// are not evaluation-stack slots and have no offset yet follow the
// method-wide ones (each size rounded to 8, the total to 16: the locals
// size); stack slots live after that at their stack offsets. The code is
// written block by block; backward branches take the short form when their
// displacement fits 16 bits, forward ones choose by the distance between
// estimates and are patched through relocations once every block has its
// place. The sequence points met on the way map code offsets back to IL
// offsets for stack traces; a debugger's points also list the points that
// can run next (successors), which single stepping follows.
#include <string.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/sequence-points.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/interp/interp-exceptions.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-cil.h"
#include "mini/interp/transform-emit.h"

namespace {

constexpr uint16_t kShortPlaceholder = 0xdead;
constexpr uint16_t kLongPlaceholder = 0xbeef;
constexpr int kMaxOperandOffset = 0xFFFF;

bool emits_nothing(int opcode) {
  return opcode == VINT_NOP || opcode == VINT_DEF || opcode == VINT_IL_SEQ_POINT || opcode == VINT_DUMMY_USE;
}

int ins_length(const InterpIrInst* ins) {
  if (ins->opcode == VINT_SWITCH) return 4 + 2 * vint_read32(ins->data);
  return vexa_interp_oplen[ins->opcode];
}

// The polling branches of optimised code exist only in the short form (the
// optimiser chooses them only when every branch fits).
bool is_polling_branch(int opcode) { return opcode >= VINT_BRFALSE_I4_SP && opcode <= VINT_BLT_UN_I8_IMM_SP; }

bool is_branch(int opcode) {
  return opcode == VINT_BR || opcode == VINT_LEAVE_CHECK || opcode == VINT_CALL_HANDLER ||
         (opcode >= VINT_BRFALSE_I4 && opcode <= VINT_BRTRUE_I8) ||
         (opcode >= VINT_BEQ_I4 && opcode <= VINT_BLT_UN_R8) || is_polling_branch(opcode);
}

int short_form(int opcode) {
  if (opcode == VINT_BR) return VINT_BR_S;
  if (opcode == VINT_LEAVE_CHECK) return VINT_LEAVE_S_CHECK;
  if (opcode == VINT_CALL_HANDLER) return VINT_CALL_HANDLER_S;
  if (opcode >= VINT_BRFALSE_I4 && opcode <= VINT_BRTRUE_I8) return opcode + (VINT_BRFALSE_I4_S - VINT_BRFALSE_I4);
  return opcode + (VINT_BEQ_I4_S - VINT_BEQ_I4);
}

class Emitter {
 public:
  explicit Emitter(TransformContext* td) : td_(td) {}
  void emit_block(InterpIrBlock* bb);
  bool patch();
  uint16_t* code = nullptr;
  int pos = 0;
  // Tiering location map: {code position, location key} pairs in
  // unoptimised code, {location key, code position} in optimised code.
  std::vector<uint32_t> patchpoints;
  // Sequence points in code order, code offsets in bytes.
  std::vector<VexaSeqPoint> seq_points;
  // The debugger's points of each block (by block index), in code order.
  std::vector<std::vector<int>> block_points;
  // Each point's successors, as indexes into `seq_points`.
  std::vector<std::vector<int>> successors() const;

 private:
  TransformContext* td_;
  uint16_t offset_of(int var) const { return static_cast<uint16_t>(td_->vars[var].offset); }
  void emit_ins(InterpIrBlock* bb, InterpIrInst* ins);
  void add_seq_point(int il_offset, bool stack_not_empty);
  void add_sdb_seq_point(const InterpIrBlock* bb, const InterpIrInst* ins);
  const std::vector<int>& pred_points(const InterpIrBlock* bb, std::vector<int>& state,
                                      std::vector<std::vector<int>>& memo) const;
  void emit_branch(InterpIrBlock* bb, InterpIrInst* ins);
  void emit_switch(InterpIrInst* ins);
  void emit_offset_move(const InterpIrInst* ins);
  void add_patchpoint(int position, int key) {
    bool optimized = td_->rtm && td_->rtm->optimized;
    patchpoints.push_back(static_cast<uint32_t>(optimized ? key : position));
    patchpoints.push_back(static_cast<uint32_t>(optimized ? position : key));
  }
  void reloc(int type, int skip, int offset, InterpIrBlock* target) {
    auto* r = static_cast<InterpReloc*>(interp_alloc0(td_, sizeof(InterpReloc)));
    *r = {type, skip, offset, target};
    td_->relocs = vexaeg_g_list_append(td_->relocs, r);
  }
};

void Emitter::emit_branch(InterpIrBlock* bb, InterpIrInst* ins) {
  InterpIrBlock* target = ins->info.target_bb;
  if (ins->opcode == VINT_BR && target == bb->next_bb && ins == bb->last_ins) return;
  int start = pos;
  int sources = vexa_interp_op_sregs[ins->opcode];
  bool backward = target->native_offset >= 0;
  int distance = backward ? target->native_offset - start : target->native_offset_estimate - start;
  bool is_short = distance >= INT16_MIN && distance <= INT16_MAX;
  bool polling = is_polling_branch(ins->opcode);
  vexa_assert(is_short || !polling);
  code[pos++] = static_cast<uint16_t>(polling ? ins->opcode : is_short ? short_form(ins->opcode) : ins->opcode);
  for (int i = 0; i < sources; i++) code[pos++] = offset_of(ins->sregs[i]);
  // The immediate forms compare with a constant slot before the offset.
  if (ins->opcode >= VINT_BEQ_I4_IMM_SP && ins->opcode <= VINT_BLT_UN_I8_IMM_SP) {
    code[pos++] = ins->data[0];
    sources++;
  }
  if (backward) {
    if (is_short) {
      code[pos++] = static_cast<uint16_t>(static_cast<int16_t>(distance));
    } else {
      vint_write32(&code[pos], distance);
      pos += 2;
    }
  } else {
    code[pos++] = kShortPlaceholder;
    if (!is_short) code[pos++] = kLongPlaceholder;
    reloc(is_short ? RELOC_SHORT_BRANCH : RELOC_LONG_BRANCH, sources, start, target);
  }
  // A handler call ends with its clause index.
  if (ins->opcode == VINT_CALL_HANDLER) code[pos++] = ins->data[2];
}

void Emitter::emit_switch(InterpIrInst* ins) {
  int count = vint_read32(ins->data);
  code[pos++] = VINT_SWITCH;
  code[pos++] = offset_of(ins->sregs[0]);
  vint_write32(&code[pos], count);
  pos += 2;
  for (int i = 0; i < count; i++) {
    reloc(RELOC_SWITCH, 0, pos, ins->info.target_bb_table[i]);
    code[pos++] = kShortPlaceholder;
    code[pos++] = kLongPlaceholder;
  }
}

// A move from or into part of a variable (data: byte offset, value type,
// size of a value type) becomes an ordinary move with the offset added on
// that side: the widening load or the store of the value's width.
void Emitter::emit_offset_move(const InterpIrInst* ins) {
  bool from_part = ins->opcode == VINT_MOV_SRC_OFF;
  int type = ins->data[1];
  int opcode;
  if (type == VINT_TYPE_VT) {
    opcode = VINT_MOV_VT;
  } else if (from_part) {
    static constexpr int kLoads[] = {VINT_MOV_I4_I1, VINT_MOV_I4_U1, VINT_MOV_I4_I2, VINT_MOV_I4_U2};
    opcode = type <= VINT_TYPE_U2 ? kLoads[type] : type == VINT_TYPE_I4 || type == VINT_TYPE_R4 ? VINT_MOV_4 : VINT_MOV_8;
  } else {
    opcode = type <= VINT_TYPE_U1 ? VINT_MOV_1
             : type <= VINT_TYPE_U2 ? VINT_MOV_2
             : type == VINT_TYPE_I4 || type == VINT_TYPE_R4 ? VINT_MOV_4
                                                             : VINT_MOV_8;
  }
  int shift = ins->data[0];
  code[pos++] = static_cast<uint16_t>(opcode);
  code[pos++] = static_cast<uint16_t>(offset_of(ins->dreg) + (from_part ? 0 : shift));
  code[pos++] = static_cast<uint16_t>(offset_of(ins->sregs[0]) + (from_part ? shift : 0));
  if (opcode == VINT_MOV_VT) code[pos++] = ins->data[2];
}

void Emitter::emit_block(InterpIrBlock* bb) {
  bb->native_offset = pos;
  // A loop head: its IL offset names the place in both versions.
  if (bb->flags & INTERP_BB_EMIT_PATCHPOINT) {
    add_patchpoint(pos, bb->il_offset);
    code[pos++] = VINT_TIER_PATCHPOINT;
    code[pos++] = static_cast<uint16_t>(bb->il_offset);
  } else if (bb->flags & INTERP_BB_PATCHPOINT_DATA) {
    add_patchpoint(pos, bb->il_offset);
  }
  for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
    if (ins->il_offset >= 0 && ins->il_offset < td_->code_size && td_->in_offsets[ins->il_offset] < 0)
      td_->in_offsets[ins->il_offset] = pos;
    if (ins->opcode == VINT_IL_SEQ_POINT)
      add_seq_point(ins->il_offset, ins->flags & INTERP_INST_FLAG_SEQ_POINT_NONEMPTY_STACK);
    else if (ins->opcode == VINT_SDB_SEQ_POINT)
      add_sdb_seq_point(bb, ins);
    emit_ins(bb, ins);
    if (ins->seq_point_after >= 0) add_seq_point(ins->seq_point_after, true);
  }
}

// Two points at one place are one: the later names it (the empty-stack
// point of the instruction after a call replaces the call's own).
void Emitter::add_seq_point(int il_offset, bool stack_not_empty) {
  if (!td_->gen_seq_points) return;
  VexaSeqPoint point{};
  point.il_offset = il_offset;
  point.native_offset = pos * static_cast<int>(sizeof(uint16_t));
  point.flags = stack_not_empty ? 1 : 0;
  if (!seq_points.empty() && seq_points.back().native_offset == point.native_offset)
    seq_points.back() = point;
  else
    seq_points.push_back(point);
}

// A debugger's point: the method's entry and exit have IL offsets of their
// own; each point stays a point of its own (it is an instruction a
// breakpoint replaces).
void Emitter::add_sdb_seq_point(const InterpIrBlock* bb, const InterpIrInst* ins) {
  VexaSeqPoint point{};
  point.il_offset = ins->flags & INTERP_INST_FLAG_SEQ_POINT_METHOD_ENTRY  ? VEXA_SEQ_POINT_METHOD_ENTRY_IL
                    : ins->flags & INTERP_INST_FLAG_SEQ_POINT_METHOD_EXIT ? VEXA_SEQ_POINT_METHOD_EXIT_IL
                                                                          : ins->il_offset;
  point.native_offset = pos * static_cast<int>(sizeof(uint16_t));
  point.flags = (ins->flags & INTERP_INST_FLAG_SEQ_POINT_NONEMPTY_STACK ? 1 : 0) |
                (ins->flags & INTERP_INST_FLAG_SEQ_POINT_NESTED_CALL ? 4 : 0);
  if (block_points.size() <= static_cast<size_t>(bb->index)) block_points.resize(static_cast<size_t>(bb->index) + 1);
  block_points[static_cast<size_t>(bb->index)].push_back(static_cast<int>(seq_points.size()));
  seq_points.push_back(point);
}

// The points control reaches a block from: the last point of each
// predecessor, or for a predecessor without points, its own predecessors'
// (the entry block and a block already being looked at give none).
// `state` is 0 for a block not looked at, 1 while it is, 2 once `memo`
// holds its answer. The walk keeps its own stack: chains of blocks without
// points can be as long as the method.
const std::vector<int>& Emitter::pred_points(const InterpIrBlock* root, std::vector<int>& state,
                                             std::vector<std::vector<int>>& memo) const {
  struct Visit {
    const InterpIrBlock* bb;
    int next_pred;
    std::vector<int> found;
  };
  auto add = [](std::vector<int>& to, int point) {
    if (std::find(to.begin(), to.end(), point) == to.end()) to.push_back(point);
  };
  std::vector<Visit> walk;
  walk.push_back({root, 0, {}});
  state[static_cast<size_t>(root->index)] = 1;
  while (!walk.empty()) {
    Visit& v = walk.back();
    if (v.next_pred == v.bb->in_count) {
      size_t at = static_cast<size_t>(v.bb->index);
      memo[at] = std::move(v.found);
      state[at] = 2;
      walk.pop_back();
      if (!walk.empty())
        for (int point : memo[at]) add(walk.back().found, point);
      continue;
    }
    const InterpIrBlock* in = v.bb->in_bb[v.next_pred++];
    size_t in_at = static_cast<size_t>(in->index);
    if (in_at < block_points.size() && !block_points[in_at].empty()) {
      add(v.found, block_points[in_at].back());
    } else if (state[in_at] == 2) {
      for (int point : memo[in_at]) add(v.found, point);
    } else if (state[in_at] == 0 && in != td_->entry_bb) {
      state[in_at] = 1;
      walk.push_back({in, 0, {}});
    }
  }
  return memo[static_cast<size_t>(root->index)];
}

std::vector<std::vector<int>> Emitter::successors() const {
  std::vector<std::vector<int>> next(seq_points.size());
  size_t blocks = static_cast<size_t>(td_->bb_count);
  std::vector<int> state(blocks, 0);
  std::vector<std::vector<int>> memo(blocks);
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    size_t at = static_cast<size_t>(bb->index);
    if (at >= block_points.size()) continue;
    int last = -1;
    for (int point : block_points[at]) {
      int il = seq_points[static_cast<size_t>(point)].il_offset;
      // The entry and exit points raise method events; stepping does not
      // go through them.
      if (il == VEXA_SEQ_POINT_METHOD_ENTRY_IL || il == VEXA_SEQ_POINT_METHOD_EXIT_IL) continue;
      if (last >= 0) {
        next[static_cast<size_t>(last)].push_back(point);
      } else {
        const std::vector<int>& preds = state[at] == 2 ? memo[at] : pred_points(bb, state, memo);
        for (int pred : preds) {
          std::vector<int>& list = next[static_cast<size_t>(pred)];
          if (std::find(list.begin(), list.end(), point) == list.end()) list.push_back(point);
        }
      }
      last = point;
    }
  }
  return next;
}

void Emitter::emit_ins(InterpIrBlock* bb, InterpIrInst* ins) {
  int opcode = ins->opcode;
  // The place a finally clause returns to, named by a negative key.
  if (opcode == VINT_TIER_PATCHPOINT_DATA) {
    add_patchpoint(pos, -static_cast<int>(ins->data[0]));
    return;
  }
  if (emits_nothing(opcode)) return;
  td_->stats.emitted_instructions++;
  if (is_branch(opcode)) {
    emit_branch(bb, ins);
    return;
  }
  if (opcode == VINT_SWITCH) {
    emit_switch(ins);
    return;
  }
  if (opcode == VINT_MOV_SRC_OFF || opcode == VINT_MOV_DST_OFF) {
    emit_offset_move(ins);
    return;
  }
  code[pos++] = static_cast<uint16_t>(opcode);
  if (vexa_interp_op_dregs[opcode]) code[pos++] = offset_of(ins->dreg);
  if (opcode == VINT_MOV_STACK_UNOPT) {
    // Its offset is in the evaluation stack, which follows the locals.
    code[pos++] = static_cast<uint16_t>(ins->data[0] + td_->total_locals_size);
    code[pos++] = ins->data[1];
    code[pos++] = ins->data[2];
    return;
  }
  if (opcode == VINT_LDLOCA_S) {
    // In the IR the local is a source; in the code its offset is data.
    code[pos++] = offset_of(ins->sregs[0]);
    return;
  }
  for (int i = 0; i < vexa_interp_op_sregs[opcode]; i++)
    code[pos++] = ins->sregs[i] == VINT_CALL_ARGS_SREG ? static_cast<uint16_t>(ins->info.call_info->call_offset)
                                                        : offset_of(ins->sregs[i]);
  int data_words = vexa_interp_oplen[opcode] - 1 - vexa_interp_op_dregs[opcode] - vexa_interp_op_sregs[opcode];
  for (int i = 0; i < data_words; i++) code[pos++] = ins->data[i];
}

// The sequence points as the runtime's compact table, in the method's own
// memory: stack traces map a frame's code offset to the IL offset of the
// point at or before it.
// The points that have successors and those successors, when verbose.
void print_seq_point_map(TransformContext* td, const std::vector<VexaSeqPoint>& points,
                         const std::vector<std::vector<int>>& next) {
  char* name = vexa_method_get_full_name(td->method);
  vexaeg_g_print("\nSEQ POINT MAP FOR %s: \n", name);
  vexaeg_g_free(name);
  for (size_t i = 0; i < points.size(); i++) {
    if (next[i].empty()) continue;
    vexaeg_g_print("\tIL0x%x[0x%0x] ->", points[i].il_offset, points[i].native_offset);
    for (int successor : next[i]) vexaeg_g_print(" IL0x%x", points[static_cast<size_t>(successor)].il_offset);
    vexaeg_g_print("\n");
  }
}

// A debugger's table also holds each point's successors.
VexaSeqPointInfo* seq_point_table(TransformContext* td, std::vector<VexaSeqPoint>& points,
                                  const std::vector<std::vector<int>>& next) {
  if (points.empty()) return nullptr;
  bool debugger = td->gen_sdb_seq_points != 0;
  GByteArray* array = vexaeg_g_byte_array_new();
  VexaSeqPoint zero{};
  const VexaSeqPoint* last = &zero;
  for (size_t i = 0; i < points.size(); i++) {
    GSList* successors = nullptr;
    if (debugger)
      for (auto it = next[i].rbegin(); it != next[i].rend(); ++it)
        successors = vexaeg_g_slist_prepend(successors, reinterpret_cast<void*>(static_cast<intptr_t>(*it)));
    if (vexa_seq_point_info_add_seq_point(array, &points[i], last, successors, debugger)) last = &points[i];
    vexaeg_g_slist_free(successors);
  }
  int size = 0;
  VexaSeqPointInfo* info = vexa_seq_point_info_new(static_cast<int>(array->len), true,
                                                   reinterpret_cast<const uint8_t*>(array->data), debugger, &size);
  vexaeg_g_byte_array_free(array, true);
  td->stats.seq_points_size += size;
  auto* table = static_cast<VexaSeqPointInfo*>(interp_alloc_method_data(td, static_cast<size_t>(size)));
  memcpy(table, info, static_cast<size_t>(size));
  vexa_seq_point_info_free(info);
  return table;
}

bool Emitter::patch() {
  for (GList* l = td_->relocs; l; l = l->next) {
    auto* r = static_cast<InterpReloc*>(l->data);
    int target = r->target_bb->native_offset;
    switch (r->type) {
      case RELOC_SHORT_BRANCH: {
        uint16_t* at = &code[r->offset + r->skip + 1];
        if (*at != kShortPlaceholder) return false;
        *at = static_cast<uint16_t>(static_cast<int16_t>(target - r->offset));
        break;
      }
      case RELOC_LONG_BRANCH: {
        uint16_t* at = &code[r->offset + r->skip + 1];
        if (at[0] != kShortPlaceholder || at[1] != kLongPlaceholder) return false;
        vint_write32(at, target - r->offset);
        break;
      }
      default: {
        uint16_t* at = &code[r->offset];
        if (at[0] != kShortPlaceholder || at[1] != kLongPlaceholder) return false;
        vint_write32(at, target - r->offset);
        break;
      }
    }
  }
  return true;
}

// The method's clauses with their IL offsets made code positions (in
// 16-bit units): the native offset of the block at each boundary, the code
// length for the end of the code.
void copy_clauses(TransformContext* td, InterpMethod* imethod, int code_length) {
  int count = td->header ? static_cast<int>(td->header->num_clauses) : 0;
  imethod->num_clauses = count;
  if (!count) return;
  auto native = [&](uint32_t il) {
    if (il >= static_cast<uint32_t>(td->code_size)) return code_length;
    InterpIrBlock* bb = td->offset_to_bb[il];
    if (!bb) return code_length;
    vexa_assert(!(bb->flags & INTERP_BB_DEAD));
    return bb->native_offset;
  };
  auto* clauses =
      static_cast<VexaExceptionClause*>(interp_alloc_method_data(td, sizeof(VexaExceptionClause) * static_cast<size_t>(count)));
  for (int i = 0; i < count; i++) {
    VexaExceptionClause c = td->header->clauses[i];
    int try_start = native(c.try_offset), try_end = native(c.try_offset + c.try_len);
    int handler_start = native(c.handler_offset), handler_end = native(c.handler_offset + c.handler_len);
    vexa_assert(try_start <= try_end && try_end <= code_length && handler_start <= handler_end && handler_end <= code_length);
    c.try_offset = static_cast<uint32_t>(try_start);
    c.try_len = static_cast<uint32_t>(try_end - try_start);
    c.handler_offset = static_cast<uint32_t>(handler_start);
    c.handler_len = static_cast<uint32_t>(handler_end - handler_start);
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) c.data.filter_offset = static_cast<uint32_t>(native(c.data.filter_offset));
    clauses[i] = c;
  }
  imethod->clauses = clauses;
}

}  // namespace

extern "C" {

int compute_native_offset_estimates(TransformContext* td) {
  int words = 0;
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) {
    bb->native_offset_estimate = words;
    if (bb->flags & INTERP_BB_EMIT_PATCHPOINT) words += 2;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next)
      if (!emits_nothing(ins->opcode)) words += ins_length(ins);
  }
  if (!(td->flags & TD_FLAG_OPTIMIZED)) {
    int offset = td->total_locals_size;
    for (int v = 0; v < td->vars_size; v++) {
      InterpIrVar& var = td->vars[v];
      if (var.flags & INTERP_LOCAL_FLAG_EXECUTION_STACK || var.offset >= 0) continue;
      var.offset = offset;
      offset += vint_align_up(var.size, VINT_STACK_SLOT_SIZE);
    }
    td->total_locals_size = vint_align_up(offset, VINT_STACK_ALIGNMENT);
    for (int v = 0; v < td->vars_size; v++)
      if (td->vars[v].flags & INTERP_LOCAL_FLAG_EXECUTION_STACK)
        td->vars[v].offset = td->vars[v].stack_offset + td->total_locals_size;
  }
  return words;
}

bool interp_frame_fits(const TransformContext* td) {
  return td->total_locals_size + td->max_stack_size <= kMaxOperandOffset;
}

bool interp_emit_code(TransformContext* td, InterpMethod* imethod, VexaError* error) {
  int estimate = compute_native_offset_estimates(td);
  if (!interp_frame_fits(td)) {
    VexaMethod* m = td->method;
    char* name = m && m->klass ? vexa_method_get_full_name(m) : nullptr;
    vexa_error_set_invalid_program(error, "Unable to run method '%s': locals size too big.",
                                   name ? name : m && m->name ? m->name : "?");
    vexaeg_g_free(name);
    return false;
  }
  td->in_offsets = static_cast<int*>(interp_alloc0(td, sizeof(int) * static_cast<size_t>(td->code_size + 1)));
  for (int i = 0; i <= td->code_size; i++) td->in_offsets[i] = -1;
  Emitter emitter(td);
  emitter.code = static_cast<uint16_t*>(interp_alloc_method_data(td, sizeof(uint16_t) * static_cast<size_t>(estimate ? estimate : 1)));
  for (InterpIrBlock* bb = td->entry_bb; bb; bb = bb->next_bb) emitter.emit_block(bb);
  vexa_assert(emitter.pos <= estimate);
  td->in_offsets[td->code_size] = emitter.pos;
  if (!emitter.patch()) vexa_assertion_message(__FILE__, __LINE__, "relocation placeholder");
  td->new_code = emitter.code;
  td->new_code_end = emitter.code + emitter.pos;

  imethod->code = emitter.code;
  if (!emitter.patchpoints.empty()) {
    size_t n = emitter.patchpoints.size();
    auto* map = static_cast<uint32_t*>(interp_alloc_method_data(td, sizeof(uint32_t) * (n + 2)));
    memcpy(map, emitter.patchpoints.data(), sizeof(uint32_t) * n);
    map[n] = INTERP_PATCHPOINT_END;
    map[n + 1] = 0;
    imethod->patchpoint_data = map;
  }
  imethod->init_locals = td->header ? td->header->init_locals : 0;
  copy_clauses(td, imethod, emitter.pos);
  auto* jinfo = static_cast<VexaJitInfo*>(interp_alloc_method_data(td, interp_jit_info_size(imethod->num_clauses)));
  interp_fill_jit_info(jinfo, imethod, emitter.pos);
  std::vector<std::vector<int>> successors;
  if (td->gen_sdb_seq_points) {
    successors = emitter.successors();
    if (td->verbose_level) print_seq_point_map(td, emitter.seq_points, successors);
  }
  jinfo->seq_points = seq_point_table(td, emitter.seq_points, successors);
  imethod->jinfo = jinfo;
  // A filter's copy of the frame stops below the frames of calls in progress.
  int locals_size = (td->flags & TD_FLAG_OPTIMIZED) ? td->call_region_offset : td->total_locals_size;
  imethod->locals_size = static_cast<uint32_t>(locals_size);
  imethod->alloca_size = static_cast<uint32_t>(vint_align_up(td->total_locals_size + td->max_stack_size, VINT_STACK_ALIGNMENT));
  imethod->frame_clear_offset = imethod->vararg ? imethod->alloca_size : static_cast<uint32_t>(td->args_size);
  imethod->delegate_local_offset = td->delegate_var >= 0 ? td->vars[td->delegate_var].offset : -1;
  if (td->n_data_items) {
    imethod->data_items = static_cast<void**>(interp_alloc_method_data(td, sizeof(void*) * static_cast<size_t>(td->n_data_items)));
    memcpy(imethod->data_items, td->data_items, sizeof(void*) * static_cast<size_t>(td->n_data_items));
  }
  return true;
}
}
