// Code emission. The back end lowers, allocates and emits each block into a
// growing heap buffer; the result is copied into code memory of the method's
// memory manager (a dynamic method gets a code manager of its own), every
// patch is resolved and written, and the memory is committed. The compiled-
// method record then maps the IL clauses onto native ranges through the
// native offsets the blocks received.
#include "mini/engine/code-emission.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method.h"
#include "mini/amd64/trampolines.h"
#include "mini/engine/codegen-backend.h"
#include "mini/engine/debug-info.h"
#include "mini/engine/seams/jit-memory-manager.h"
#include "mini/engine/seams/patch-targets.h"
#include "mini/engine/seams/seq-points.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"
#include "utils/code-manager.h"

namespace {

constexpr int kInitialCodeSize = 256;
constexpr uint32_t kPeephole = 0x1;  // VEXA_OPT_PEEPHOLE

bool is_dynamic(VexaMethod* method) { return method->bits & VEXA_METHOD_DYNAMIC; }

void prepare_blocks(VexaCompile* cfg, const VexaCodegenBackendOps* be) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    cfg->spill_count = 0;
    if (cfg->gen_seq_points && !cfg->gen_sdb_seq_points)
      vexa_bb_deduplicate_op_il_seq_points(cfg, bb);
    be->lower(cfg, bb);
    if (cfg->opt & kPeephole)
      be->peephole_pass_1(cfg, bb);
    be->local_regalloc(cfg, bb);
    if (cfg->opt & kPeephole)
      be->peephole_pass_2(cfg, bb);
  }
}

// The holes of a block that leaves try blocks: the front end points the
// block at the innermost clause it leaves in a list of clauses; that clause
// and every one before it in the list get a hole starting at the block.
void record_try_holes(VexaCompile* cfg, VexaBasicBlock* bb) {
  for (auto* node = static_cast<GList*>(bb->clause_holes); node; node = node->prev)
    vexa_cfg_add_try_hole(cfg, static_cast<VexaLeaveClause*>(node->data)->clause, cfg->native_code + bb->native_offset, bb);
}

void emit_blocks(VexaCompile* cfg, const VexaCodegenBackendOps* be) {
  if (!cfg->native_code) {
    cfg->code_size = kInitialCodeSize;
    cfg->native_code = static_cast<uint8_t*>(vexaeg_malloc(kInitialCodeSize));
  }
  cfg->code_length = 0;
  uint8_t* code = be->emit_prolog(cfg);
  vexa_assert_text(code <= cfg->native_code + cfg->code_size, "code <= (cfg->native_code + cfg->code_size)");
  int len = (int)(code - cfg->native_code);
  vexa_assert_text((uint32_t)len <= (uint32_t)cfg->code_size, "(guint)len <= cfg->code_size");
  cfg->code_length = len;
  cfg->prolog_end = len;
  vexa_debug_open_method(cfg);

  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    bb->native_offset = cfg->code_length;
    bb->real_offset = cfg->code_length;
    be->emit_bb(cfg, bb);
    bb->native_length = cfg->code_length - bb->native_offset;
    if (bb == cfg->bb_exit) {
      cfg->epilog_begin = cfg->code_length;
      be->emit_epilog(cfg);
      cfg->epilog_end = cfg->code_length;
    }
    if (bb->clause_holes)
      record_try_holes(cfg, bb);
  }
  // The out-of-line throw sequences are the compiled method's.
  vexa_cfg_end_inline_runs(cfg, cfg->code_length);
  be->emit_exceptions(cfg);
  cfg->code_size = cfg->code_length;
}

uint8_t* reserve_code_memory(VexaCompile* cfg, int size) {
  if (is_dynamic(cfg->method)) {
    auto* info = vexaeg_new0(VexaJitDynamicMethodInfo, 1);
    info->code_mp = vexa_code_manager_new_dynamic();
    VexaJitMemoryManager* jit_mm = jit_mm_for(cfg->mem_manager);
    vexa_mem_manager_lock(cfg->mem_manager);
    if (!jit_mm->dynamic_code_hash)
      jit_mm->dynamic_code_hash = vexaeg_g_hash_table_new(nullptr, nullptr);
    vexaeg_g_hash_table_insert(jit_mm->dynamic_code_hash, cfg->method, info);
    vexa_mem_manager_unlock(cfg->mem_manager);
    cfg->dynamic_method_info = info;
    return static_cast<uint8_t*>(vexa_code_manager_reserve(info->code_mp, size));
  }
  return static_cast<uint8_t*>(vexa_mem_manager_code_reserve(cfg->mem_manager, size));
}

void commit_code_memory(VexaCompile* cfg) {
  if (auto* info = static_cast<VexaJitDynamicMethodInfo*>(cfg->dynamic_method_info))
    vexa_code_manager_commit(info->code_mp, cfg->native_code, cfg->code_size, cfg->code_length);
  else
    vexa_mem_manager_code_commit(cfg->mem_manager, cfg->native_code, cfg->code_size, cfg->code_length);
}

// An ABS patch whose target another patch stands for takes that patch's kind and target.
void rewrite_abs_patches(VexaCompile* cfg) {
  if (!cfg->abs_patches)
    return;
  for (VexaJumpInfo* ji = cfg->patches; ji; ji = ji->next) {
    if (ji->type != VEXA_PATCH_INFO_ABS)
      continue;
    if (auto* real = static_cast<VexaJumpInfo*>(vexaeg_g_hash_table_lookup(cfg->abs_patches, ji->data.target))) {
      ji->type = real->type;
      ji->data = real->data;
    }
  }
}

bool resolve_patches(VexaCompile* cfg, const VexaCodegenBackendOps* be) {
  for (VexaJumpInfo* ji = cfg->patches; ji; ji = ji->next) {
    if (ji->type == VEXA_PATCH_INFO_NONE)
      continue;
    if (cfg->compile_aot && ji->type != VEXA_PATCH_INFO_BB && ji->type != VEXA_PATCH_INFO_LABEL)
      continue;
    void* target =
        vexa_resolve_patch_target_ext(cfg->mem_manager, cfg->method, cfg->native_code, ji, cfg->run_cctors, cfg->error);
    if (!is_ok(cfg->error)) {
      cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
      return false;
    }
    be->patch_code(cfg, cfg->native_code, ji, target);
  }
  return true;
}

}  // namespace

extern "C" void vexa_codegen(VexaCompile* cfg) {
  const VexaCodegenBackendOps* be = vexa_codegen_backend();
  prepare_blocks(cfg, be);
  emit_blocks(cfg, be);

  uint8_t* code = reserve_code_memory(cfg, cfg->code_size + cfg->thunk_area_size);
  vexa_codeman_enable_write();
  vexa_assert_text(code, "code");
  if (cfg->thunk_area_size) {
    cfg->thunks_offset = cfg->code_size;
    cfg->thunks = code + cfg->code_size;
    memset(cfg->thunks, 0, (size_t)cfg->thunk_area_size);
  }
  memcpy(code, cfg->native_code, (size_t)cfg->code_length);
  vexaeg_g_free(cfg->native_code);
  cfg->native_code = code;

  rewrite_abs_patches(cfg);
  if (cfg->verbosity > 0) {
    char* name = vexa_method_full_name(cfg->method, true);
    vexaeg_g_print("Method %s emitted at %p to %p (code length %d)\n", name, code, code + cfg->code_length,
                   cfg->code_length);
    vexaeg_g_free(name);
  }
  if (!resolve_patches(cfg, be)) {
    vexa_codeman_disable_write();
    vexa_debug_free_method(cfg);
    return;  // the code stays reserved and uncommitted
  }
  commit_code_memory(cfg);
  vexa_codeman_disable_write();
  vexa_amd64_report_code_buffer(code, (size_t)cfg->code_length, VEXA_PROFILER_CODE_BUFFER_METHOD, cfg->method);
  __builtin___clear_cache(reinterpret_cast<char*>(code), reinterpret_cast<char*>(code + cfg->code_length));
  vexa_debug_close_method(cfg);
}
