// Patch records, runtime constants and the small forwarding services of the
// IR: generic-context use and JIT internal calls by registry record.
//
// A runtime constant in a JIT compile is resolved at once and becomes an
// `i8const` holding the value. When the unit keeps IR annotations (the test
// dump asks for them), the constant is annotated with its patch kind and
// target so that dumps do not depend on heap addresses.
#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"

namespace {

constexpr const char* kPatchKindNames[VEXA_PATCH_INFO_NUM] = {
#define VEXA_PATCH_KIND(number, name) #name,
#include "mini/ir/patch-kinds.def"
};

constexpr bool kinds_in_order() {
  int i = 0;
#define VEXA_PATCH_KIND(number, name) \
  if (number != i++)                  \
    return false;
#include "mini/ir/patch-kinds.def"
  return i == VEXA_PATCH_INFO_NUM;
}
static_assert(kinds_in_order() && VEXA_PATCH_INFO_NONE == 48, "patch kinds 0..66 in order");

}  // namespace

extern "C" {

const char* vexa_patch_info_type_name(int type) {
  return type >= 0 && type < VEXA_PATCH_INFO_NUM ? kPatchKindNames[type] : nullptr;
}

VexaJumpInfo* vexa_patch_info_new(VexaMemPool* mp, int ip, int type, const void* target) {
  auto* ji = (VexaJumpInfo*)vexa_mempool_alloc0(mp, sizeof(VexaJumpInfo));
  ji->ip.i = ip;
  ji->type = type;
  ji->data.target = target;
  return ji;
}

VexaInst* mini_emit_runtime_constant(VexaCompile* cfg, int patch_type, const void* data) {
  if (cfg->compile_aot)
    vexa_assert_not_reached();  // aotconst and got_entry: ahead-of-time compiles only
  VexaJumpInfo ji = {};
  ji.type = patch_type;
  ji.data.target = data;
  VexaError error;
  error_init(&error);
  void* value = vexa_resolve_patch_target_ext(cfg->mem_manager, nullptr, nullptr, &ji, 0, &error);
  if (!is_ok(&error))
    vexaeg_g_error("* Assertion at %s:%d, condition `%s' not met, function:%s, %s\n", __FILE__, __LINE__,
                   "is_ok (error)", __func__, vexa_error_get_message(&error));
  return mini_emit_pointer_constant(cfg, patch_type, data, value);
}

VexaInst* mini_emit_pointer_constant(VexaCompile* cfg, int patch_type, const void* data, const void* value) {
  VexaInst* ins = vexa_inst_new(cfg, OP_I8CONST);
  ins->inst_p0 = (void*)value;
  ins->type = STACK_PTR;
  ins->dreg = vexa_alloc_preg(cfg);
  vexa_bblock_add_inst(cfg->cbb, ins);
  vexa_ir_annotate_patch(cfg, ins, patch_type, data);
  return ins;
}

int mini_class_check_context_used(VexaCompile* cfg, VexaClass* klass) {
  return cfg->gshared ? vexa_class_check_context_used(klass) : 0;
}

int mini_method_check_context_used(VexaCompile* cfg, VexaMethod* method) {
  return cfg->gshared ? vexa_method_check_context_used(method) : 0;
}

VexaCallInst* vexa_emit_jit_icall_by_info(VexaCompile* cfg, int il_offset, VexaJitICallInfo* info, VexaInst** args) {
  (void)il_offset;
  ptrdiff_t id = info - vexa_jit_icall_info;
  vexa_assert(id >= 0 && id < VEXA_JIT_ICALL_count);
  return vexa_emit_jit_icall_id(cfg, (int)id, args);
}

}  // extern "C"
