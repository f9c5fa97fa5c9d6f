// The fake front end (see the header).
#include "fake-front-end.h"

#include <atomic>
#include <mutex>

#include "eglib/glib.h"
#include "mini/engine/ir-dump-hook.h"
#include "mini/front/decompose-vtype.h"
#include "mini/front/method-to-ir.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"

namespace fake_front_end {
namespace {

// A test's script becomes a compile unit here: the translation entry point finds the script by
// requested method, applies any scripted failure, and otherwise lets build() create the blocks and
// fill in the rest of the unit. A Scripts publishes itself through an atomic pointer while it
// lives, which is how the entry point and the pass hook reach it. One lock guards its three maps,
// so several threads may compile and record at once.
std::atomic<Scripts*> installed{nullptr};
std::mutex lock;

// Null when no block has the number. build() uses the result unchecked for offsets, leave lists
// and loop heads, so a script may name only blocks that exist there.
VexaBasicBlock* block_numbered(VexaCompile* cfg, int number) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    if (bb->block_number == number)
      return bb;
  return nullptr;
}

}  // namespace

std::string build(VexaCompile* cfg, const Script& script) {
  // A block builder has to finish the unit itself, since this return skips the header, offsets,
  // exit block, leave lists, flags and extra variables below.
  if (script.build_blocks) {
    script.build_blocks(cfg);
    return "";
  }
  char* error = vexa_ir_parse(cfg, script.ir.c_str(), nullptr);
  if (error) {
    // The message is copied first because the parser's buffer is freed on the next line.
    std::string message = error;
    vexaeg_g_free(error);
    return message;
  }
  if (script.il_size) {
    auto* header = static_cast<VexaMethodHeader*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaMethodHeader)));
    header->code_size = script.il_size;
    header->num_clauses = (uint32_t)script.clauses.size();
    // One spare element keeps the allocation above zero bytes when the script has no clauses.
    header->clauses = static_cast<VexaExceptionClause*>(
        vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaExceptionClause) * (script.clauses.size() + 1))));
    for (size_t i = 0; i < script.clauses.size(); ++i)
      header->clauses[i] = script.clauses[i];
    cfg->header = header;
    // The extra entry gives the end offset a place: 10 bytes of IL make 11 entries, 0 to 10.
    cfg->block_at_il_offset_len = (int32_t)script.il_size + 1;
    cfg->block_at_il_offset = static_cast<VexaBasicBlock**>(
        vexa_mempool_alloc0(cfg->mempool, (uint32_t)(sizeof(VexaBasicBlock*) * (script.il_size + 1))));
  }
  for (const auto& [number, offset] : script.il_start) {
    VexaBasicBlock* bb = block_numbered(cfg, number);
    bb->il_start = (int32_t)offset;
    // An offset beyond the IL is still stored in the block but gets no map entry.
    if (cfg->block_at_il_offset && offset <= script.il_size)
      cfg->block_at_il_offset[offset] = bb;
  }
  VexaBasicBlock* last = cfg->bb_entry;
  while (last && last->next_bb)
    last = last->next_bb;
  // Block number 0 is a valid choice, so only a negative number selects the last block.
  cfg->bb_exit = script.exit_block >= 0 ? block_numbered(cfg, script.exit_block) : last;
  // The list of clauses a block leaves, in the unit's pool, pointed at its last node.
  for (const auto& [number, clauses] : script.leaves) {
    GList* last = nullptr;
    for (int index : clauses) {
      auto* leave = static_cast<VexaLeaveClause*>(vexa_mempool_alloc0(cfg->mempool, sizeof(VexaLeaveClause)));
      leave->index = (uint32_t)index;
      // This points into the header's clause array, so a script with leaves needs a header holding
      // those clauses.
      leave->clause = &cfg->header->clauses[index];
      auto* node = static_cast<GList*>(vexa_mempool_alloc0(cfg->mempool, sizeof(GList)));
      node->data = leave;
      node->prev = last;
      if (last)
        last->next = node;
      // For clauses {0, 2} the list ends up pointing at 2, and following prev then reaches 0:
      // innermost first.
      last = node;
    }
    block_numbered(cfg, number)->clause_holes = last;
  }
  for (int number : script.loop_heads)
    block_numbered(cfg, number)->loop_body_start_flag = 1;
  cfg->flags |= script.unit_flags;
  cfg->has_calls = script.has_calls;
  // Volatile, so that no pass folds them away before the driver counts them.
  for (int i = 0; i < script.extra_vars; ++i)
    vexa_compile_create_var(cfg, vexa_metadata_get_builtin_type(VEXA_TYPE_I4, 0), OP_LOCAL)->flags |= VEXA_INST_VOLATILE;
  return "";
}

Scripts::Scripts() { installed.store(this); }
// The pointer is cleared, not set back to an earlier instance, so two Scripts must not overlap,
// and compiles should be over by now.
Scripts::~Scripts() { installed.store(nullptr); }
Scripts* Scripts::current() { return installed.load(); }

void Scripts::set(VexaMethod* method, Script script) {
  std::lock_guard<std::mutex> guard(lock);
  scripts_[method] = std::move(script);
}

// The pointer is used after the lock is released. Adding other methods does not move a map
// element, but set() on the same method overwrites the script in place, so it must not run during
// that method's translation.
const Script* Scripts::find(VexaMethod* method) const {
  std::lock_guard<std::mutex> guard(lock);
  auto it = scripts_.find(method);
  return it == scripts_.end() ? nullptr : &it->second;
}

// A copy is returned, so the caller can read it while other threads go on recording.
std::vector<std::string> Scripts::passes(VexaMethod* method) const {
  std::lock_guard<std::mutex> guard(lock);
  auto it = passes_.find(method);
  return it == passes_.end() ? std::vector<std::string>{} : it->second;
}

int Scripts::translations(VexaMethod* method) const {
  std::lock_guard<std::mutex> guard(lock);
  auto it = translations_.find(method);
  return it == translations_.end() ? 0 : it->second;
}

void Scripts::record_pass(VexaMethod* method, const char* phase) {
  std::lock_guard<std::mutex> guard(lock);
  passes_[method].push_back(phase);
}

void Scripts::record_translation(VexaMethod* method) {
  std::lock_guard<std::mutex> guard(lock);
  translations_[method]++;
}

}  // namespace fake_front_end

using fake_front_end::Scripts;

extern "C" int vexa_method_to_ir(VexaCompile* cfg, VexaMethod* method, VexaBasicBlock*, VexaBasicBlock*, VexaInst*,
                                 VexaInst**, unsigned, int) {
  Scripts* scripts = Scripts::current();
  const fake_front_end::Script* script = scripts ? scripts->find(cfg->requested_method) : nullptr;
  if (!script) {
    cfg->exception_type = VEXA_EXCEPTION_INVALID_PROGRAM;
    return -1;
  }
  // Counted before the scripted failures, so failed attempts are included. The count is kept under
  // `method`, while the script was found under the requested method; the two keys can differ.
  scripts->record_translation(method);
  // Only the shared attempt fails here; an unshared compile of the same script goes on to the
  // checks below.
  if (script->fail_only_shared && cfg->gshared) {
    cfg->exception_type = VEXA_EXCEPTION_GENERIC_SHARING_FAILED;
    return -1;
  }
  if (script->result < 0) {
    cfg->exception_type = script->exception_type;
    return script->result;
  }
  std::string error = fake_front_end::build(cfg, *script);
  if (!error.empty()) {
    cfg->exception_type = VEXA_EXCEPTION_INVALID_PROGRAM;
    return -1;
  }
  return 0;
}

// Scripted blocks hold no value types: the value-type pass has nothing to do.
extern "C" void vexa_decompose_vtype_opts(VexaCompile*) {}
// Scripted units are never gsharedvt compiles: no variable has a varying size.
extern "C" void vexa_allocate_gsharedvt_vars(VexaCompile*) {}

extern "C" void mini_after_pass_hook(VexaCompile* cfg, const char* phase) {
  Scripts* scripts = Scripts::current();
  // Passes are filed under the method being compiled, so passes() must be asked with that one, not
  // the requested method.
  if (scripts && scripts->recording())
    scripts->record_pass(cfg->method, phase);
}
