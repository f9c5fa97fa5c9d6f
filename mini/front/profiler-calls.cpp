// The call-trace calls of compiled code. Only the compiled
// method's own body is instrumented: an inlined method's entry and returns
// are not, so an event fires once per call of the compiled method.
//
// A call context is a zeroed block of the frame (dynamic stack allocation)
// holding the method, the address of an array of argument addresses (each
// argument made an indirect variable so that it has one) and, on leave, the
// address of a local holding the result.
#include <stddef.h>

#include "mini/front/front-internal.h"
#include "mini/front/profiler-calls.h"
#include "mini/ir/profiler-call-context.h"
#include "metadata/services/jit-icall-ids.h"

namespace vexa_front {

namespace {

bool traced(VexaCompile* cfg) { return (cfg->profiler_call_flags & VEXA_PROFILER_CALL_TRACED) != 0; }

VexaInst* pointer_const(State& s, const void* p) {
  VexaInst* c = vexa_inst_new(s.cfg, OP_I8CONST);
  c->dreg = vexa_alloc_preg(s.cfg);
  c->type = STACK_PTR;
  c->inst_c0 = reinterpret_cast<int64_t>(p);
  return append(s, c);
}

// A zeroed block of `size` bytes of the frame; its address.
VexaInst* frame_block(State& s, int32_t size) {
  VexaInst* block = vexa_inst_new(s.cfg, OP_LOCALLOC_IMM);
  block->type = STACK_PTR;
  block->dreg = vexa_alloc_preg(s.cfg);
  block->inst_imm = size;
  block->flags |= VEXA_INST_INIT;
  s.cfg->flags |= VEXA_CFG_FLAG_ALLOCA;
  return append(s, block);
}

void store_pointer(State& s, int base, int32_t offset, int value) {
  VexaInst* store = vexa_inst_new(s.cfg, OP_STORE_MEMBASE_REG);
  store->dreg = base;
  store->inst_offset = offset;
  store->sreg1 = value;
  append(s, store);
}

// The call context of one event; `result` the return value on leave (null
// on entry or for a method without one).
VexaInst* call_context(State& s, VexaInst* method, VexaInst* result) {
  VexaCompile* cfg = s.cfg;
  VexaInst* ctx = frame_block(s, (int32_t)sizeof(VexaProfilerCallContext));
  const int nargs = s.num_args;
  VexaInst* args = frame_block(s, (nargs ? nargs : 1) * 8);
  for (int i = 0; i < nargs; i++) {
    VexaInst* addr = emit_ldaddr(cfg, cfg->args[i]);
    store_pointer(s, args->dreg, 8 * i, addr->dreg);
  }
  store_pointer(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, args), args->dreg);
  store_pointer(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, method), method->dreg);
  if (result) {
    // Shared code's result of a type parameter is held as what it stands for.
    VexaType* ret = vexa_type_is_byref_internal(s.sig->ret) ? s.sig->ret : mini_get_underlying_type(s.sig->ret);
    VexaInst* var = vexa_compile_create_var(cfg, ret, OP_LOCAL);
    emit_move_to_var(s, var, result);
    VexaInst* addr = emit_ldaddr(cfg, var);
    store_pointer(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, return_value), addr->dreg);
  }
  return ctx;
}

// The profiler's own method events have no raise functions in this runtime
// (their internal-call ids are unbound): only call tracing is instrumented.
bool instrumented(State& s, uint32_t flag) {
  return s.root && traced(s.cfg) && (s.cfg->profiler_call_flags & flag) != 0;
}

void emit_event(State& s, int trace_icall, VexaInst* second) {
  VexaInst* args[] = {pointer_const(s, s.method), pointer_const(s, nullptr), second};
  vexa_emit_jit_icall_id(s.cfg, trace_icall, args);
  s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
}

}  // namespace

void emit_profiler_enter(State& s) {
  if (!instrumented(s, VEXA_PROFILER_CALL_ENTER)) return;
  VexaInst* ctx = s.cfg->profiler_call_flags & VEXA_PROFILER_CALL_ENTER_CONTEXT
                      ? call_context(s, pointer_const(s, s.method), nullptr)
                      : pointer_const(s, nullptr);
  emit_event(s, VEXA_JIT_ICALL_vexa_trace_enter_method, ctx);
}

void emit_profiler_leave(State& s, VexaInst* result) {
  if (!instrumented(s, VEXA_PROFILER_CALL_LEAVE)) return;
  VexaInst* ctx = s.cfg->profiler_call_flags & VEXA_PROFILER_CALL_LEAVE_CONTEXT
                      ? call_context(s, pointer_const(s, s.method), result)
                      : pointer_const(s, nullptr);
  emit_event(s, VEXA_JIT_ICALL_vexa_trace_leave_method, ctx);
}

void emit_profiler_tail_call(State& s, VexaMethod* target) {
  if (!instrumented(s, VEXA_PROFILER_CALL_TAIL_CALL)) return;
  emit_event(s, VEXA_JIT_ICALL_vexa_trace_tail_method, pointer_const(s, target));
}

}  // namespace vexa_front
