// The compile pipeline. A method is compiled in one unit: the sharing
// decision, the unit's set-up and variables, the front end, then one table
// of passes in a fixed order, each with the condition under which it runs.
// A pass whose implementation is not built yet is an identity entry of the
// table: it is selected, timed and dumped like the others but leaves the IR
// as it is. The driver's own passes (block ordering, limits, safepoints,
// branch fix-up) and code emission are real.
#include "mini/engine/seams/compile-pipeline.h"
#include "mini/engine/frames/inlined-frames.h"
#include "mini/engine/gshare/generic-sharing.h"
#include "mini/engine/seams/seq-points.h"

#include <stdlib.h>
#include <string.h>

#include <atomic>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "eglib/glib.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/marshal/marshal.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/amd64/arch-services.h"
#include "mini/base/debug-options.h"
#include "mini/engine/code-emission.h"
#include "mini/engine/seams/code-memory.h"
#include "mini/engine/codegen-backend.h"
#include "mini/engine/debug-info.h"
#include "mini/engine/decompose.h"
#include "mini/engine/ir-dump-hook.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/native-debugger.h"
#include "mini/engine/call-tracing.h"
#include "mini/engine/type-checking.h"
#include "mini/front/decompose-vtype.h"
#include "mini/front/generic-context.h"
#include "mini/front/method-to-ir.h"
#include "mini/front/profiler-calls.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/rgctx-records.h"
#include "mini/opt/alias-analysis.h"
#include "mini/opt/branch-opts.h"
#include "mini/opt/call-crossing-vregs.h"
#include "mini/opt/dominators.h"
#include "mini/opt/if-conversion.h"
#include "mini/opt/loop-invariants.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"
#include "mini/opt/local-deadce.h"
#include "mini/opt/local-propagation.h"
#include "mini/opt/ssa.h"
#include "utils/assert-text.h"
#include "utils/clocks.h"
#include "utils/collector-services.h"
#include "utils/counters.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"
#include "utils/thread-state.h"

extern "C" {
VexaJitStats vexa_jit_stats;
}

namespace {

VexaBackend backend_record;

// Limits above which the expensive global passes are dropped.
constexpr int kMaxVarsForSsa = 2000;
constexpr int kMaxBlocksForSsa = 1000;
constexpr int kMaxVarsAtAll = 10000;

// --- The driver's own passes -------------------------------------------------

// A block followed by an out-of-line block that does not end in a branch
// gets an explicit branch to it.
void handle_out_of_line_bblock(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (!bb->next_bb || !bb->next_bb->out_of_line || !bb->last_ins)
      continue;
    if (vexa_ir::is_block_terminator(bb->last_ins->opcode) || vexa_ir::is_cil_cond_branch(bb->last_ins->opcode))
      continue;
    VexaInst* br = vexa_inst_new(cfg, OP_BR);
    br->inst_target_bb = bb->next_bb;
    vexa_bblock_add_inst(bb, br);
  }
}

int number_depth_first(VexaCompile* cfg, VexaBasicBlock* bb, int dfn) {
  for (int i = 0; i < bb->out_count; ++i) {
    VexaBasicBlock* next = bb->out_bb[i];
    if (next->dfn == 0 && next != cfg->bb_entry) {
      ++dfn;
      next->dfn = dfn;
      cfg->bblocks[dfn] = next;
      dfn = number_depth_first(cfg, next, dfn);
    }
  }
  return dfn;
}

void mark_reachable(VexaBasicBlock* bb) {
  std::vector<VexaBasicBlock*> stack{bb};
  while (!stack.empty()) {
    VexaBasicBlock* b = stack.back();
    stack.pop_back();
    if (b->flags & BB_REACHABLE)
      continue;
    b->flags |= BB_REACHABLE;
    for (int i = 0; i < b->out_count; ++i)
      stack.push_back(b->out_bb[i]);
  }
}

bool is_handler_block(VexaBasicBlock* bb) { return bb->flags & (BB_HANDLER_ENTRY | BB_FAULT_HANDLER_ENTRY); }

// Blocks numbered depth-first from the entry; blocks reached neither from the
// entry nor from a handler lose their code and their outgoing edges.
void order_blocks(VexaCompile* cfg) {
  cfg->bblocks = static_cast<VexaBasicBlock**>(
      vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaBasicBlock*) * (size_t)(cfg->num_bblocks + 1))));
  cfg->bblocks_size = cfg->num_bblocks + 1;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    bb->dfn = 0;
  cfg->bblocks[0] = cfg->bb_entry;
  int dfn = number_depth_first(cfg, cfg->bb_entry, 0);
  if (cfg->num_bblocks < dfn + 1)
    vexaeg_assertion_message("cfg->num_bblocks >= GINT_TO_UINT(dfn) (%d < %d)", cfg->num_bblocks, dfn);
  if (dfn == cfg->num_bblocks - 1)
    return;
  cfg->num_bblocks = dfn + 1;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    bb->flags &= ~BB_REACHABLE;
  mark_reachable(cfg->bb_entry);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    if (is_handler_block(bb))
      mark_reachable(bb);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (bb->flags & BB_REACHABLE)
      continue;
    if (cfg->verbosity > 1)
      vexaeg_g_print("found unreachable code in BB%d\n", bb->block_number);
    bb->code = bb->last_ins = nullptr;
    while (bb->out_count)
      vexa_unlink_bblock(cfg, bb, bb->out_bb[0]);
  }
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    bb->flags &= ~BB_REACHABLE;
}

void apply_limits(VexaCompile* cfg) {
  if (cfg->var_count > kMaxVarsForSsa || cfg->num_bblocks > kMaxBlocksForSsa) {
    if (!cfg->compile_aot) {
      cfg->opt &= ~(VEXA_OPT_LINEARS | VEXA_OPT_COPYPROP | VEXA_OPT_CONSPROP);
      cfg->disable_ssa = 1;
    }
  }
  if (cfg->var_count > kMaxVarsAtAll && !cfg->llvm_only)
    cfg->disable_ssa = 1;
}

// Two instructions: the polling flag's address into a fresh vreg, then the
// safepoint reading it.
void add_safepoint(VexaCompile* cfg, VexaBasicBlock* bb) {
  if (cfg->disable_gc_safe_points)
    return;
  if (cfg->verbosity > 1)
    vexaeg_g_print("ADDING SAFE POINT TO BB %d\n", bb->block_number);
  VexaInst* flag = vexa_inst_new(cfg, OP_I8CONST);
  flag->dreg = vexa_alloc_preg(cfg);
  flag->inst_c0 = (int64_t)(intptr_t)&vexa_polling_required;
  VexaInst* poll = vexa_inst_new(cfg, OP_GC_SAFE_POINT);
  poll->sreg1 = flag->dreg;
  if (is_handler_block(bb)) {
    VexaInst* at = nullptr;
    for (VexaInst* ins = bb->code; ins && (ins->opcode == OP_START_HANDLER || ins->opcode == OP_GET_EX_OBJ);
         ins = ins->next)
      at = ins;
    if (at) {
      vexa_bblock_insert_after_ins(bb, at, flag);
      vexa_bblock_insert_after_ins(bb, flag, poll);
      return;
    }
    vexa_bblock_insert_before_ins(bb, nullptr, flag);
    vexa_bblock_insert_after_ins(bb, flag, poll);
  } else if (bb == cfg->bb_entry) {
    vexa_bblock_add_inst(bb, flag);
    vexa_bblock_add_inst(bb, poll);
  } else {
    vexa_bblock_insert_before_ins(bb, nullptr, flag);
    vexa_bblock_insert_after_ins(bb, flag, poll);
  }
}

// The internal-call wrappers of the polling functions themselves: a
// safepoint there would call the same wrapper again while the flag is set.
bool is_polling_icall_wrapper(VexaMethod* method) {
  if (!method || vexa_method_wrapper_type(method) != VEXA_WRAPPER_MANAGED_TO_NATIVE)
    return false;
  auto* info = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(method, 1));
  if (!info || info->subtype != WRAPPER_SUBTYPE_ICALL_WRAPPER)
    return false;
  const uint32_t id = info->d.icall.jit_icall_id;
  return id == VEXA_JIT_ICALL_vexa_thread_interruption_checkpoint ||
         id == VEXA_JIT_ICALL_vexa_threads_exit_gc_safe_region_unbalanced ||
         id == VEXA_JIT_ICALL_vexa_threads_state_poll;
}

// Wrappers that run where a poll must not happen: the interpreter's entry
// wrappers (subtypes 29 and 30) and native-to-managed wrappers run before the
// thread is in managed mode, write barriers between a store and its card
// mark. Null when a poll may go in.
const char* safepoint_skip_reason(VexaMethod* method) {
  if (is_polling_icall_wrapper(method))
    return "the polling function icall";
  switch (method ? vexa_method_wrapper_type(method) : VEXA_WRAPPER_NONE) {
    case VEXA_WRAPPER_OTHER: {
      constexpr int kInterpIn = 29, kInterpLmf = 30;
      auto* info = static_cast<VexaWrapperInfo*>(vexa_method_get_wrapper_data(method, 1));
      return info && (info->subtype == kInterpIn || info->subtype == kInterpLmf) ? "interp-in wrappers." : nullptr;
    }
    case VEXA_WRAPPER_NATIVE_TO_MANAGED:
      return "native-to-managed wrappers.";
    case VEXA_WRAPPER_WRITE_BARRIER:
      return "write barrier wrappers.";
    default:
      return nullptr;
  }
}

void insert_safepoints(VexaCompile* cfg) {
  if (const char* reason = safepoint_skip_reason(cfg->method)) {
    if (cfg->verbosity > 1)
      vexaeg_g_print("SKIPPING SAFEPOINTS for %s\n", reason);
    return;
  }
  if (cfg->verbosity > 1)
    vexaeg_g_print("INSERTING SAFEPOINTS\n");
  bool any = false;
  for (VexaBasicBlock* bb = cfg->bb_entry->next_bb; bb; bb = bb->next_bb) {
    if (bb->loop_body_start_flag || is_handler_block(bb)) {
      add_safepoint(cfg, bb);
      any = true;
    }
  }
  if (any || cfg->has_calls)
    add_safepoint(cfg, cfg->bb_entry);
}

// A suspend requested while this thread compiles: the compiling thread
// takes it here, between passes, rather than only after the compile. A
// thread that must not stop now (or one the registry does not know) goes on.
void check_pending_suspend(VexaCompile*) {
  if (!vexa_threads_is_blocking_transition_enabled())
    return;
  VexaThreadInfo* info = vexa_thread_info_current_unchecked();
  if (!info || vexa_thread_info_will_not_safepoint(info))
    return;
  vexa_threads_state_poll_with_info(info);
}

// Moves a table's entries out of the compile's pool into the method's
// memory; false when the table has none.
bool keep_table_entries(VexaCompile* cfg, VexaGSharedMethodInfo* info) {
  if (!info || !info->num_entries)
    return false;
  size_t bytes = sizeof(VexaRgctxInfoTemplate) * (size_t)info->num_entries;
  auto* entries = static_cast<VexaRgctxInfoTemplate*>(vexa_mem_manager_alloc0(cfg->mem_manager, (uint32_t)bytes));
  memcpy(entries, info->entries, bytes);
  info->entries = entries;
  info->count_entries = info->num_entries;
  return true;
}

// The entries a shared method reads from its method rgctx outlive the
// compile: the front end grew them in the compile's pool, the table record
// already lives in the method's memory manager. A method that reads none
// keeps no table, and its initialisation call is dropped later.
void keep_rgctx_table(VexaCompile* cfg) {
  auto* info = static_cast<VexaGSharedMethodInfo*>(cfg->rgctx_template);
  if (keep_table_entries(cfg, info))
    cfg->shared_method_info = info;
}

// The gsharedvt locals get their slots of the locals area; then every entry
// of the gsharedvt table is known, and the entries move out of the compile's
// pool to the table record, which instantiations read when they first enter
// the method.
void lay_out_gsharedvt_locals(VexaCompile* cfg) {
  vexa_allocate_gsharedvt_vars(cfg);
  keep_table_entries(cfg, static_cast<VexaGSharedMethodInfo*>(cfg->gsharedvt_template));
}

// Method-rgctx clean-up, once the passes that ask for context entries ran:
// the entries are kept, and shared code that needs none drops the
// instruction that initialises its method rgctx.
void drop_method_rgctx_init(VexaCompile* cfg) {
  keep_rgctx_table(cfg);
  if (cfg->shared_method_info)
    return;
  if (VexaInst* ins = cfg->init_method_rgctx_ins) {
    ins->opcode = OP_NOP;
    ins->dreg = ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
    cfg->init_method_rgctx_ins = nullptr;
  }
  if (VexaInst* load = cfg->init_method_rgctx_arg_load) {
    load->opcode = OP_I8CONST;
    load->inst_c0 = 0;
    load->sreg1 = load->sreg2 = load->sreg3 = -1;
  }
}

bool is_int_or_long_cond_branch(int op) {
  return (op >= OP_IBEQ && op < OP_IBEQ + 10) || (op >= OP_LBEQ && op < OP_LBEQ + 10);
}
bool is_float_cond_branch(int op) { return op >= OP_FBEQ && op < OP_FBEQ + 10; }

// A compare-and-branch whose false target is not the next block: an int or
// long branch to the next block on true is reversed; otherwise (float
// branches always) an explicit branch to the false target follows.
void fix_branches(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    VexaInst* last = bb->last_ins;
    if (!last || !(is_int_or_long_cond_branch(last->opcode) || is_float_cond_branch(last->opcode)))
      continue;
    if (last->inst_false_bb == bb->next_bb)
      continue;
    if (is_int_or_long_cond_branch(last->opcode) && last->inst_true_bb == bb->next_bb) {
      std::swap(last->inst_true_bb, last->inst_false_bb);
      last->opcode = (uint16_t)vexa_reverse_branch_op(last->opcode);
    } else {
      VexaInst* br = vexa_inst_new(cfg, OP_BR);
      br->inst_target_bb = last->inst_false_bb;
      vexa_bblock_add_inst(bb, br);
    }
  }
}

// Every block's highest vreg is the unit's next one from here on.
void set_max_vregs(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    bb->max_vreg = cfg->vreg_counter;
}

struct PipelineState {
  int parts;
  int32_t need_local_opts;
};

// With global register allocation on, values that live across a call become
// variables first (linear scan can then offer them the callee-saved
// registers), so that the exception-clause pass keeps those that code a
// handler reaches in memory, as it does every other variable there.
void late_exception_clauses(VexaCompile* cfg) {
  if (cfg->opt & VEXA_OPT_LINEARS)
    vexa_promote_call_crossing_vregs(cfg);
  vexa_liveness_handle_exception_clauses(cfg);
}

void compile_dominator_info(VexaCompile* cfg) { vexa_compile_dominator_info(cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM); }

// Liveness is computed afresh: earlier passes may have changed the IR since
// an earlier run (SSA construction computes it too).
void analyze_liveness(VexaCompile* cfg) {
  cfg->comp_done &= ~VEXA_COMP_LIVENESS;
  vexa_analyze_liveness(cfg);
}

// The back end's candidates over its global registers; the register the GOT
// variable holds, when there is one, is not among them.
void linear_scan(VexaCompile* cfg) {
  const VexaCodegenBackendOps* backend = vexa_codegen_backend();
  GList* vars = backend->allocatable_int_vars(cfg);
  if (!vars)
    return;
  GList* regs = backend->global_int_regs(cfg);
  if (cfg->got_var && cfg->got_var->opcode == OP_REGVAR)
    regs = vexaeg_g_list_remove(regs, (void*)(intptr_t)cfg->got_var->dreg);
  vexa_linear_scan(cfg, vars, regs, &cfg->used_int_regs);
}

void arch_allocate_vars(VexaCompile* cfg) { vexa_codegen_backend()->allocate_vars(cfg); }

// The loop flag's transformation: lengths a loop cannot change are read once before it.
void hoist_loop_invariants(VexaCompile* cfg) { vexa_hoist_loop_invariant_lengths(cfg); }

void spill_global_vars(VexaCompile* cfg, PipelineState& st) { vexa_spill_global_vars(cfg, &st.need_local_opts); }

// --- The pass table ----------------------------------------------------------

using PassCondition = bool (*)(VexaCompile*, const PipelineState&);
using PassRun = void (*)(VexaCompile*, PipelineState&);

template <void (*F)(VexaCompile*)>
void unit_pass(VexaCompile* cfg, PipelineState&) {
  F(cfg);
}

bool always(VexaCompile*, const PipelineState&) { return true; }
bool has_opt(VexaCompile* cfg, uint32_t bits) { return cfg->opt & bits; }
bool ssa_done(VexaCompile* cfg) { return cfg->comp_done & VEXA_COMP_SSA; }

// One row per pass, in the order they run. The name says what the pass does
// and is the row's key: unique, the "JIT/" counter's suffix and the line of
// the printed pass list.
struct Pass {
  const char* name;
  const char* dump;  // the dump hook's name; null for none
  PassCondition runs;
  PassRun run;       // null: identity (not built yet)
  bool stop_on_failure;
};

#define COND(expr) [](VexaCompile* cfg, const PipelineState& st) -> bool { (void)cfg, (void)st; return (expr); }

// The identity rows: llvm_only_lowering and gsharedvt_llvm_only_calls (code
// for a unit compiled only through LLVM, which this JIT never does) and
// init_got_var (the GOT address loaded at entry for AOT code; JIT code
// reaches its constants directly).
constexpr Pass kPasses[] = {
    {"liveness_handle_exception_clauses", "liveness_handle_exception_clauses",
     always, unit_pass<vexa_liveness_handle_exception_clauses>, false},
    {"handle_out_of_line_bblock", "handle_out_of_line_bblock", always, unit_pass<handle_out_of_line_bblock>, false},
    {"decompose_long_opts", "decompose_long_opts", always, unit_pass<vexa_decompose_long_opts>, false},
    {"local_cprop", "local_cprop",
     COND(has_opt(cfg, VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP)), unit_pass<vexa_local_cprop>, false},
    {"decompose_typechecks", "decompose_typechecks",
     COND(cfg->flags & VEXA_CFG_FLAG_TYPE_CHECKS), unit_pass<vexa_decompose_typechecks>, false},
    {"local_emulate_ops", "local_emulate_ops", COND(cfg->has_emulated_ops), unit_pass<vexa_local_emulate_ops>, false},
    {"optimize_branches", "optimize_branches",
     COND(has_opt(cfg, VEXA_OPT_BRANCH)), unit_pass<vexa_optimize_branches>, false},
    {"handle_global_vregs", "handle_global_vregs", always, unit_pass<vexa_handle_global_vregs>, false},
    {"local_deadce", "local_deadce", COND(has_opt(cfg, VEXA_OPT_DEADCE)), unit_pass<vexa_local_deadce>, false},
    {"local_alias_analysis", "local_alias_analysis",
     COND(has_opt(cfg, VEXA_OPT_ALIAS_ANALYSIS)), unit_pass<vexa_local_alias_analysis>, false},
    {"if_conversion", "if_conversion", always, unit_pass<vexa_if_conversion>, false},
    {"llvm_only_lowering", nullptr, COND(cfg->llvm_only), nullptr, false},
    {"check_pending_suspend", nullptr, COND(vexa_threads_polling_required()), unit_pass<check_pending_suspend>, false},
    {"bb_ordering", "bb_ordering", always, unit_pass<order_blocks>, false},
    {"apply_limits", nullptr, always, unit_pass<apply_limits>, false},
    {"compile_dominator_info", nullptr, COND(has_opt(cfg, VEXA_OPT_LOOP)), unit_pass<compile_dominator_info>, false},
    {"compute_natural_loops", nullptr,
     COND(has_opt(cfg, VEXA_OPT_LOOP)), unit_pass<vexa_compute_natural_loops>, false},
    {"hoist_loop_invariants", "hoist_loop_invariants",
     COND(has_opt(cfg, VEXA_OPT_LOOP)), unit_pass<hoist_loop_invariants>, false},
    {"insert_safepoints", "insert_safepoints",
     COND(vexa_threads_are_safepoints_enabled()), unit_pass<insert_safepoints>, false},
    {"ssa_compute", "ssa_compute",
     COND(st.parts != 1 && has_opt(cfg, VEXA_OPT_SSA) && !ssa_done(cfg) && !cfg->disable_ssa),
     unit_pass<vexa_ssa_compute>, false},
    {"ssa_cprop", "ssa_cprop",
     COND(st.parts != 1 && st.parts != 2 && has_opt(cfg, VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP) && ssa_done(cfg)),
     unit_pass<vexa_ssa_cprop>, false},
    {"ssa_deadce", "ssa_deadce",
     COND(ssa_done(cfg) && has_opt(cfg, VEXA_OPT_DEADCE)), unit_pass<vexa_ssa_deadce>, false},
    {"perform_abc_removal", "perform_abc_removal",
     COND(ssa_done(cfg) && (cfg->flags & (VEXA_CFG_FLAG_LDELEMA | VEXA_CFG_FLAG_CHECK_THIS)) &&
          has_opt(cfg, VEXA_OPT_ABCREM)),
     unit_pass<vexa_perform_abc_removal>, false},
    {"ssa_remove", "ssa_remove", COND(ssa_done(cfg)), unit_pass<vexa_ssa_remove>, false},
    {"local_cprop2", "local_cprop2", COND(ssa_done(cfg)), unit_pass<vexa_local_cprop>, false},
    {"handle_global_vregs2", "handle_global_vregs2", COND(ssa_done(cfg)), unit_pass<vexa_handle_global_vregs>, false},
    {"local_deadce2", "local_deadce2",
     COND(ssa_done(cfg) && has_opt(cfg, VEXA_OPT_DEADCE)), unit_pass<vexa_local_deadce>, false},
    {"optimize_branches2", "optimize_branches2",
     COND(ssa_done(cfg) && has_opt(cfg, VEXA_OPT_BRANCH)), unit_pass<vexa_optimize_branches>, false},
    {"gsharedvt_llvm_only_calls", nullptr, COND(st.parts != 3 && cfg->gsharedvt && cfg->llvm_only), nullptr, false},
    {"decompose_vtype_opts", nullptr, always, unit_pass<vexa_decompose_vtype_opts>, false},
    {"decompose_array_access_opts", "decompose_array_access_opts",
     COND(cfg->flags & VEXA_CFG_FLAG_NEEDS_DECOMPOSE), unit_pass<vexa_decompose_array_access_opts>, false},
    {"drop_method_rgctx_init", nullptr,
     COND(cfg->gshared && !cfg->shared_method_info), unit_pass<drop_method_rgctx_init>, false},
    {"init_got_var", nullptr, COND(cfg->got_var), nullptr, false},
    {"liveness_handle_exception_clauses2", nullptr, always, unit_pass<late_exception_clauses>, false},
    {"analyze_liveness", nullptr, COND(has_opt(cfg, VEXA_OPT_LINEARS)), unit_pass<analyze_liveness>, false},
    {"linear_scan", "linear_scan", COND(has_opt(cfg, VEXA_OPT_LINEARS)), unit_pass<linear_scan>, false},
    {"arch_allocate_vars", "arch_allocate_vars", always, unit_pass<arch_allocate_vars>, true},
    {"gsharedvt_locals_layout", nullptr, COND(cfg->gsharedvt), unit_pass<lay_out_gsharedvt_locals>, false},
    {"spill_global_var", "spill_global_vars", always, spill_global_vars, false},
    {"local_cprop3", "needs_local_opts",
     COND(st.need_local_opts || cfg->compile_aot), unit_pass<vexa_local_cprop>, false},
    {"local_deadce3", nullptr,
     COND((st.need_local_opts || cfg->compile_aot) && has_opt(cfg, VEXA_OPT_DEADCE)),
     unit_pass<vexa_local_deadce>, false},
    {"fix_branches", nullptr, always, unit_pass<fix_branches>, false},
    {"set_max_vregs", nullptr, always, unit_pass<set_max_vregs>, false},
    {"codegen", "codegen", always, unit_pass<vexa_codegen>, true},
};

#undef COND

constexpr size_t kPassCount = sizeof(kPasses) / sizeof(kPasses[0]);

constexpr bool pass_names_are_unique() {
  for (size_t i = 0; i < kPassCount; ++i)
    for (size_t j = i + 1; j < kPassCount; ++j)
      if (std::string_view(kPasses[i].name) == kPasses[j].name)
        return false;
  return true;
}
static_assert(pass_names_are_unique(), "a pass name is the key of its row");
std::atomic<int64_t> pass_ticks[kPassCount];
std::atomic<int64_t> method_to_ir_ticks, create_jit_info_ticks, total_jit_ticks;

void run_passes(VexaCompile* cfg, PipelineState& st) {
  for (size_t i = 0; i < kPassCount; ++i) {
    const Pass& pass = kPasses[i];
    if (!pass.runs(cfg, st))
      continue;
    int64_t start = vexa_time_track_start();
    if (pass.run)
      pass.run(cfg, st);
    pass_ticks[i].fetch_add(vexa_100ns_ticks() - start, std::memory_order_relaxed);
    if (pass.dump) {
      mini_after_pass_hook(cfg, pass.dump);
      vexa_cfg_dump_ir(cfg, pass.dump);
    }
    if (pass.stop_on_failure && cfg->exception_type)
      return;
  }
}

// --- Opcode emulations ---------------------------------------------------------

// Registered at start-up before any compile; the filter has one byte per 64 opcodes.
// The lists are never destroyed: another thread may still compile while the
// process exits.
std::mutex emulations_lock;
std::vector<int16_t>& emulation_opcodes = *new std::vector<int16_t>;
std::vector<VexaJitICallInfo*>& emulation_infos = *new std::vector<VexaJitICallInfo*>;
uint8_t emulation_filter[(OP_LAST + 64) / 64];

// --- Verbose methods -----------------------------------------------------------

std::once_flag verbose_once;
std::vector<std::string>* verbose_names;
std::vector<VexaMethodDesc*>* verbose_descs;

void read_verbose_methods() {
  verbose_names = new std::vector<std::string>();
  verbose_descs = new std::vector<VexaMethodDesc*>();
  const char* value = getenv("VEXA_VERBOSE_METHOD");
  if (!value)
    return;
  char** entries = vexaeg_g_strsplit(value, ";", 0);
  for (char** e = entries; *e; ++e) {
    std::string entry = *e;
    size_t dot = entry.find('.');
    bool description = (dot != std::string::npos && dot != 0) || entry.find(':') != std::string::npos ||
                       entry.find('*') != std::string::npos;
    if (description)
      verbose_descs->push_back(vexa_method_desc_new(entry.c_str(), 1));
    else
      verbose_names->push_back(entry);
  }
  vexaeg_g_strfreev(entries);
}

bool is_verbose_method(VexaMethod* method) {
  std::call_once(verbose_once, read_verbose_methods);
  for (VexaMethodDesc* desc : *verbose_descs)
    if (vexa_method_desc_full_match(desc, method))
      return true;
  for (const std::string& name : *verbose_names)
    if (name == method->name)
      return true;
  return false;
}

// --- Unit set-up ---------------------------------------------------------------

// A moving collector needs write barriers, and a stack slot never holds a
// reference at one time and a plain value at another.
void mini_gc_init_cfg(VexaCompile* cfg) {
  if (vexa_gc_is_moving()) {
    cfg->gen_write_barriers = 1;
    cfg->disable_ref_noref_stack_slot_share = 1;
  }
}

// The collector scans managed frames conservatively: compiled code carries no
// map of the slots that hold references.
void mini_gc_create_gc_map(VexaCompile*) {}

void create_variables(VexaCompile* cfg, VexaMethodSignature* sig) {
  if (sig->ret && sig->ret->type != VEXA_TYPE_VOID) {
    cfg->ret = vexa_compile_create_var(cfg, sig->ret, OP_ARG);
    cfg->ret->flags |= VEXA_INST_VOLATILE;
  }
  int nargs = sig->param_count + (sig->hasthis ? 1 : 0);
  cfg->args = static_cast<VexaInst**>(
      vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * (size_t)(nargs > 0 ? nargs : 1))));
  int n = 0;
  if (sig->hasthis) {
    cfg->this_var = cfg->args[n++] = vexa_compile_create_var(cfg, m_class_get_this_arg(cfg->method->klass), OP_ARG);
  }
  for (int i = 0; i < sig->param_count; ++i)
    cfg->args[n++] = vexa_compile_create_var(cfg, sig->params[i], OP_ARG);
  cfg->first_local_index = cfg->var_count;
  VexaMethodHeader* header = cfg->header;
  if (header && header->num_locals) {
    cfg->locals = static_cast<VexaInst**>(
        vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaInst*) * header->num_locals)));
    for (int i = 0; i < header->num_locals; ++i)
      cfg->locals[i] = vexa_compile_create_var(cfg, header->locals[i], OP_LOCAL);
  }
}

// A method that leaves managed code (a platform-invoke, internal-call or
// JIT-icall wrapper) links a last-managed-frame record while it runs, so
// that a walk or an exception raised in the native callee finds its way back
// to the managed frames. The record is a frame slot the back end lays out;
// the front end pushes it in the initialisation block and pops it at every
// return.
void create_lmf_variable(VexaCompile* cfg) {
  if (!vexa_method_has_bit(cfg->method, VEXA_METHOD_SAVE_LMF))
    return;
  cfg->create_lmf_var = 1;
  cfg->lmf_var = vexa_compile_create_var(cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I, 0), OP_LOCAL);
  cfg->lmf_var->flags |= VEXA_INST_VOLATILE | VEXA_INST_LMF;
  cfg->lmf_in_ir = 1;
}

// Profiler call-instrumentation flags that ask for call contexts on entry
// or on leave.
constexpr uint32_t kCallContextFlags = 4 | 16;

// Code a debugger or a profiler reading call contexts can follow: no value
// is moved out of its variable, no variable's register or stack slot is
// reused, and every variable stays readable to the end of the code.
void make_debugger_friendly(VexaCompile* cfg) {
  cfg->opt &= ~(VEXA_OPT_INLINE | VEXA_OPT_CONSPROP | VEXA_OPT_COPYPROP | VEXA_OPT_DEADCE);
  cfg->disable_reuse_registers = 1;
  cfg->disable_reuse_stack_slots = 1;
  cfg->disable_initlocals_opt = 1;
  cfg->disable_vreg_to_lvreg = 1;
  cfg->disable_deadce_vars = 1;
  cfg->disable_out_of_line_bblocks = 1;
  cfg->extend_live_ranges = 1;
}

// Creates and configures the unit; false when the signature or the header
// does not load (the failure is in the unit).
bool set_up_unit(VexaCompile* cfg, VexaMethod* method, VexaMethod* requested, uint32_t opts, int flags, bool share,
                 bool gsharedvt) {
  MiniDebugOptions* dbg = mini_get_debug_options();
  cfg->method = method;
  cfg->current_method = method;
  cfg->mempool = vexa_mempool_new();
  cfg->opt = opts | VEXA_OPT_LOOP;
  cfg->run_cctors = (flags & VEXA_JIT_FLAG_RUN_CCTORS) != 0;
  cfg->compile_aot = (flags & VEXA_JIT_FLAG_AOT) != 0;
  cfg->full_aot = (flags & VEXA_JIT_FLAG_FULL_AOT) != 0;
  cfg->disable_omit_fp = dbg->disable_omit_fp != 0;
  cfg->requested_method = requested;
  cfg->gen_seq_points = dbg->gen_seq_points || !dbg->no_compact_seq_points;
  cfg->gen_sdb_seq_points = dbg->gen_seq_points != 0;
  cfg->llvm_only = (flags & VEXA_JIT_FLAG_LLVM_ONLY) != 0;
  cfg->interp = (flags & VEXA_JIT_FLAG_INTERP) != 0;
  cfg->use_current_cpu = (flags & VEXA_JIT_FLAG_USE_CURRENT_CPU) != 0;
  cfg->backend = &backend_record;
  cfg->mem_manager = vexa_class_get_mem_manager(method->klass);
  cfg->jit_mem_manager = jit_mm_for(cfg->mem_manager);
  cfg->explicit_null_checks = dbg->explicit_null_checks != 0;
  cfg->soft_breakpoints = dbg->soft_breakpoints != 0;
  cfg->check_pinvoke_callconv = dbg->check_pinvoke_callconv != 0;
  cfg->disable_direct_icalls = (flags & VEXA_JIT_FLAG_NO_DIRECT_ICALLS) != 0;
  cfg->direct_pinvoke = (flags & VEXA_JIT_FLAG_DIRECT_PINVOKE) != 0;
  if (share) {
    cfg->gshared = 1;
    cfg->gsharedvt = gsharedvt ? 1 : 0;
    // gsharedvt code carries the record of what it was compiled for; the
    // JIT information takes it over (shared code over references has none).
    if (gsharedvt)
      cfg->sharing_context = vexa_generic_sharing_context_of_kind(true);
    cfg->rgctx_access = mini_get_rgctx_access_for_method(method);
  }
  cfg->token_info_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
  cfg->r4_float32 = (cfg->opt & VEXA_OPT_FLOAT32) != 0;
  cfg->float32_stack_type = cfg->r4_float32 ? STACK_R4 : STACK_R8;
  if (cfg->gen_seq_points)
    cfg->seq_points = vexaeg_g_ptr_array_new();
  cfg->error = &cfg->error_value;
  error_init(cfg->error);
  mini_gc_init_cfg(cfg);
  cfg->registered_method = cfg->gshared ? method : requested;
  if (!cfg->gshared)
    vexa_assert_text(requested == method, "method == method_to_compile");

  VexaMethodSignature* sig = vexa_method_signature_checked(method, cfg->error);
  if (!sig) {
    cfg->exception_type = VEXA_EXCEPTION_TYPE_LOAD;
    cfg->exception_message = vexaeg_g_strdup(vexa_error_get_message(cfg->error));
    return false;
  }
  cfg->header = vexa_method_get_header_checked(method, cfg->error);
  if (!cfg->header) {
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    return false;
  }
  cfg->profiler_call_flags = vexa_profiler_get_call_instrumentation_flags(method);
  // A method call tracing selects gets the trace calls, with contexts.
  if (vexa_trace_eval(method))
    cfg->profiler_call_flags |= VEXA_PROFILER_CALL_TRACE_FLAGS;
  if (cfg->profiler_call_flags & kCallContextFlags)
    make_debugger_friendly(cfg);
  if (is_verbose_method(method))
    cfg->verbosity = 4;
  if (cfg->header->max_stack)
    cfg->stack_slot_vars = static_cast<uint16_t*>(
        vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(uint16_t) * 9 * cfg->header->max_stack)));
  if (cfg->verbosity > 0) {
    char* name = vexa_method_full_name(method, true);
    vexaeg_g_print("converting %s%s%s%smethod %s\n", "", cfg->gsharedvt ? "gsharedvt " : "",
                   cfg->gshared && !cfg->gsharedvt ? "gshared " : "", cfg->interp_entry_only ? "interp only " : "",
                   name);
    vexaeg_g_free(name);
  }
  if (cfg->opt & VEXA_OPT_ABCREM)
    cfg->opt |= VEXA_OPT_SSA;
  if (cfg->opt & VEXA_OPT_SSA)
    cfg->enable_extended_bblocks = 0;
  cfg->vreg_counter = VEXA_FIRST_VREG;
  create_variables(cfg, sig);
  create_lmf_variable(cfg);
  return true;
}

void publish_results(VexaCompile* cfg, int flags) {
  __atomic_fetch_add(&vexa_jit_stats.methods_jitted, 1, __ATOMIC_RELAXED);
  int64_t start = vexa_time_track_start();
  cfg->jit_info = create_jit_info(cfg, cfg->method);
  create_jit_info_ticks.fetch_add(vexa_100ns_ticks() - start, std::memory_order_relaxed);
  if (cfg->extend_live_ranges)
    for (int32_t i = 0; i < cfg->var_count; i++)
      cfg->vars[i].live_range_end = cfg->code_length;
  mini_gc_create_gc_map(cfg);
  vexa_save_seq_point_info(cfg, cfg->jit_info);
  vexa_inlined_frames_register(cfg, cfg->jit_info);
  if (cfg->verbosity >= 2) {
    char* name = vexa_method_full_name(cfg->method, true);
    vexaeg_g_print("\n*** ASM for %s ***\n***\n\n", name);
    vexaeg_g_free(name);
  }
  if (!cfg->compile_aot && !(flags & VEXA_JIT_FLAG_DISCARD_RESULTS)) {
    vexa_jit_info_table_add(cfg->jit_info);
    if (auto* info = static_cast<VexaJitDynamicMethodInfo*>(cfg->dynamic_method_info))
      info->ji = cfg->jit_info;
    for (VexaJumpInfo* ji = cfg->patches; ji; ji = ji->next) {
      if (ji->type == VEXA_PATCH_INFO_METHOD_JUMP)
        mini_register_jump_site(static_cast<VexaMethod*>(const_cast<void*>(ji->data.target)),
                                cfg->native_code + ji->ip.i);
    }
    vexa_lldb_save_method_info(cfg);
  }
  __atomic_fetch_add(&vexa_jit_stats.allocated_code_size, cfg->code_length, __ATOMIC_RELAXED);
  __atomic_fetch_add(&vexa_jit_stats.native_code_size, cfg->code_length, __ATOMIC_RELAXED);
}

// One attempt: shared (over references and the kinds partial sharing allows,
// or with gsharedvt over value types of any size) or not. Null when the
// shared attempt failed to share.
VexaCompile* compile_once(VexaMethod* method, uint32_t opts, int flags, int parts, bool share, bool gsharedvt) {
  VexaMethod* to_compile = method;
  if (share) {
    VexaError error;
    error_init(&error);
    to_compile = mini_get_shared_method_full(method, gsharedvt ? 1 : 0, &error);
    vexa_assert_text(is_ok(&error), "is_ok (error)");
  }
  auto* cfg = vexaeg_new0(VexaCompile, 1);
  if (!set_up_unit(cfg, to_compile, method, opts, flags, share, gsharedvt))
    return cfg;
  vexa_cfg_dump_create_context(cfg);
  vexa_cfg_dump_begin_group(cfg);

  vexa_debug_init_method(cfg, nullptr, vexa_debugger_method_has_breakpoint(to_compile));
  int64_t start = vexa_time_track_start();
  int result = vexa_method_to_ir(cfg, to_compile, nullptr, nullptr, nullptr, nullptr, 0, 0);
  method_to_ir_ticks.fetch_add(vexa_100ns_ticks() - start, std::memory_order_relaxed);
  if (result < 0) {
    vexa_cfg_dump_close_group(cfg);
    if (share && cfg->exception_type == VEXA_EXCEPTION_GENERIC_SHARING_FAILED && !cfg->compile_aot) {
      vexa_destroy_compile(cfg);
      return nullptr;
    }
    vexa_assert_text(cfg->exception_type != VEXA_EXCEPTION_GENERIC_SHARING_FAILED,
                     "cfg->exception_type != VEXA_EXCEPTION_GENERIC_SHARING_FAILED");
    return cfg;
  }
  __atomic_fetch_add(&vexa_jit_stats.basic_blocks, cfg->num_bblocks, __ATOMIC_RELAXED);
  cfg->after_method_to_ir = 1;

  PipelineState st{parts, 0};
  run_passes(cfg, st);
  vexa_cfg_dump_close_group(cfg);
  if (!cfg->exception_type)
    publish_results(cfg, flags);
  return cfg;
}

}  // namespace

extern "C" {

int64_t vexa_time_track_start(void) { return vexa_100ns_ticks(); }
void vexa_time_track_end(int64_t* counter, int64_t start) {
  __atomic_fetch_add(counter, vexa_100ns_ticks() - start, __ATOMIC_RELAXED);
}

void mini_jit_init(void) {
  static std::once_flag once;
  std::call_once(once, [] {
    backend_record.bits = VEXA_BACKEND_BITS;
    backend_record.monitor_enter_adjustment = 1;
    backend_record.dyn_call_param_area = 0;
    const int jit_int = VEXA_COUNTER_JIT | VEXA_COUNTER_INT;
    vexa_counters_register("Discarded method code", jit_int, &vexa_jit_stats.discarded_code);
    vexa_counters_register("Try holes memory size", jit_int, &vexa_jit_stats.try_holes_memory);
    vexa_counters_register("Basic blocks", jit_int, &vexa_jit_stats.basic_blocks);
    vexa_counters_register("Max basic blocks", jit_int, &vexa_jit_stats.max_basic_blocks);
    vexa_counters_register("Allocated vars", jit_int, &vexa_jit_stats.allocate_var);
    vexa_counters_register("Code reallocs", jit_int, &vexa_jit_stats.code_reallocs);
    vexa_counters_register("Allocated code size", jit_int, &vexa_jit_stats.allocated_code_size);
    vexa_counters_register("Inlineable methods", jit_int, &vexa_jit_stats.inlineable_methods);
    vexa_counters_register("Inlined methods", jit_int, &vexa_jit_stats.inlined_methods);
    vexa_counters_register("Regvars", jit_int, &vexa_jit_stats.regvars);
    vexa_counters_register("Locals stack size", jit_int, &vexa_jit_stats.locals_stack_size);
    vexa_counters_register("Method cache lookups", jit_int, &vexa_jit_stats.methods_lookups);
    vexa_counters_register("Compiled CIL code size", jit_int, &vexa_jit_stats.cil_code_size);
    vexa_counters_register("Native code size", jit_int, &vexa_jit_stats.native_code_size);
  });
}

VexaBackend* mini_get_backend(void) {
  mini_jit_init();
  return &backend_record;
}

VexaCompile* mini_method_compile(VexaMethod* method, uint32_t opts, int flags, int parts, int) {
  mini_jit_init();
  __atomic_fetch_add(&vexa_jit_stats.methods_compiled, 1, __ATOMIC_RELAXED);
  bool may_share = !(flags & VEXA_JIT_FLAG_AOT) && mini_class_generic_sharing_enabled(method->klass) &&
                   (opts & VEXA_OPT_GSHARED);
  bool share = may_share && vexa_method_is_generic_sharable_full(method, 0, 1, 0);
  // Value-type instantiations the other kinds do not share run gsharedvt
  // code when the gsharedvt optimisation is on.
  bool gsharedvt = may_share && !share && (opts & VEXA_OPT_GSHAREDVT) && mini_is_gsharedvt_sharable_method(method);
  if (share || gsharedvt)
    __atomic_fetch_add(&vexa_jit_stats.sharable_methods, 1, __ATOMIC_RELAXED);
  opts |= VEXA_OPT_FLOAT32;
  if (share || gsharedvt) {
    if (VexaCompile* cfg = compile_once(method, opts, flags, parts, true, gsharedvt))
      return cfg;
    // Sharing failed: compile the method itself.
  }
  return compile_once(method, opts, flags, parts, false, false);
}

void mini_register_opcode_emulation(int opcode, VexaJitICallInfo* info, const char* name, VexaMethodSignature* sig,
                                    const void* func, const char* symbol, int no_wrapper) {
  vexa_assert_text(info, "info");
  vexa_assert_text(!sig || !sig->hasthis, "!sig->hasthis");
  vexa_assert_text(!sig || sig->param_count < 3, "sig->param_count < 3");
  vexa_register_jit_icall_info(info, func, name, sig, no_wrapper, symbol);
  std::lock_guard<std::mutex> guard(emulations_lock);
  emulation_opcodes.push_back((int16_t)opcode);
  emulation_infos.push_back(info);
  emulation_filter[opcode / 64] |= (uint8_t)(1u << (opcode % 8));
}

VexaJitICallInfo* vexa_find_jit_opcode_emulation(int opcode) {
  vexa_assert_text(opcode >= 0 && opcode <= OP_LAST, "opcode >= 0 && opcode <= OP_LAST");
  // A clear bit proves the opcode is not registered; a set one permits the search.
  if (!(emulation_filter[opcode / 64] & (1u << (opcode % 8))))
    return nullptr;
  std::lock_guard<std::mutex> guard(emulations_lock);
  for (size_t i = 0; i < emulation_opcodes.size(); ++i)
    if (emulation_opcodes[i] == opcode)
      return emulation_infos[i];
  return nullptr;
}

// No option of this system enables or disables processor features, so the
// detected ones are used (none for AOT code that may run elsewhere).
uint32_t mini_get_cpu_features(VexaCompile* cfg) {
  if (cfg->compile_aot && !cfg->use_current_cpu)
    return 0;
  return vexa_arch_get_cpu_features();
}

char* mini_pipeline_pass_list(void) {
  std::string text;
  for (const Pass& pass : kPasses) {
    text += pass.name;
    if (!pass.run)
      text += " (identity)";
    text += '\n';
  }
  return vexaeg_g_strdup(text.c_str());
}

}  // extern "C"
