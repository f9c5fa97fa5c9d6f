// Sequence points. During emission the unit collects the OP_IL_SEQ_POINT /
// OP_SEQ_POINT instructions it emitted (native offset in inst_offset, IL
// offset in inst_imm), in emission order and per block. Saving turns them
// into records, computes successor lists when debugger sequence points are
// asked for, encodes the table and keeps it in the default load context's
// JIT data, keyed by method.
//
// Successors: the first point of a block follows the last points of its
// predecessors, looking through predecessors without points; a block that
// ends a finally clause leads to the first point of every later block.
#include "mini/engine/seams/seq-points.h"

#include <stdio.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/assembly-load-context.h"
#include "metadata/types/method.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"
#include "utils/counters.h"

namespace {

// The entry and exit markers carry reserved IL offsets instead of real ones. has_il filters on
// them, so a marker is never added to a successor list as a target.
constexpr int32_t kEntryIl = VEXA_SEQ_POINT_METHOD_ENTRY_IL;
constexpr int32_t kExitIl = VEXA_SEQ_POINT_METHOD_EXIT_IL;

int32_t allocated_size;

// List nodes hold a point's index in the data pointer itself, with nothing allocated. Index 0 is
// therefore a null data pointer, so membership must be judged by the node found, not by its data.
void* index_ptr(int i) { return reinterpret_cast<void*>(static_cast<intptr_t>(i)); }
int ptr_index(const void* p) { return (int)reinterpret_cast<intptr_t>(p); }

VexaMemoryManager* default_mem_manager() { return vexa_alc_get_default()->memory_manager; }

int32_t il_offset_of(const VexaInst* ins) { return (int32_t)ins->inst_imm; }
int32_t native_offset_of(const VexaInst* ins) { return (int32_t)ins->inst_offset; }
bool has_il(const VexaInst* ins) { return il_offset_of(ins) != kEntryIl && il_offset_of(ins) != kExitIl; }

// A block's points in emission order (the block keeps them newest first).
std::vector<VexaInst*> points_of(VexaBasicBlock* bb) {
  std::vector<VexaInst*> points;
  for (auto* l = static_cast<GSList*>(bb->seq_points); l; l = l->next)
    points.push_back(static_cast<VexaInst*>(l->data));
  std::reverse(points.begin(), points.end());
  return points;
}

// The last points of the blocks a block is entered from, looking through
// predecessors that have none.
struct PredecessorPoints {
  VexaCompile* cfg;
  std::unordered_map<VexaBasicBlock*, std::vector<VexaInst*>> done;
  std::unordered_set<VexaBasicBlock*> computing;

  // Results are memoised in `done`, whose references stay valid when the map grows, because
  // unordered_map does not move its elements on a rehash.
  const std::vector<VexaInst*>& of(VexaBasicBlock* bb) {
    auto found = done.find(bb);
    if (found != done.end())
      return found->second;
    // Marked before the recursion below. Without the mark, a loop made of blocks without points
    // would recurse for ever.
    computing.insert(bb);
    std::vector<VexaInst*> points;
    std::unordered_set<VexaInst*> seen;
    for (int i = 0; i < bb->in_count; ++i) {
      VexaBasicBlock* in = bb->in_bb[i];
      if (in->last_seq_point) {
        // Two predecessors can lead back to the same point, so `seen` keeps its first occurrence
        // only.
        if (seen.insert(in->last_seq_point).second)
          points.push_back(in->last_seq_point);
      } else if (!computing.count(in) && in != cfg->bb_entry) {
        for (VexaInst* p : of(in))
          if (seen.insert(p).second)
            points.push_back(p);
      }
    }
    return done[bb] = std::move(points);
  }
};

void add_unique(std::vector<GSList*>& next, int from, int to) {
  if (!vexaeg_g_slist_find(next[from], index_ptr(to)))
    next[from] = vexaeg_g_slist_append(next[from], index_ptr(to));
}

bool ends_finally(VexaBasicBlock* bb) {
  if (bb->last_ins && bb->last_ins->opcode == OP_ENDFINALLY)
    return true;
  // Also accepts a block whose sole exit is a block starting with OP_ENDFINALLY, since control
  // reaches the end of the clause from there without passing another instruction.
  return bb->out_count == 1 && bb->out_bb[0]->code && bb->out_bb[0]->code->opcode == OP_ENDFINALLY;
}

// Successor lists by point index (`backend` of each point holds its index).
std::vector<GSList*> successors(VexaCompile* cfg, int n) {
  // Needs each point's `backend` already set to its index, which vexa_save_seq_point_info does
  // first. The caller owns the lists and frees them.
  std::vector<GSList*> next(n, nullptr);
  PredecessorPoints preds{cfg, {}, {}};
  // Example: a block with points 3 and 4 that branches to itself. At 3, `last` is null and the
  // block is its own predecessor, so 4 gets successor 3; at 4, `last` is 3, so 3 gets successor 4.
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    VexaInst* last = nullptr;
    for (VexaInst* ins : points_of(bb)) {
      // A skipped point does not become `last`, so the chain closes over it: with points 5, 6 and
      // 7 where 6 is skipped, 5 leads to 7.
      if (!has_il(ins) || native_offset_of(ins) == -1)
        continue;
      if (last) {
        next[last->backend] = vexaeg_g_slist_append(next[last->backend], index_ptr(ins->backend));
      } else if (bb != cfg->bb_entry) {
        for (VexaInst* p : preds.of(bb))
          add_unique(next, p->backend, ins->backend);
      }
      last = ins;
    }
    std::vector<VexaInst*> own = points_of(bb);
    if (own.empty() || !ends_finally(bb))
      continue;
    VexaInst* end = own.back();
    // The list of blocks is walked here, not the flow edges, so a later block counts whether or
    // not an edge joins it to this one.
    for (VexaBasicBlock* later = bb->next_bb; later; later = later->next_bb) {
      std::vector<VexaInst*> theirs = points_of(later);
      if (theirs.empty())
        continue;
      VexaInst* first = theirs.front();
      // A plain append is enough: the later blocks have not been visited yet, and when they are,
      // add_unique finds the entry and adds no second one.
      if (has_il(first) && first != end)
        next[end->backend] = vexaeg_g_slist_append(next[end->backend], index_ptr(first->backend));
    }
  }
  return next;
}

void print_map(const std::vector<VexaSeqPoint>& records, const std::vector<GSList*>& next) {
  printf("\nSEQ POINT MAP: \n");
  for (size_t i = 0; i < records.size(); ++i) {
    if (!next[i])
      continue;
    printf("\tIL0x%x[0x%0x] ->", records[i].il_offset, records[i].native_offset);
    for (GSList* l = next[i]; l; l = l->next)
      printf(" IL0x%x", records[ptr_index(l->data)].il_offset);
    printf("\n");
  }
}

}  // namespace

extern "C" {

void vexa_bb_deduplicate_op_il_seq_points(VexaCompile*, VexaBasicBlock* bb) {
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    if (ins->opcode != OP_IL_SEQ_POINT)
      continue;
    VexaInst* prev = ins->prev;
    while (prev && prev->opcode == OP_NOP)
      prev = prev->prev;
    // The earlier of two neighbours goes, so the last of a run survives: P1, NOP, P2, P3 ends as
    // NOP, P3. Removing `prev` and not `ins` also keeps the loop's own position valid.
    if (prev && prev->opcode == OP_IL_SEQ_POINT)
      vexa_bblock_remove_inst(bb, prev);
  }
}

void vexa_save_seq_point_info(VexaCompile* cfg, VexaJitInfo* jinfo) {
  // The field is cleared at the end, so a second call for the same unit returns here.
  if (!cfg->seq_points)
    return;
  int n = (int)cfg->seq_points->len;
  std::vector<VexaSeqPoint> records(n);
  for (int i = 0; i < n; ++i) {
    auto* ins = static_cast<VexaInst*>(cfg->seq_points->pdata[i]);
    records[i].il_offset = il_offset_of(ins);
    records[i].native_offset = native_offset_of(ins);
    // The bits combine: a point with a non-empty stack before a nested call gets 5.
    records[i].flags = ((ins->flags & VEXA_INST_STACK_NOT_EMPTY) ? 1 : 0) |
                       ((ins->flags & VEXA_INST_BEFORE_NESTED_CALL) ? 4 : 0);
    // Must come before successors(), which finds a point's list through this index.
    ins->backend = i;
  }
  std::vector<GSList*> next(n, nullptr);
  if (cfg->gen_sdb_seq_points) {
    next = successors(cfg, n);
    if (cfg->verbosity > 2)
      print_map(records, next);
  }

  GByteArray* array = vexaeg_g_byte_array_new();
  VexaSeqPoint zero = {};
  VexaSeqPoint* last = &zero;
  for (int i = 0; i < n; ++i) {
    // `last` moves only when the encoder reports the point as added, so a point left out is never
    // passed as the predecessor of the next one.
    if (vexa_seq_point_info_add_seq_point(array, &records[i], last, next[i], cfg->gen_sdb_seq_points))
      last = &records[i];
    vexaeg_g_slist_free(next[i]);
  }
  int size = 0;
  VexaSeqPointInfo* info =
      vexa_seq_point_info_new((int)array->len, 1, reinterpret_cast<const uint8_t*>(array->data), cfg->gen_sdb_seq_points, &size);
  // Frees the bytes along with the array, so the table built above must not point into them.
  vexaeg_g_byte_array_free(array, 1);
  __atomic_fetch_add(&allocated_size, size, __ATOMIC_RELAXED);

  if (!cfg->compile_aot) {
    VexaMemoryManager* mm = default_mem_manager();
    VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
    vexa_mem_manager_lock(mm);
    auto* existing =
        static_cast<VexaSeqPointInfo*>(vexaeg_g_hash_table_lookup(jit_mm->seq_points, cfg->registered_method));
    // The first table saved for a method wins. Replacing it would pull the table from under
    // compiled-method records that already point to it. Lookup and insertion share one lock hold,
    // so two threads cannot both insert.
    if (existing) {
      vexa_seq_point_info_free(info);
      info = existing;
    } else {
      vexaeg_g_hash_table_insert(jit_mm->seq_points, cfg->registered_method, info);
    }
    vexa_mem_manager_unlock(mm);
    vexa_assert_text(jinfo, "jinfo");
    jinfo->seq_points = info;
  } else {
    // An AOT compile keeps no table in memory and leaves `jinfo` untouched, so it may be null
    // here.
    vexa_seq_point_info_free(info);
  }
  vexaeg_g_ptr_array_free(cfg->seq_points, 1);
  cfg->seq_points = nullptr;
}

// The result still belongs to the JIT data and is shared with compiled-method records, so callers
// must not free it. Null means no table was found.
VexaSeqPointInfo* vexa_get_seq_points(VexaMethod* method) {
  VexaMemoryManager* mm = default_mem_manager();
  VexaJitMemoryManager* jit_mm = jit_mm_for(mm);
  auto lookup = [&](VexaMethod* m) {
    vexa_mem_manager_lock(mm);
    auto* info = static_cast<VexaSeqPointInfo*>(vexaeg_g_hash_table_lookup(jit_mm->seq_points, m));
    vexa_mem_manager_unlock(mm);
    return info;
  };
  VexaSeqPointInfo* info = lookup(method);
  // Tables are keyed by the registered method, which for shared code may differ from the
  // instantiation asked about. The generic definition is tried next, then the shared method. The
  // lock is taken per lookup and is not held while the shared method is worked out.
  if (!info && vexa_method_has_bit(method, VEXA_METHOD_IS_INFLATED)) {
    info = lookup(reinterpret_cast<VexaMethodInflated*>(method)->declaring);
    if (!info) {
      VexaError error;
      error_init(&error);
      VexaMethod* shared = mini_get_shared_method_full(method, 0, &error);
      vexa_assert_text(is_ok(&error), "is_ok (error)");
      if (shared)
        info = lookup(shared);
    }
  }
  return info;
}

int vexa_find_prev_seq_point_for_native_offset(VexaMethod* method, int32_t native_offset, VexaSeqPointInfo** info,
                                               VexaSeqPoint* seq_point) {
  VexaSeqPointInfo* table = vexa_get_seq_points(method);
  // Stored before the null test, so a caller that gets 0 can tell a missing table from a search
  // that found nothing.
  if (info)
    *info = table;
  if (!table)
    return 0;
  return vexa_seq_point_find_prev_by_native_offset(table, native_offset, seq_point);
}

int32_t vexa_seq_points_allocated_size(void) { return __atomic_load_n(&allocated_size, __ATOMIC_RELAXED); }

}  // extern "C"
