// The x86-64 back end's steps, in the order the compile driver calls them.
// The back end keeps a record of its own per unit (`cfg->arch`: the method's
// call plan, frame decisions, the homes of the sequence-point cells); it is
// made at the first step that needs it: the global allocator's questions or
// frame layout, both after the front end and the global passes. Variables it
// adds there (the sequence-point cell homes, a return-buffer address) are
// laid out with the others.
#include "mini/engine/amd64-backend.h"

#include "eglib/glib.h"
#include "metadata/types/method.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/calling-convention.h"
#include "mini/amd64/emit-block.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "mini/amd64/prolog-epilog.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/engine/seams/jit-thread-state.h"
#include "utils/code-manager.h"

// Compiled code writes these words of the record the unwinder reads.
static_assert(offsetof(VexaLMF, rbp) == VEXA_AMD64_LMF_RBP_OFFSET);
static_assert(offsetof(VexaLMF, rsp) == VEXA_AMD64_LMF_RSP_OFFSET);

namespace {

void ensure_arch(VexaCompile* cfg) {
  if (cfg->arch)
    return;
  vexa_arch_compile_init(cfg, vexa_method_signature(cfg->method), cfg->create_lmf_var);
  vexa_arch_create_vars(cfg);
}

void local_regalloc(VexaCompile* cfg, VexaBasicBlock* bb) { vexa_local_regalloc(cfg, bb); }

GList* allocatable_int_vars(VexaCompile* cfg) {
  ensure_arch(cfg);
  return vexa_arch_get_allocatable_int_vars(cfg);
}

GList* global_int_regs(VexaCompile* cfg) {
  ensure_arch(cfg);
  return vexa_arch_get_global_int_regs(cfg);
}

void allocate_vars(VexaCompile* cfg) {
  ensure_arch(cfg);
  vexa_arch_allocate_vars(cfg);
}

// The prolog allocates the unit's code buffer itself, sized for the method;
// the driver's initial buffer is dropped first.
uint8_t* emit_prolog(VexaCompile* cfg) {
  vexaeg_g_free(cfg->native_code);
  cfg->native_code = nullptr;
  return vexa_arch_emit_prolog(cfg);
}

// The last step of emission: the throw sequences and constants; the local
// allocator's state is released after it, as no block is allocated any more.
void emit_exceptions(VexaCompile* cfg) {
  vexa_arch_emit_exceptions(cfg);
  vexa_regstate_free(static_cast<VexaRegState*>(cfg->regstate));
  cfg->regstate = nullptr;
}

uint32_t arg_stack_size(VexaMethodSignature* sig) {
  CallInfo* cinfo = vexa_arch_get_call_info(nullptr, sig);
  uint32_t size = cinfo->stack_usage;
  vexaeg_g_free(cinfo);
  return size;
}

// The freed body's entry becomes `mov rdi, arg; mov r11, func; jmp r11`.
void invalidate_method(VexaJitInfo* ji, void (*func)(void* arg), void* arg) {
  constexpr size_t kStubBytes = 2 * 10 + 3;
  if ((size_t)ji->code_size < kStubBytes)
    return;
  vexa_codeman_enable_write();
  amd64::Asm a((uint8_t*)ji->code_start, kStubBytes);
  a.mov_imm64(amd64::Reg::rdi, (uint64_t)(uintptr_t)arg);
  a.mov_imm64(amd64::Reg::r11, (uint64_t)(uintptr_t)func);
  a.jmp(amd64::Reg::r11);
  vexa_codeman_disable_write();
  __builtin___clear_cache((char*)ji->code_start, (char*)ji->code_start + kStubBytes);
}

constexpr VexaCodegenBackendOps kOps = {
    vexa_arch_lowering_pass,   vexa_arch_peephole_pass_1,    local_regalloc,        vexa_arch_peephole_pass_2,
    allocatable_int_vars,      global_int_regs,
    allocate_vars,             emit_prolog,                  vexa_arch_output_basic_block, vexa_arch_emit_epilog,
    emit_exceptions,           vexa_arch_patch_code_new,     arg_stack_size,        invalidate_method,
};

}  // namespace

extern "C" const VexaCodegenBackendOps* vexa_amd64_codegen_backend(void) { return &kOps; }

extern "C" void vexa_amd64_install_backend(void) {
  vexa_arch_set_value_layout_provider(&vexa_managed_value_layout);
  vexa_codegen_install_backend(&kOps);
}
