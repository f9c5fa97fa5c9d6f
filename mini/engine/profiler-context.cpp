// Call-context accessors: over the argument array of contexts built by
// compiled code, and through the interpreter's frame accessors for contexts
// the interpreter builds (which hold its frame instead of an array).
//
// Locals of compiled code are found through the method's debug record,
// which gives each local's home: a register, a frame slot, a frame slot
// holding the value's address, or a slot of the gsharedvt locals area. The
// registers are those of the method's frame at the event; compiled code
// leaves the context's register set zero, so the first local read fills it
// by unwinding to the compiled frame the context was built in.
#include "mini/engine/profiler-context.h"

#include <string.h>
#include <unwind.h>

#include "eglib/glib.h"
#include "metadata/diagnostics/debug-registry.h"
#include "metadata/diagnostics/profiler.h"
#include "metadata/image/method-header.h"
#include "metadata/loader/method-body.h"
#include "metadata/loader/type-identity.h"
#include "metadata/loader/type-system.h"
#include "metadata/types/class-record.h"
#include "metadata/types/method.h"
#include "mini/base/ee-callbacks.h"
#include "mini/base/jit-info.h"
#include "mini/engine/debug-info.h"
#include "mini/engine/frames/stack-walk.h"
#include "mini/ir/rgctx-records.h"
#include "utils/error.h"

namespace {

// A type parameter of shared code stands for reference types: a reference.
bool is_type_parameter(VexaType* type) {
  return !type->byref__ && (type->type == VEXA_TYPE_VAR || type->type == VEXA_TYPE_MVAR);
}

void* copy_value(const void* address, VexaType* type) {
  int align = 0;
  int size = is_type_parameter(type) ? (int)sizeof(void*) : vexa_type_size(type, &align);
  void* copy = vexaeg_malloc0((size_t)(size > 0 ? size : 1));
  memcpy(copy, address, (size_t)size);
  return copy;
}

using namespace debug_var;
constexpr uint32_t kIntRegisters = VEXA_CTX_RIP;

// The native frames between an accessor and the compiled code that raised
// the event carry no LMF, so the engine's walk cannot cross them; the
// system unwinder can, and stops at the first frame in compiled code. Its
// registers are that frame's at the call: the callee-saved ones restored
// by the frames in between, the stack pointer the callee's frame address.
struct FrameSearch {
  uintptr_t context_address;
  uintptr_t callee_cfa = 0;
  VexaContext found{};
  bool done = false;
};

// DWARF numbers of the registers kept across calls.
constexpr struct {
  int dwarf;
  int ctx;
} kCalleeSaved[] = {{3, VEXA_CTX_RBX}, {6, VEXA_CTX_RBP}, {12, VEXA_CTX_R12},
                    {13, VEXA_CTX_R13}, {14, VEXA_CTX_R14}, {15, VEXA_CTX_R15}};

_Unwind_Reason_Code find_compiled_frame(struct _Unwind_Context* uc, void* data) {
  auto* search = static_cast<FrameSearch*>(data);
  auto ip = (uintptr_t)_Unwind_GetIP(uc);
  if (search->callee_cfa && mini_jit_info_table_find(reinterpret_cast<void*>(ip))) {
    VexaContext& regs = search->found;
    for (const auto& r : kCalleeSaved)
      regs.gregs[r.ctx] = (uint64_t)_Unwind_GetGR(uc, r.dwarf);
    regs.gregs[VEXA_CTX_RSP] = search->callee_cfa;
    regs.gregs[VEXA_CTX_RIP] = ip;
    search->done = true;
    return _URC_END_OF_STACK;
  }
  search->callee_cfa = (uintptr_t)_Unwind_GetCFA(uc);
  return _URC_NO_REASON;
}

// The registers of the context's frame, filled on first need. The frame
// must be the one the context lives in: compiled code allocates the context
// on its own frame, between its stack pointer and frame pointer.
bool frame_registers(VexaProfilerCallContext* ctx) {
  if (ctx->context.gregs[VEXA_CTX_RSP])
    return true;
  FrameSearch search{reinterpret_cast<uintptr_t>(ctx)};
  _Unwind_Backtrace(find_compiled_frame, &search);
  const VexaContext& regs = search.found;
  if (!search.done || search.context_address < regs.gregs[VEXA_CTX_RSP] ||
      search.context_address >= regs.gregs[VEXA_CTX_RBP])
    return false;
  ctx->context = regs;
  return true;
}

// The address of a variable whose home is a register (its slot in the
// register set) or a frame slot. Null for a dead variable or a location
// that names no integer register.
uint8_t* variable_address(VexaContext* regs, const VexaDebugVarInfo* var) {
  const uint32_t mode = var->index >> kModeShift;
  const uint32_t reg = var->index & kIndexMask;
  if (reg >= kIntRegisters)
    return nullptr;
  switch (mode) {
    case kVarRegister: return reinterpret_cast<uint8_t*>(&regs->gregs[reg]);
    case kVarRegOffset: return reinterpret_cast<uint8_t*>(regs->gregs[reg] + (int64_t)var->offset);
    case kVarRegOffsetIndirect:
    case kVarVtAddr: return *reinterpret_cast<uint8_t**>(regs->gregs[reg] + (int64_t)var->offset);
    default: return nullptr;
  }
}

// The pointer the gsharedvt info or locals variable holds: in its register
// or in its frame slot.
uint8_t* gsharedvt_pointer(VexaContext* regs, const VexaDebugVarInfo* var) {
  if (!var)
    return nullptr;
  const uint32_t mode = var->index >> kModeShift;
  if (mode != kVarRegister && mode != kVarRegOffset)
    return nullptr;
  uint8_t* address = variable_address(regs, var);
  return address ? *reinterpret_cast<uint8_t**>(address) : nullptr;
}

// A gsharedvt local lies in the locals area at the offset the info's entry
// for it gives.
uint8_t* local_address(VexaContext* regs, const VexaDebugMethodJitInfo* jit, const VexaDebugVarInfo* var) {
  if ((var->index >> kModeShift) != kVarGsharedvtLocal)
    return variable_address(regs, var);
  uint8_t* info = gsharedvt_pointer(regs, jit->gsharedvt_info_var);
  uint8_t* area = gsharedvt_pointer(regs, jit->gsharedvt_locals_var);
  if (!info || !area)
    return nullptr;
  const uint32_t entry = var->index & kIndexMask;
  auto offset = *reinterpret_cast<int32_t*>(info + offsetof(VexaGsharedvtRuntimeInfo, entries) + entry * sizeof(void*));
  return area + offset;
}

void* copy_jit_local(VexaProfilerCallContext* ctx, uint32_t index, VexaType* type) {
  if (!frame_registers(ctx))
    return nullptr;
  VexaDebugMethodJitInfo* jit = vexa_debug_find_method(ctx->method, nullptr);
  if (!jit)
    return nullptr;
  void* copy = nullptr;
  if (jit->has_var_info && index < jit->num_locals) {
    if (uint8_t* address = local_address(&ctx->context, jit, &jit->locals[index]))
      copy = copy_value(address, type);
  }
  vexa_debug_free_method_jit_info(jit);
  return copy;
}

}  // namespace

extern "C" {

void mini_profiler_context_enable(void) {
  if (!vexa_debug_enabled())
    vexa_debug_init(VEXA_DEBUG_FORMAT_ON);
}

void* mini_profiler_context_get_this(VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || !sig->hasthis)
    return nullptr;
  if (ctx->interp_frame)
    return copy_value(vexa_interp_callbacks_pointer->frame_get_this(ctx->interp_frame),
                      m_class_get_this_arg(ctx->method->klass));
  if (!ctx->args)
    return nullptr;
  return copy_value(ctx->args[0], m_class_get_this_arg(ctx->method->klass));
}

void* mini_profiler_context_get_argument(VexaProfilerCallContext* ctx, uint32_t index) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || index >= sig->param_count)
    return nullptr;
  if (ctx->interp_frame)
    return copy_value(vexa_interp_callbacks_pointer->frame_get_arg(ctx->interp_frame, (int)index), sig->params[index]);
  if (!ctx->args)
    return nullptr;
  return copy_value(ctx->args[index + (sig->hasthis ? 1 : 0)], sig->params[index]);
}

void* mini_profiler_context_get_result(VexaProfilerCallContext* ctx) {
  VexaMethodSignature* sig = vexa_method_signature(ctx->method);
  if (!sig || !ctx->return_value)
    return nullptr;
  return copy_value(ctx->return_value, sig->ret);
}

void* mini_profiler_context_get_local(VexaProfilerCallContext* ctx, uint32_t index) {
  VexaError error;
  error_init(&error);
  VexaMethodHeader* header = vexa_method_get_header_checked(ctx->method, &error);
  // A method without a body has no locals to read.
  if (!is_ok(&error) || !header) {
    vexa_error_cleanup(&error);
    return nullptr;
  }
  void* copy = nullptr;
  if (index < header->num_locals) {
    VexaType* type = header->locals[index];
    if (ctx->interp_frame)
      copy = copy_value(vexa_interp_callbacks_pointer->frame_get_local(ctx->interp_frame, (int)index), type);
    else
      copy = copy_jit_local(ctx, index, type);
  }
  vexa_metadata_free_mh(header);
  return copy;
}

void mini_profiler_context_free_buffer(void* buffer) { vexaeg_g_free(buffer); }

void mini_profiler_install_context_accessors(void) {
  vexa_profiler_state.context_enable = mini_profiler_context_enable;
  vexa_profiler_state.context_get_this = mini_profiler_context_get_this;
  vexa_profiler_state.context_get_argument = mini_profiler_context_get_argument;
  vexa_profiler_state.context_get_local = mini_profiler_context_get_local;
  vexa_profiler_state.context_get_result = mini_profiler_context_get_result;
  vexa_profiler_state.context_free_buffer = mini_profiler_context_free_buffer;
}
}
