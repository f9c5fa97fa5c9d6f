// Inlining: small callees are translated straight into the caller's graph.
//
// `vexa_method_check_inlining` decides whether a method may be inlined into
// this compile now (refusal rules in a fixed order: depth, body, flags,
// size, static constructors, recursion, throw helpers). `inline_method` makes
// one attempt: the callee's body is translated between two new blocks with
// fresh local and argument variables, its `ret`s storing a return variable;
// it is accepted when its cost stays below 60 (AggressiveInlining and
// "always" attempts whatever the cost), and the new blocks are merged into
// the caller's where the graph allows. An aborted attempt restores the
// unit's failure state and current block; what it made stays unreachable.
//
// Every compile has an inlining budget: the IL bytes inlined may total ten
// times the root's body, at least 4 KB, and an AggressiveInlining callee
// larger than a fixed cap is treated like any other. So a chain of
// aggressive callees each calling the next many times ends in ordinary calls
// instead of an exhausted compile.
#include <stdlib.h>
#include <string.h>

#include "eglib/glib.h"
#include "metadata/image/attribute-flags.h"
#include "metadata/loader/domain.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/objects/type-initializer.h"
#include "metadata/types/class-internals.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/display-names.h"
#include "metadata/types/method-queries.h"
#include "metadata/types/method.h"
#include "mini/front/front-internal.h"
#include "mini/base/optimization-flags.h"
#include "utils/error.h"

namespace vexa_front {

namespace {

constexpr int kMaxInlineDepth = 10;
constexpr int kAcceptCost = 60;
constexpr int kDefaultInlineLimit = 20;
// AggressiveInlining is honoured up to this IL size; larger bodies follow
// the ordinary size limit.
constexpr uint32_t kAggressiveSizeCap = 512;

// "VEXA_INLINELIMIT": leading digits (with white space and a sign before
// them) form the limit; no digits give 0.
int read_inline_limit() {
  const char* v = getenv("VEXA_INLINELIMIT");
  return v ? atoi(v) : kDefaultInlineLimit;
}

int inline_limit() {
  static const int limit = read_inline_limit();
  return limit;
}

const char* env_or_empty(const char* name) {
  const char* v = getenv(name);
  return v ? v : "";
}

const char* callee_prefix() {
  static const char* const prefix = env_or_empty("VEXA_INLINE_CALLED_METHOD_NAME_LIMIT");
  return prefix;
}

const char* caller_prefix() {
  static const char* const prefix = env_or_empty("VEXA_INLINE_CALLER_METHOD_NAME_LIMIT");
  return prefix;
}

bool name_has_prefix(VexaMethod* m, const char* prefix) {
  if (!*prefix)
    return true;
  char* name = vexa_method_full_name(m, true);
  bool match = strncmp(name, prefix, strlen(prefix)) == 0;
  vexaeg_g_free(name);
  return match;
}

bool is_aggressive(VexaMethod* m) { return (m->iflags & VEXA_METHOD_IMPL_AGGRESSIVE_INLINING) != 0; }

// Whether the class's static constructor is no obstacle: inlining never
// moves a constructor run into the caller, except for AggressiveInlining
// callees whose constructor may run now, at compile time.
bool cctor_allows(VexaCompile* cfg, VexaMethod* m) {
  VexaClass* c = m->klass;
  bool has_cctor = vexa_class_get_cctor(c) != nullptr;
  auto initialized = [&] {
    VexaVTable* vt = vexa_class_try_get_vtable(c);
    return vt && vt->initialized;
  };
  if ((cfg->opt & VEXA_OPT_AGGRESSIVE_INLINING) || is_aggressive(m)) {
    if (!has_cctor || initialized())
      return true;
    if (!cfg->run_cctors || cfg->compile_aot)
      return false;
    VexaError error;
    error_init(&error);
    VexaVTable* vt = vexa_class_vtable_checked(c, &error);
    bool ok = vt && vexa_runtime_class_init_full(vt, &error);
    vexa_error_cleanup(&error);
    return ok;
  }
  if (vexa_class_get_flags(c) & VEXA_TYPE_ATTR_BEFORE_FIELD_INIT)
    return !(cfg->run_cctors && has_cctor) || initialized();
  return !vexa_class_needs_cctor_run(c, nullptr) || initialized();
}

bool on_list(GSList* list, VexaMethod* m) {
  for (GSList* l = list; l; l = l->next)
    if (l->data == m)
      return true;
  return false;
}

bool is_throw_helper(VexaMethod* m) {
  return m_class_get_image(m->klass) == vexa_defaults.corlib && !strcmp(m_class_get_name(m->klass), "ThrowHelper") &&
         !strncmp(m->name, "Throw", 5) && !vexa_method_has_bit(m, VEXA_METHOD_IS_INFLATED);
}

// The inlined blocks belong to the call site: its IL position places them in
// the caller's exception regions.
void place_at_call_site(VexaBasicBlock* from, int first_new_block, const unsigned char* call_ip, int32_t call_offset) {
  for (VexaBasicBlock* bb = from; bb; bb = bb->next_bb) {
    if (bb->block_number < first_new_block)
      continue;
    bb->cil_code = call_ip;
    bb->il_start = call_offset;
  }
}

struct Saved {
  VexaInst** args;
  VexaType** arg_types;
  VexaInst** locals;
  int32_t effective_il_offset;
  VexaBasicBlock** block_at_il_offset;
  int32_t block_at_il_offset_len;
  const unsigned char* il_start;
  const unsigned char* ip;
  VexaBasicBlock* cbb;
  VexaMethod* current_method;
  VexaGenericContext* generic_context;
  // An inlinee compiled without optimisation stops inlining only within
  // its own body.
  uint8_t inlining_disabled;
};

Saved save(VexaCompile* cfg) {
  return {cfg->args,     cfg->arg_types, cfg->locals,          cfg->effective_il_offset, cfg->block_at_il_offset,
          cfg->block_at_il_offset_len, cfg->il_start, cfg->ip, cfg->cbb, cfg->current_method, cfg->generic_context,
          cfg->inlining_disabled};
}

void restore(VexaCompile* cfg, const Saved& v) {
  cfg->args = v.args;
  cfg->arg_types = v.arg_types;
  cfg->locals = v.locals;
  cfg->effective_il_offset = v.effective_il_offset;
  cfg->block_at_il_offset = v.block_at_il_offset;
  cfg->block_at_il_offset_len = v.block_at_il_offset_len;
  cfg->il_start = v.il_start;
  cfg->ip = v.ip;
  cfg->cbb = v.cbb;
  cfg->current_method = v.current_method;
  cfg->generic_context = v.generic_context;
  cfg->inlining_disabled = v.inlining_disabled;
}

bool returns_value(VexaMethodSignature* sig) {
  return vexa_type_is_byref_internal(sig->ret) || sig->ret->type != VEXA_TYPE_VOID;
}

// Joins the accepted inlinee's blocks (start `sb`, end `eb`) to the caller's
// block `pb`, merging them wherever the graph allows; the current block is
// where the caller goes on.
void splice(VexaCompile* cfg, VexaBasicBlock* pb, VexaBasicBlock* sb, VexaBasicBlock* eb, VexaInst* rvar) {
  vexa_bblock_add_inst(pb, vexa_inst_new(cfg, OP_NOP));  // pb is never empty
  pb->next_bb = sb;
  vexa_link_bblock(cfg, pb, sb);
  if (pb->out_count == 1) {
    vexa_merge_basic_blocks(cfg, pb, sb);
    if (pb->out_count == 1 && pb->out_bb[0]->in_count == 1 && pb->out_bb[0] != eb)
      vexa_merge_basic_blocks(cfg, pb, pb->out_bb[0]);
  }
  VexaBasicBlock* p = eb->in_count == 1 ? eb->in_bb[0] : nullptr;
  if (p && p->out_count == 1) {
    if (p->next_bb == eb) {
      vexa_merge_basic_blocks(cfg, p, eb);
      cfg->cbb = p;
      if (pb->out_count == 1 && pb->out_bb[0] == p && p->in_count == 1) {
        vexa_merge_basic_blocks(cfg, pb, p);
        cfg->cbb = pb;
      }
    } else {
      cfg->cbb = eb;
    }
    return;
  }
  if (rvar) {
    // A path that ends in `not_reached` still reads the return value.
    for (int32_t i = 0; i < eb->in_count; i++) {
      VexaBasicBlock* in = eb->in_bb[i];
      if (in->last_ins && in->last_ins->opcode == OP_NOT_REACHED) {
        cfg->cbb = in;
        mini_emit_init_rvar(cfg, rvar->dreg, rvar->inst_vtype);
      }
    }
  }
  cfg->cbb = eb;
}

}  // namespace

int inline_method(State& s, VexaMethod* callee, VexaMethodSignature* sig, VexaInst** args, bool is_virtual_call,
                  bool always) {
  VexaCompile* cfg = s.cfg;
  if (cfg->exception_type != VEXA_EXCEPTION_NONE)
    return 0;  // a failure already recorded ends the compile; never inline past it
  if (!always && (!name_has_prefix(callee, callee_prefix()) || !name_has_prefix(cfg->method, caller_prefix())))
    return 0;
  if (!sig)
    sig = vexa_method_signature(callee);
  VexaMethodHeaderSummary summary;
  if (!vexa_method_get_header_summary(callee, &summary))
    return 0;
  // The budget: an attempt spends its body's size, accepted or not.
  if (!always) {
    if ((int64_t)summary.code_size > s.budget->il_bytes_left)
      return 0;
    s.budget->il_bytes_left -= summary.code_size;
  }
  if (cfg->verbosity > 2) {
    char* caller = vexa_method_full_name(cfg->method, true);
    char* name = vexa_method_full_name(callee, true);
    vexaeg_g_printf("INLINE START %p %s -> %s\n", (void*)callee, caller, name);
    vexaeg_g_free(caller);
    vexaeg_g_free(name);
  }
  cfg->stat_inlineable_methods++;

  VexaInst* rvar = returns_value(sig) ? vexa_compile_create_var(cfg, sig->ret, OP_LOCAL) : nullptr;
  int first_new_block = cfg->num_bblocks;
  VexaBasicBlock* sb = vexa_bblock_new(cfg);
  VexaBasicBlock* eb = vexa_bblock_new(cfg);
  sb->effective_il_offset = eb->effective_il_offset = cfg->effective_il_offset;
  Saved saved = save(cfg);
  VexaBasicBlock* pb = cfg->cbb;
  const unsigned char* call_ip = s.ip;
  int32_t call_offset = (int32_t)(s.ip - s.code);
  cfg->args = nullptr;
  cfg->locals = nullptr;
  cfg->inline_depth++;
  // The inlinee's instructions carry its site, so that traces can name it.
  int32_t caller_tag = cfg->inline_tag;
  cfg->inline_tag = vexa_cfg_add_inline_site(cfg, callee, caller_tag, call_offset);
  bool ret_written = false;
  bool check_this = is_virtual_call && !(callee->flags & VEXA_METHOD_ATTR_STATIC);
  int cost = translate_inlinee(cfg, callee, sb, eb, rvar, args, check_this, s.budget, &ret_written);
  cfg->inline_tag = caller_tag;
  restore(cfg, saved);
  cfg->inline_depth--;

  bool aggressive = is_aggressive(callee) && summary.code_size <= kAggressiveSizeCap;
  if (always || (cost >= 0 && (cost < kAcceptCost || aggressive))) {
    if (cost < 0) {
      s.failed = true;  // an "always" attempt's failure ends the compile
      return 0;
    }
    if (cfg->verbosity > 2) {
      char* caller = vexa_method_full_name(cfg->method, true);
      char* name = vexa_method_full_name(callee, true);
      vexaeg_g_printf("INLINE END %s -> %s\n", caller, name);
      vexaeg_g_free(caller);
      vexaeg_g_free(name);
    }
    cfg->stat_inlined_methods++;
    splice(cfg, pb, sb, eb, rvar);
    place_at_call_site(pb, first_new_block, call_ip, call_offset);
    if (rvar) {
      if (!ret_written)
        mini_emit_init_rvar(cfg, rvar->dreg, rvar->inst_vtype);
      args[0] = emit_move_from_var(s, rvar, rvar->inst_vtype);
    }
    return cost + 1;
  }
  if (cfg->verbosity > 2) {
    char* name = vexa_method_full_name(callee, true);
    const char* why = vexa_error_get_message(cfg->error);
    vexaeg_g_printf("INLINE ABORTED %s (cost %d) %s\n", name, cost, why ? why : "");
    vexaeg_g_free(name);
  }
  cfg->exception_type = VEXA_EXCEPTION_NONE;
  cfg->exception_class = nullptr;
  vexa_error_cleanup(cfg->error);
  error_init(cfg->error);
  cfg->cbb = pb;
  return 0;
}

bool inline_constructor(State& s, VexaMethod* ctor, VexaMethodSignature* sig, VexaInst** args) {
  VexaCompile* cfg = s.cfg;
  // Exception constructors stay calls: they capture the stack they run on.
  if (!(cfg->opt & VEXA_OPT_INLINE) ||
      vexa_class_is_assignable_from_internal(vexa_defaults.exception_class, ctor->klass) ||
      !vexa_method_check_inlining(cfg, ctor))
    return false;
  int cost = inline_method(s, ctor, sig, args, false, false);
  if (cost <= 0)
    return false;
  // The `newobj` adds its own 5.
  s.inline_cost += cost - 5;
  cfg->effective_il_offset += 5;
  return true;
}

}  // namespace vexa_front

using namespace vexa_front;

extern "C" int vexa_method_check_inlining(VexaCompile* cfg, VexaMethod* method) {
  if (cfg->inlining_disabled || cfg->gsharedvt || cfg->exception_type != VEXA_EXCEPTION_NONE)
    return 0;
  if (cfg->inline_depth > kMaxInlineDepth)
    return 0;
  VexaMethodHeaderSummary summary;
  if (!vexa_method_get_header_summary(method, &summary))
    return 0;
  if ((method->iflags & (VEXA_METHOD_IMPL_NO_INLINING | VEXA_METHOD_IMPL_SYNCHRONIZED)) || summary.has_clauses)
    return 0;
  if (method->flags & VEXA_METHOD_ATTR_REQUIRE_SEC_OBJECT)
    return 0;
  bool aggressive = is_aggressive(method) && summary.code_size <= kAggressiveSizeCap;
  if ((int64_t)summary.code_size >= inline_limit() && !aggressive)
    return 0;
  if (!cctor_allows(cfg, method))
    return 0;
  if (on_list(cfg->no_inline_list, method))
    return 0;
  if (is_throw_helper(method))
    return 0;
  return 1;
}
