// Blocks, exception clauses and regions of one method body.
//
// Before anything is created, the stream pre-pass decodes every instruction
// once (offsets in 64 bits, each operand checked to fit before it is read),
// sets a bit per instruction start, and checks that every branch, switch and
// leave target and every clause boundary is an instruction start inside the
// body (a clause end may be the body's end), that the clause table nests
// (ranges disjoint or the earlier clause's inside the later one's), that a
// filter ends where its handler starts and that no handler or filter starts
// at offset 0, and that runtime-private opcodes appear only in the wrappers
// the runtime generates. Everything after it may trust offsets.
//
// Block discovery then creates a block at every target and after every
// branch; the blocks holding a `throw` are marked out of line in one walk
// after the scan. The clause pass creates the try, handler and filter blocks
// and the exception variables; after the last instruction every block gets
// the region of its innermost clause, and every edge between two regions is
// checked (entering a handler other than at its start, entering a protected
// block other than at its start, falling through into a handler).
#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"

namespace vexa_front {

namespace {

int32_t read_i32(const unsigned char* p) {
  int32_t v;
  memcpy(&v, p, 4);
  return v;
}

uint32_t offset_of(const State& s, const unsigned char* at) { return (uint32_t)(at - s.code); }

// Calls f(target) for every branch target of the instruction at `ip` (opcode
// `op`, `size` bytes); answers false when a target lies outside [code, end).
template <typename F>
bool for_each_target(const State& s, const unsigned char* ip, int op, int size, F&& f) {
  const unsigned char* next = ip + size;
  int arg = vexa_opcodes[op].argument;
  int64_t base = next - s.code;
  auto check = [&](int64_t disp) {
    int64_t t = base + disp;
    if (t < 0 || t >= (int64_t)s.header->code_size)
      return false;
    return f(s.code + t);
  };
  if (arg == VexaShortInlineBrTarget)
    return check((int8_t)next[-1]);
  if (arg == VexaInlineBrTarget)
    return check(read_i32(next - 4));
  if (arg == VexaInlineSwitch) {
    const unsigned char* p = ip + (op >= 0x100 ? 2 : 1);
    uint32_t n = (uint32_t)read_i32(p);
    for (uint32_t i = 0; i < n; i++)
      if (!check(read_i32(p + 4 + 4 * (size_t)i)))
        return false;
  }
  return true;
}

bool is_private(int op) { return op >= CEE_VEXA_ICALL; }

constexpr int kDynamicMethodWrapper = 9;

bool is_boundary(const State& s, uint64_t off) {
  return off == s.header->code_size || (off < s.header->code_size && is_instruction_start(s, s.code + off));
}

struct Range {
  uint64_t start, end;
};

bool disjoint(Range a, Range b) { return a.end <= b.start || b.end <= a.start; }
bool inside(Range a, Range b) { return b.start <= a.start && a.end <= b.end; }

int clause_ranges(const VexaExceptionClause& c, Range* out) {
  int n = 0;
  out[n++] = {c.try_offset, (uint64_t)c.try_offset + c.try_len};
  out[n++] = {c.handler_offset, (uint64_t)c.handler_offset + c.handler_len};
  if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER)
    out[n++] = {c.data.filter_offset, c.handler_offset};
  return n;
}

bool check_clauses(State& s) {
  VexaMethodHeader* h = s.header;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    if (c.flags != VEXA_EXCEPTION_CLAUSE_NONE && c.flags != VEXA_EXCEPTION_CLAUSE_FILTER &&
        c.flags != VEXA_EXCEPTION_CLAUSE_FINALLY && c.flags != VEXA_EXCEPTION_CLAUSE_FAULT)
      return invalid_il(s, "unknown clause kind");
    if (c.try_len == 0 || c.handler_len == 0)
      return invalid_il(s, "empty protected block or handler");
    if (c.handler_offset == 0 || (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset == 0))
      return invalid_il(s, "handler at offset 0");
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER && c.data.filter_offset >= c.handler_offset)
      return invalid_il(s, "filter does not end at its handler");
    Range r[3];
    int n = clause_ranges(c, r);
    for (int k = 0; k < n; k++)
      if (r[k].end > h->code_size || !is_boundary(s, r[k].start) || !is_boundary(s, r[k].end) ||
          r[k].start == h->code_size)
        return invalid_il(s, "clause boundary outside the code or inside an instruction");
    for (int a = 0; a < n; a++)
      for (int b = a + 1; b < n; b++)
        if (!disjoint(r[a], r[b]))
          return invalid_il(s, "a clause's blocks overlap");
    for (uint32_t j = 0; j < i; j++) {
      Range q[3];
      int m = clause_ranges(h->clauses[j], q);
      // Clause j comes first: each of its ranges is disjoint from or inside
      // each range of clause i (the same protected block is allowed).
      for (int a = 0; a < m; a++)
        for (int b = 0; b < n; b++)
          if (!disjoint(q[a], r[b]) && !inside(q[a], r[b]))
            return invalid_il(s, "clauses are not nested properly");
    }
  }
  return true;
}

}  // namespace

bool is_instruction_start(const State& s, const unsigned char* at) {
  uint32_t off = offset_of(s, at);
  return (s.starts[off >> 3] >> (off & 7)) & 1;
}

namespace {

// Calls f(ip, opcode, length) for every instruction, with s.ip at it, while f
// answers true; false when f refused one or an instruction does not decode.
template <typename F>
bool for_each_instruction(State& s, F&& f) {
  for (const unsigned char* ip = s.code; ip < s.end;) {
    int op;
    const unsigned char* p = ip;
    int len = vexa_opcode_value_and_size(&p, s.end, &op);
    s.ip = ip;
    s.cfg->ip = ip;
    if (len <= 0)
      return invalid_il(s, "undecodable instruction or operand past the end");
    if (!f(ip, op, len))
      return false;
    ip += len;
  }
  return true;
}

}  // namespace

bool prepass(State& s) {
  uint32_t size = s.header->code_size;
  s.starts = (uint8_t*)vexa_mempool_alloc0(s.cfg->mempool, size / 8 + 1);
  // Only the runtime's own wrappers use them; a dynamic method's IL comes from its user.
  int wrapper = vexa_method_wrapper_type(s.method);
  bool private_allowed = wrapper != VEXA_WRAPPER_NONE && wrapper != kDynamicMethodWrapper;
  bool decoded = for_each_instruction(s, [&](const unsigned char* ip, int op, int) {
    if (is_private(op) && !private_allowed)
      return invalid_il(s, "runtime-private opcode outside a wrapper");
    uint32_t off = offset_of(s, ip);
    s.starts[off >> 3] |= (uint8_t)(1u << (off & 7));
    return true;
  });
  if (!decoded)
    return false;
  bool targets = for_each_instruction(s, [&](const unsigned char* ip, int op, int len) {
    if (!for_each_target(s, ip, op, len, [&](const unsigned char* t) { return is_instruction_start(s, t); }))
      return invalid_il(s, "branch target outside the code or inside an instruction");
    return true;
  });
  if (!targets)
    return false;
  s.ip = s.code;
  s.cfg->ip = s.code;
  return check_clauses(s);
}

VexaBasicBlock* block_at(State& s, const unsigned char* at) {
  VexaCompile* cfg = s.cfg;
  if (at < s.code || at >= s.end)
    return nullptr;
  uint32_t off = offset_of(s, at);
  VexaBasicBlock*& slot = cfg->block_at_il_offset[off];
  if (!slot) {
    if (cfg->num_bblocks >= VEXA_JIT_MAX_BLOCKS)
      return nullptr;
    slot = vexa_bblock_new(cfg);
    slot->cil_code = at;
    slot->il_start = (int32_t)off;
    slot->effective_il_offset = cfg->effective_il_offset;
  }
  return slot;
}

namespace {

// Sets the flag of block number `n` in a per-block byte table that grows by doubling.
void set_block_flag(State& s, uint8_t*& table, int32_t& len, int n) {
  if (n >= len) {
    int32_t grown_len = len ? len : 64;
    while (grown_len <= n)
      grown_len *= 2;
    auto* grown = (uint8_t*)vexa_mempool_alloc0(s.cfg->mempool, (uint32_t)grown_len);
    if (table)
      memcpy(grown, table, (size_t)len);
    table = grown;
    len = grown_len;
  }
  table[n] = 1;
}

}  // namespace

bool mark_visited(State& s, VexaBasicBlock* bb) {
  set_block_flag(s, s.visited, s.visited_len, bb->block_number);
  return true;
}

bool was_visited(const State& s, VexaBasicBlock* bb) {
  return bb->block_number < s.visited_len && s.visited[bb->block_number];
}

void mark_empty_entry(State& s, VexaBasicBlock* bb) {
  set_block_flag(s, s.empty_entries, s.empty_entries_len, bb->block_number);
}

bool has_empty_entry(const State& s, VexaBasicBlock* bb) {
  return bb->block_number < s.empty_entries_len && s.empty_entries[bb->block_number];
}

void mark_leave(State& s, VexaBasicBlock* bb) { set_block_flag(s, s.leaves, s.leaves_len, bb->block_number); }

bool ends_with_leave(const State& s, VexaBasicBlock* bb) {
  return bb->block_number < s.leaves_len && s.leaves[bb->block_number];
}

bool discover_blocks(State& s) {
  uint32_t size = s.header->code_size;
  auto* throws = (uint8_t*)vexa_mempool_alloc0(s.cfg->mempool, size / 8 + 1);
  bool any_throw = false;
  bool scanned = for_each_instruction(s, [&](const unsigned char* ip, int op, int len) {
    const unsigned char* next = ip + len;
    int arg = vexa_opcodes[op].argument;
    if (arg == VexaShortInlineBrTarget || arg == VexaInlineBrTarget || arg == VexaInlineSwitch) {
      if (!for_each_target(s, ip, op, len, [&](const unsigned char* t) { return block_at(s, t) != nullptr; }))
        return invalid_il(s, "branch target outside the code");
      if (arg == VexaInlineSwitch && next >= s.end)
        return invalid_il(s, "switch at the end of the code");
      if (next < s.end && !block_at(s, next))
        return invalid_il(s, "too many blocks");
    } else if (op == CEE_THROW) {
      uint32_t off = offset_of(s, ip);
      throws[off >> 3] |= (uint8_t)(1u << (off & 7));
      any_throw = true;
    }
    return true;
  });
  if (!scanned)
    return false;
  s.ip = s.code;
  s.cfg->ip = s.code;
  // Blocks that throw are laid out of line: one walk, tracking the block
  // each offset belongs to.
  if (any_throw) {
    VexaBasicBlock* current = nullptr;
    for (uint32_t off = 0; off < size; off++) {
      if (s.cfg->block_at_il_offset[off])
        current = s.cfg->block_at_il_offset[off];
      if (current && ((throws[off >> 3] >> (off & 7)) & 1))
        current->out_of_line = 1;
    }
  }
  return true;
}

void clause_pass(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaMethodHeader* h = s.header;
  if (!h->num_clauses)
    return;
  cfg->region_vars = vexaeg_g_hash_table_new(nullptr, nullptr);
  cfg->handler_exception_vars = vexaeg_g_hash_table_new(nullptr, nullptr);
  cfg->dead_clauses = (int32_t*)vexa_mempool_alloc0(cfg->mempool, 4 * h->num_clauses);
  VexaType* object = m_class_get_byval_arg(vexa_defaults.object_class);
  auto exvar = [&](uint32_t handler_offset) {
    VexaInst* var = vexa_find_exvar_for_offset(cfg, (int)handler_offset);
    if (!var) {
      var = vexa_compile_create_var(cfg, object, OP_LOCAL);
      var->flags |= VEXA_INST_VOLATILE;
      vexaeg_g_hash_table_insert(cfg->handler_exception_vars, (void*)(intptr_t)handler_offset, var);
    }
    return var;
  };
  auto one_value = [&](VexaBasicBlock* bb, VexaInst* var) {
    bb->in_stack_count = 1;
    bb->in_stack_vars = (VexaInst**)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaInst*));
    bb->in_stack_vars[0] = var;
  };
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    VexaBasicBlock* try_bb = block_at(s, s.code + c.try_offset);
    try_bb->effective_il_offset = (int32_t)c.try_offset;
    try_bb->starts_try = 1;
    VexaBasicBlock* handler = block_at(s, s.code + c.handler_offset);
    handler->effective_il_offset = (int32_t)c.handler_offset;
    handler->flags |= BB_HANDLER_ENTRY;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY)
      exvar(c.handler_offset);
    if (s.code[c.handler_offset] == CEE_POP)
      handler->flags |= BB_HANDLER_DROPS_EXCEPTION;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER || c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY ||
        c.flags == VEXA_EXCEPTION_CLAUSE_FAULT) {
      cfg->cbb = handler;
      append(s, vexa_inst_new(cfg, OP_START_HANDLER));
      if (c.flags == VEXA_EXCEPTION_CLAUSE_FAULT)
        handler->flags |= BB_FAULT_HANDLER_ENTRY;
    }
    if (c.flags == VEXA_EXCEPTION_CLAUSE_NONE || c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
      VexaInst* var = exvar(c.handler_offset);
      one_value(handler, var);
      cfg->cbb = handler;
      VexaInst* get = vexa_inst_new(cfg, OP_GET_EX_OBJ);
      get->dreg = var->dreg;
      get->type = STACK_OBJ;
      append(s, get);
      if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER) {
        VexaBasicBlock* filter = block_at(s, s.code + c.data.filter_offset);
        filter->flags |= BB_HANDLER_ENTRY;
        filter->effective_il_offset = (int32_t)c.data.filter_offset;
        one_value(filter, var);
        cfg->cbb = filter;
        append(s, vexa_inst_new(cfg, OP_START_HANDLER));
      }
    }
  }
}

namespace {

void mark_bb_in_region(State& s, int region, uint32_t start, uint32_t end) {
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* bb = cfg->block_at_il_offset[start];
  if (cfg->verbosity > 1)
    vexaeg_g_printf("FIRST BB for %d is BB_%d\n", (int)start, bb->block_number);
  for (; bb && bb->il_start < (int32_t)end && bb != cfg->bb_exit; bb = bb->next_bb) {
    if (!bb->cil_code)
      continue;
    if (bb->region == -1 || ((bb->region & VEXA_REGION_KIND_MASK) == VEXA_REGION_TRY &&
                             (region & VEXA_REGION_KIND_MASK) != VEXA_REGION_TRY))
      bb->region = region;
  }
  if (cfg->region_vars &&
      !vexaeg_g_hash_table_lookup(cfg->region_vars, (void*)(intptr_t)region)) {
    VexaInst* var = vexa_compile_create_var(cfg, m_class_get_byval_arg(vexa_defaults.int_class), OP_LOCAL);
    var->flags |= VEXA_INST_VOLATILE;
    vexaeg_g_hash_table_insert(cfg->region_vars, (void*)(intptr_t)region, var);
  }
}

}  // namespace

void assign_regions(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaMethodHeader* h = s.header;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    bb->region = -1;
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    int k = (int)(i + 1) << 8;
    int f = (int)c.flags;
    if (c.flags == VEXA_EXCEPTION_CLAUSE_FILTER)
      mark_bb_in_region(s, k | VEXA_REGION_FILTER | f, c.data.filter_offset, c.handler_offset);
    int kind = c.flags == VEXA_EXCEPTION_CLAUSE_FAULT     ? VEXA_REGION_FAULT
               : c.flags == VEXA_EXCEPTION_CLAUSE_FINALLY ? VEXA_REGION_FINALLY
                                                          : VEXA_REGION_CATCH;
    mark_bb_in_region(s, k | kind | f, c.handler_offset, c.handler_offset + c.handler_len);
    mark_bb_in_region(s, k | f, c.try_offset, c.try_offset + c.try_len);
  }
  if (cfg->verbosity > 2)
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      vexaeg_g_printf("REGION BB%d IL_%04x ID_%08X\n", bb->block_number, bb->il_start, bb->region);
}

namespace {

// Whether a block belongs to the (try, handler or filter) range [start, end).
bool in_range(VexaBasicBlock* bb, uint32_t start, uint64_t end) {
  return bb->cil_code && (uint32_t)bb->il_start >= start && (uint64_t)bb->il_start < end;
}

}  // namespace

bool check_region_edges(State& s) {
  VexaCompile* cfg = s.cfg;
  VexaMethodHeader* h = s.header;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (!bb->cil_code)
      continue;
    for (int32_t e = 0; e < bb->out_count; e++) {
      VexaBasicBlock* to = bb->out_bb[e];
      if (!to->cil_code)
        continue;
      // `leave` calls the finally handlers it leaves.
      if (bb->has_call_handler && (to->flags & BB_HANDLER_ENTRY))
        continue;
      for (uint32_t i = 0; i < h->num_clauses; i++) {
        const VexaExceptionClause& c = h->clauses[i];
        Range r[3];
        int n = clause_ranges(c, r);
        for (int k = 0; k < n; k++) {
          bool from_in = in_range(bb, (uint32_t)r[k].start, r[k].end);
          bool to_in = in_range(to, (uint32_t)r[k].start, r[k].end);
          // Control enters a protected block only at its first instruction,
          // a handler or filter never from outside (the runtime starts it).
          if (!from_in && to_in && (k > 0 || (uint32_t)to->il_start != r[k].start)) {
            s.ip = bb->last_ins && bb->last_ins->cil_code ? bb->last_ins->cil_code : bb->cil_code;
            s.cfg->ip = s.ip;
            return invalid_il(s, k > 0 ? "control flows into a handler" : "branch into a protected block");
          }
          // Leaving a handler or protected block takes `leave`, which is not
          // an edge of the block graph the opcodes here build.
          if (from_in && !to_in && !ends_with_leave(s, bb)) {
            s.ip = bb->last_ins && bb->last_ins->cil_code ? bb->last_ins->cil_code : bb->cil_code;
            s.cfg->ip = s.ip;
            return invalid_il(s, k > 0 ? "control flows out of a handler" : "branch out of a protected block");
          }
        }
      }
    }
  }
  return true;
}

}  // namespace vexa_front
