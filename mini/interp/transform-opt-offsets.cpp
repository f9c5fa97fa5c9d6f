// Frame places of an optimised method. Arguments, IL locals and clause
// variables keep the places the method-wide layout gave them (a handler
// reads the locals stored before a throw). A temporary that lives in more
// than one block, whose address is taken, that is read before it is written
// in its block, or that lives across a finally run from the middle of its
// block gets a place of its own after them. Every other temporary lives
// inside one block, from its first write to its last use: a linear scan of
// each block gives it the lowest free place, so temporaries whose lifetimes
// do not overlap share one, and a dead reference does not linger in a slot
// of its own where the collector's conservative scan would keep its object.
//
// Calls take their arguments as consecutive places at the start of the
// callee's frame: each call gets an argument area in a region after all
// other variables. An argument keeps its own variable there when nothing
// else reads it and it is defined once, in the call's block, before the
// call; any other argument is copied into a new variable just before the
// call. A call made while another call's arguments are being computed gets
// its area above that call's, so the callee's frame leaves them alone.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/transform-opt.h"

namespace {

bool has_arg_list(const InterpIrInst* ins) { return vint::has_call_args(ins) && ins->info.call_info; }

int move_opcode(const InterpIrVar& var) {
  if (var.vint_type == VINT_TYPE_VT) return VINT_MOV_VT;
  return (var.vint_type <= VINT_TYPE_I4 || var.vint_type == VINT_TYPE_R4) ? VINT_MOV_4 : VINT_MOV_8;
}

struct VarFacts {
  int uses = 0;
  int defs = 0;
  InterpIrInst* def = nullptr;
  InterpIrBlock* def_bb = nullptr;
};

class CallAreas {
 public:
  explicit CallAreas(TransformContext* td) : td_(td) {}
  void run();

 private:
  TransformContext* td_;
  std::vector<VarFacts> facts_;
  // For each call, in execution order per block, the calls whose arguments
  // were being computed when it ran.
  struct Call {
    InterpIrInst* ins;
    std::vector<int> outer;
    int size = 0;
    int base = -1;
  };
  std::vector<Call> calls_;

  void gather();
  bool keeps_own_variable(int var, InterpIrBlock* bb, InterpIrInst* call) const;
  void give_arguments_own_variables();
  void find_ranges();
  void allocate_own_places();
  int share_block_places(int pool);
  void find_nesting();
  void find_overlay();
  int place(int index);
  // Variables that live between calls only: their places may lie over the
  // argument areas.
  std::vector<bool> overlay_;
  // Per variable, for the temporaries that live inside one block: the index
  // (in the block, `nop` skipped) of the first instruction that names it and
  // of the last. `own_` marks the variables that need a place of their own.
  std::vector<int> first_, last_;
  std::vector<bool> own_;
  // Places of the block temporaries, relative to the start of their pool.
  std::vector<int> relative_;
  bool is_block_temporary(int v) const;
};

void CallAreas::gather() {
  facts_.assign(static_cast<size_t>(td_->vars_size), VarFacts{});
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      if (has_arg_list(ins))
        for (int* a = ins->info.call_info->call_args; *a != -1; a++) facts_[static_cast<size_t>(*a)].uses++;
      if (ins->opcode == VINT_LDLOCA_S) {
        facts_[static_cast<size_t>(ins->sregs[0])].uses++;
      } else {
        for (int i = 0; i < vint::source_count(ins); i++)
          if (ins->sregs[i] >= 0) facts_[static_cast<size_t>(ins->sregs[i])].uses++;
      }
      if (vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
        VarFacts& f = facts_[static_cast<size_t>(ins->dreg)];
        f.defs++;
        f.def = ins;
        f.def_bb = bb;
      }
    }
}

// Whether `var` may live in the argument area of `call` in block `bb`.
bool CallAreas::keeps_own_variable(int var, InterpIrBlock* bb, InterpIrInst* call) const {
  const InterpIrVar& v = td_->vars[var];
  const VarFacts& f = facts_[static_cast<size_t>(var)];
  if (v.offset >= 0 || v.indirects || (v.flags & (INTERP_LOCAL_FLAG_CALL_ARGS | INTERP_LOCAL_FLAG_NOT_CALL_ARG)))
    return false;
  if (f.uses != 1 || f.defs != 1 || f.def_bb != bb || f.def == call) return false;
  for (InterpIrInst* ins = call->prev; ins; ins = ins->prev)
    if (ins == f.def) return true;
  return false;
}

void CallAreas::give_arguments_own_variables() {
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (!has_arg_list(ins)) continue;
      for (int* a = ins->info.call_info->call_args; *a != -1; a++) {
        if (!keeps_own_variable(*a, bb, ins)) {
          // A copy, made just before the call.
          InterpIrVar source = td_->vars[*a];
          int copy = create_interp_local_explicit(td_, source.type, source.size);
          td_->vars[copy].flags |= source.flags & INTERP_LOCAL_FLAG_VECTOR;
          int opcode = move_opcode(td_->vars[*a]);
          InterpIrInst* mov = interp_new_ins(td_, opcode, vexa_interp_oplen[opcode]);
          mov->il_offset = ins->il_offset;
          mov->sregs[0] = *a;
          mov->dreg = copy;
          if (opcode == VINT_MOV_VT) mov->data[0] = static_cast<uint16_t>(source.size);
          mov->prev = ins->prev;
          mov->next = ins;
          if (ins->prev)
            ins->prev->next = mov;
          else
            bb->first_ins = mov;
          ins->prev = mov;
          *a = copy;
        }
        td_->vars[*a].flags |= INTERP_LOCAL_FLAG_CALL_ARGS;
        td_->vars[*a].def = ins;
      }
    }
}

// The variables an instruction reads, calls' argument lists aside (their
// variables live in the argument areas; an indirect call's function pointer
// is an ordinary source).
template <typename F>
void for_each_source(const InterpIrInst* ins, F&& f) {
  if (ins->opcode == VINT_LDLOCA_S) {
    if (ins->sregs[0] >= 0) f(ins->sregs[0]);
    return;
  }
  for (int i = 0; i < vint::source_count(ins); i++)
    if (ins->sregs[i] >= 0) f(ins->sregs[i]);
}

int defined_var(const InterpIrInst* ins) { return vexa_interp_op_dregs[ins->opcode] ? ins->dreg : -1; }

bool CallAreas::is_block_temporary(int v) const {
  const InterpIrVar& var = td_->vars[v];
  return var.offset < 0 && !(var.flags & INTERP_LOCAL_FLAG_CALL_ARGS) && !own_[static_cast<size_t>(v)];
}

// Finds each temporary's range in its block and which temporaries need a
// place of their own.
void CallAreas::find_ranges() {
  size_t n = static_cast<size_t>(td_->vars_size);
  first_.assign(n, -1);
  last_.assign(n, -1);
  own_.assign(n, false);
  std::vector<int> block(n, -1);
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    std::vector<int> named;
    std::vector<int> handler_calls;
    int at = 0;
    auto touch = [&](int v, bool write) {
      size_t u = static_cast<size_t>(v);
      if (block[u] >= 0 && block[u] != bb->index) own_[u] = true;
      if (first_[u] < 0 || block[u] != bb->index) {
        // Read before any write in this block: the value comes from elsewhere.
        if (!write) own_[u] = true;
        first_[u] = at;
        named.push_back(v);
      }
      block[u] = bb->index;
      last_[u] = at;
    };
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      for_each_source(ins, [&](int v) { touch(v, false); });
      if (ins->opcode == VINT_LDLOCA_S && ins->sregs[0] >= 0) own_[static_cast<size_t>(ins->sregs[0])] = true;
      int d = defined_var(ins);
      if (d >= 0) touch(d, true);
      // A finally runs in this frame between here and the next instruction,
      // with temporaries of its own.
      if (ins->opcode == VINT_CALL_HANDLER) handler_calls.push_back(at);
      at++;
    }
    for (int v : named) {
      size_t u = static_cast<size_t>(v);
      if (td_->vars[v].indirects) own_[u] = true;
      for (int c : handler_calls)
        if (first_[u] <= c && c < last_[u]) own_[u] = true;
    }
  }
}

void CallAreas::allocate_own_places() {
  int offset = td_->total_locals_size;
  for (int v = 0; v < td_->vars_size; v++) {
    InterpIrVar& var = td_->vars[v];
    if (var.offset >= 0 || (var.flags & INTERP_LOCAL_FLAG_CALL_ARGS) || !own_[static_cast<size_t>(v)]) continue;
    if (var.flags & INTERP_LOCAL_FLAG_VECTOR) offset = vint_align_up(offset, VINT_STACK_ALIGNMENT);
    var.offset = offset;
    offset += vint_align_up(var.size > 0 ? var.size : VINT_STACK_SLOT_SIZE, VINT_STACK_SLOT_SIZE);
  }
  td_->total_locals_size = vint_align_up(offset, VINT_STACK_ALIGNMENT);
}

// Places the block temporaries of one pool (0: after the method's own
// places; 1: over the argument areas) relative to the pool's start; returns
// the pool's size. A temporary takes the lowest run of free 8-byte slots
// that holds it (16-aligned for vectors) when it is first written and gives
// them back after its last use. An instruction may write its destination
// before it has read all its sources (a value type is copied, a vector
// built lane by lane), so the sources that die at an instruction are given
// back only after its destination is placed.
int CallAreas::share_block_places(int pool) {
  auto in_pool = [&](int v) {
    return v >= 0 && is_block_temporary(v) && first_[static_cast<size_t>(v)] >= 0 &&
           overlay_[static_cast<size_t>(v)] == (pool == 1);
  };
  size_t high = 0;  // slots ever used by this pool
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    std::vector<bool> taken;
    auto place = [&](const InterpIrVar& var) {
      size_t count = static_cast<size_t>(vint_align_up(var.size > 0 ? var.size : VINT_STACK_SLOT_SIZE,
                                                       VINT_STACK_SLOT_SIZE) / VINT_STACK_SLOT_SIZE);
      size_t step = (var.flags & INTERP_LOCAL_FLAG_VECTOR) ? VINT_STACK_ALIGNMENT / VINT_STACK_SLOT_SIZE : 1;
      size_t at = 0;
      for (;; at += step) {
        size_t i = 0;
        while (i < count && at + i < taken.size() && !taken[at + i]) i++;
        if (i == count || at + i >= taken.size()) break;
      }
      if (taken.size() < at + count) taken.resize(at + count, false);
      for (size_t i = 0; i < count; i++) taken[at + i] = true;
      high = std::max(high, at + count);
      return at;
    };
    auto give_back = [&](int v) {
      const InterpIrVar& var = td_->vars[v];
      size_t at = static_cast<size_t>(relative_[static_cast<size_t>(v)] / VINT_STACK_SLOT_SIZE);
      size_t count = static_cast<size_t>(vint_align_up(var.size > 0 ? var.size : VINT_STACK_SLOT_SIZE,
                                                       VINT_STACK_SLOT_SIZE) / VINT_STACK_SLOT_SIZE);
      for (size_t i = 0; i < count; i++) taken[at + i] = false;
    };
    int at = 0;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      int d = defined_var(ins);
      bool placed = in_pool(d) && relative_[static_cast<size_t>(d)] < 0;
      if (placed)
        relative_[static_cast<size_t>(d)] = static_cast<int>(place(td_->vars[d])) * VINT_STACK_SLOT_SIZE;
      std::vector<int> dying;
      for_each_source(ins, [&](int v) {
        if (in_pool(v) && last_[static_cast<size_t>(v)] == at &&
            std::find(dying.begin(), dying.end(), v) == dying.end())
          dying.push_back(v);
      });
      // A value written and never read frees its place at once.
      if (placed && last_[static_cast<size_t>(d)] == at) dying.push_back(d);
      for (int v : dying) give_back(v);
      at++;
    }
  }
  return vint_align_up(static_cast<int>(high) * VINT_STACK_SLOT_SIZE, VINT_STACK_ALIGNMENT);
}

// Walks each block: a call becomes active when the first of its arguments is
// defined and stops being active when it runs; a call records the calls
// active when it runs (they run after it, and their areas must lie below
// its own). A call's own result may be another call's argument: that call
// becomes active after it.
void CallAreas::find_nesting() {
  std::unordered_map<InterpIrInst*, int> index_of;
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb)
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP || !has_arg_list(ins)) continue;
      Call call{ins, {}, ins->info.call_info->this_slot ? VINT_STACK_SLOT_SIZE : 0, -1};
      for (int* a = ins->info.call_info->call_args; *a != -1; a++) {
        const InterpIrVar& v = td_->vars[*a];
        if (v.flags & INTERP_LOCAL_FLAG_VECTOR) call.size = vint_align_up(call.size, VINT_STACK_ALIGNMENT);
        call.size += vint_align_up(v.size > 0 ? v.size : VINT_STACK_SLOT_SIZE, VINT_STACK_SLOT_SIZE);
      }
      call.size = vint_align_up(call.size, VINT_STACK_ALIGNMENT);
      index_of[ins] = static_cast<int>(calls_.size());
      calls_.push_back(call);
    }
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    std::vector<int> active;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      if (has_arg_list(ins)) {
        int index = index_of[ins];
        active.erase(std::remove(active.begin(), active.end(), index), active.end());
        calls_[static_cast<size_t>(index)].outer = active;
      }
      if (!vexa_interp_op_dregs[ins->opcode] || ins->dreg < 0) continue;
      const InterpIrVar& d = td_->vars[ins->dreg];
      if (!(d.flags & INTERP_LOCAL_FLAG_CALL_ARGS) || !d.def) continue;
      int owner = index_of[d.def];
      if (std::find(active.begin(), active.end(), owner) == active.end()) active.push_back(owner);
    }
  }
}

// The end of call `index`'s area, placing it above the areas of its outer
// calls first.
int CallAreas::place(int index) {
  Call& call = calls_[static_cast<size_t>(index)];
  if (call.base < 0) {
    int base = 0;
    for (int o : call.outer) base = std::max(base, place(o));
    call.base = base;
  }
  return call.base + call.size;
}

// A variable defined once and read only later in the same block, while no
// call runs and no call's arguments are being computed, is dead whenever an
// argument area or a callee's frame is in use: it may take a place over the
// argument areas (as the evaluation stack's slots do in unoptimised code),
// which keeps a recursive method's frames as small as before.
void CallAreas::find_overlay() {
  constexpr uint32_t kNotOverlaid =
      INTERP_LOCAL_FLAG_CALL_ARGS | INTERP_LOCAL_FLAG_VECTOR | INTERP_LOCAL_FLAG_NOT_CALL_ARG;
  size_t n = static_cast<size_t>(td_->vars_size);
  overlay_.assign(n, false);
  std::unordered_map<InterpIrInst*, int> owner;
  for (size_t i = 0; i < calls_.size(); i++) owner[calls_[i].ins] = static_cast<int>(i);
  std::vector<int> def_at(n, -1), first_use(n, -1), last_use(n, -1), uses_here(n, 0);
  for (InterpIrBlock* bb = td_->entry_bb; bb; bb = bb->next_bb) {
    std::vector<bool> busy;  // a call runs or some call's arguments are live
    std::vector<bool> is_call;
    std::vector<int> defined;
    std::vector<int> active;
    auto use = [&](int v, int at) {
      if (v < 0) return;
      if (first_use[static_cast<size_t>(v)] < 0) first_use[static_cast<size_t>(v)] = at;
      last_use[static_cast<size_t>(v)] = at;
      uses_here[static_cast<size_t>(v)]++;
      defined.push_back(v);
    };
    int at = 0;
    for (InterpIrInst* ins = bb->first_ins; ins; ins = ins->next) {
      if (ins->opcode == VINT_NOP) continue;
      bool call = has_arg_list(ins);
      if (call) active.erase(std::remove(active.begin(), active.end(), owner[ins]), active.end());
      if (ins->opcode == VINT_LDLOCA_S) {
        use(ins->sregs[0], at);
      } else {
        for (int i = 0; i < vint::source_count(ins); i++) use(ins->sregs[i], at);
      }
      if (vexa_interp_op_dregs[ins->opcode] && ins->dreg >= 0) {
        const InterpIrVar& d = td_->vars[ins->dreg];
        if ((d.flags & INTERP_LOCAL_FLAG_CALL_ARGS) && d.def) {
          int o = owner[d.def];
          if (std::find(active.begin(), active.end(), o) == active.end()) active.push_back(o);
        }
        if (def_at[static_cast<size_t>(ins->dreg)] < 0) def_at[static_cast<size_t>(ins->dreg)] = at;
        defined.push_back(ins->dreg);
      }
      busy.push_back(!active.empty());
      is_call.push_back(call);
      at++;
    }
    for (int v : defined) {
      size_t u = static_cast<size_t>(v);
      const InterpIrVar& var = td_->vars[v];
      if (u >= facts_.size()) continue;  // the copies made for calls
      const VarFacts& f = facts_[u];
      bool ok = var.offset < 0 && !var.indirects &&
                !(var.flags & kNotOverlaid) && f.defs == 1 &&
                f.def_bb == bb && f.uses >= 1 && uses_here[u] == f.uses && def_at[u] >= 0 &&
                first_use[u] > def_at[u];
      for (int i = def_at[u]; ok && i <= last_use[u]; i++)
        if (busy[static_cast<size_t>(i)] || (is_call[static_cast<size_t>(i)] && i != def_at[u])) ok = false;
      overlay_[u] = ok;
    }
    for (int v : defined) {
      size_t u = static_cast<size_t>(v);
      def_at[u] = first_use[u] = last_use[u] = -1;
      uses_here[u] = 0;
    }
  }
}

void CallAreas::run() {
  gather();
  give_arguments_own_variables();
  find_nesting();
  find_overlay();
  find_ranges();
  allocate_own_places();
  relative_.assign(static_cast<size_t>(td_->vars_size), -1);
  int temporaries = td_->total_locals_size;
  int region = temporaries + share_block_places(0);
  int overlay_size = share_block_places(1);
  td_->call_region_offset = region;
  int end = 0;
  for (size_t i = 0; i < calls_.size(); i++) {
    end = std::max(end, place(static_cast<int>(i)));
    Call& call = calls_[i];
    int offset = region + call.base;
    call.ins->info.call_info->call_offset = offset;
    if (call.ins->info.call_info->this_slot) offset += VINT_STACK_SLOT_SIZE;
    for (int* a = call.ins->info.call_info->call_args; *a != -1; a++) {
      InterpIrVar& v = td_->vars[*a];
      if (v.flags & INTERP_LOCAL_FLAG_VECTOR) offset = vint_align_up(offset, VINT_STACK_ALIGNMENT);
      v.offset = offset;
      offset += vint_align_up(v.size > 0 ? v.size : VINT_STACK_SLOT_SIZE, VINT_STACK_SLOT_SIZE);
    }
  }
  for (int v = 0; v < td_->vars_size; v++) {
    int place = relative_[static_cast<size_t>(v)];
    if (place >= 0) td_->vars[v].offset = (overlay_[static_cast<size_t>(v)] ? region : temporaries) + place;
  }
  td_->total_locals_size = vint_align_up(region + std::max(end, overlay_size), VINT_STACK_ALIGNMENT);
  // No instruction of an optimised method uses the stack area.
  td_->max_stack_size = 0;
}

}  // namespace

extern "C" void interp_allocate_optimized_places(TransformContext* td) {
  CallAreas areas(td);
  areas.run();
}
