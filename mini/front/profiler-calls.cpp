// The calls compiled code makes for a profiler's method events and for call
// tracing. Only the compiled method's own body is instrumented: an inlined
// method's entry and returns are not, so an event fires once per call of
// the compiled method. When call tracing selects the method, the trace
// entry points take the place of the profiler's raise functions.
//
// A call context is a zeroed block of the frame (dynamic stack allocation)
// holding the method, the address of an array of argument addresses (each
// argument made an indirect variable so that it has one) and, on leave, the
// address of a local holding the result.
#include <stddef.h>

#include "metadata/diagnostics/profiler.h"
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

VexaInst* int_const(State& s, int32_t value) {
  VexaInst* c = vexa_inst_new(s.cfg, OP_ICONST);
  c->dreg = vexa_alloc_ireg(s.cfg);
  c->type = STACK_I4;
  c->inst_c0 = value;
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

// A profiler reads the method's locals from their homes through the debug
// record: each keeps its own frame slot, written at every store, rather
// than being folded into temporaries or dropped as dead.
void keep_locals_in_frame(State& s) {
  for (uint32_t i = 0; i < s.header->num_locals; i++)
    if (VexaInst* local = s.cfg->locals[i])
      local->flags |= VEXA_INST_VOLATILE;
}

// The call context of one event; `result` the return value on leave (null
// on entry or for a method without one).
VexaInst* call_context(State& s, VexaInst* method, VexaInst* result) {
  VexaCompile* cfg = s.cfg;
  keep_locals_in_frame(s);
  VexaInst* ctx = frame_block(s, (int32_t)sizeof(VexaProfilerCallContext));
  const int nargs = s.num_args;
  VexaInst* args = frame_block(s, (nargs ? nargs : 1) * 8);
  for (int i = 0; i < nargs; i++) {
    VexaInst* addr = emit_ldaddr(cfg, cfg->args[i]);
    emit_store(s, args->dreg, 8 * i, addr->dreg);
  }
  emit_store(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, args), args->dreg);
  emit_store(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, method), method->dreg);
  if (result) {
    // Shared code's result of a type parameter is held as what it stands for.
    VexaType* ret = vexa_type_is_byref_internal(s.sig->ret) ? s.sig->ret : mini_get_underlying_type(s.sig->ret);
    VexaInst* var = vexa_compile_create_var(cfg, ret, OP_LOCAL);
    emit_move_to_var(s, var, result);
    VexaInst* addr = emit_ldaddr(cfg, var);
    emit_store(s, ctx->dreg, (int32_t)offsetof(VexaProfilerCallContext, return_value), addr->dreg);
  }
  return ctx;
}

bool instrumented(State& s, uint32_t flag) { return s.root && (s.cfg->profiler_call_flags & flag) != 0; }

// The event's call: the trace entry points take (method, JIT info, second),
// the profiler's raise functions (method, second).
void emit_event(State& s, int icall, VexaInst* second) {
  VexaInst* method = pointer_const(s, s.method);
  if (traced(s.cfg)) {
    VexaInst* args[] = {method, pointer_const(s, nullptr), second};
    vexa_emit_jit_icall_id(s.cfg, icall, args);
  } else {
    VexaInst* args[] = {method, second};
    vexa_emit_jit_icall_id(s.cfg, icall, args);
  }
  s.cfg->flags |= VEXA_CFG_FLAG_CALLS;
}

// An entry or leave event of `flag`, with a call context when the unit's
// flags hold `context_flag`, else a null one.
void emit_method_event(State& s, uint32_t flag, uint32_t context_flag, int icall, VexaInst* result) {
  if (!instrumented(s, flag))
    return;
  VexaInst* ctx = s.cfg->profiler_call_flags & context_flag ? call_context(s, pointer_const(s, s.method), result)
                                                            : pointer_const(s, nullptr);
  emit_event(s, icall, ctx);
}

// The exception a `leave` inside a catch or filter handler leaves with: the
// value of that handler's exception variable; null elsewhere.
VexaInst* handled_exception(State& s) {
  const VexaMethodHeader* h = s.header;
  const uint64_t from = (uint64_t)(s.ip - s.code), to = (uint64_t)(s.next_ip - s.code);
  for (uint32_t i = 0; i < h->num_clauses; i++) {
    const VexaExceptionClause& c = h->clauses[i];
    if (c.flags != VEXA_EXCEPTION_CLAUSE_NONE && c.flags != VEXA_EXCEPTION_CLAUSE_FILTER)
      continue;
    if (from < c.handler_offset || to > (uint64_t)c.handler_offset + c.handler_len)
      continue;
    if (VexaInst* var = vexa_find_exvar_for_offset(s.cfg, (int)c.handler_offset))
      return emit_move_from_var(s, var, var->inst_vtype);
  }
  return pointer_const(s, nullptr);
}

}  // namespace

void mini_profiler_emit_enter(State& s) {
  emit_method_event(s, VEXA_PROFILER_CALL_ENTER, VEXA_PROFILER_CALL_ENTER_CONTEXT,
                    traced(s.cfg) ? VEXA_JIT_ICALL_vexa_trace_enter_method : VEXA_JIT_ICALL_vexa_profiler_raise_method_enter,
                    nullptr);
}

void mini_profiler_emit_leave(State& s, VexaInst* result) {
  emit_method_event(s, VEXA_PROFILER_CALL_LEAVE, VEXA_PROFILER_CALL_LEAVE_CONTEXT,
                    traced(s.cfg) ? VEXA_JIT_ICALL_vexa_trace_leave_method : VEXA_JIT_ICALL_vexa_profiler_raise_method_leave,
                    result);
}

void mini_profiler_emit_tail_call(State& s, VexaMethod* target) {
  if (!instrumented(s, VEXA_PROFILER_CALL_TAIL_CALL))
    return;
  emit_event(s, traced(s.cfg) ? VEXA_JIT_ICALL_vexa_trace_tail_method : VEXA_JIT_ICALL_vexa_profiler_raise_method_tail_call,
             pointer_const(s, target));
}

// Compiled while a profiler listens for exception-clause events; the code
// checks the listener count again when it runs, since listeners may go.
void mini_profiler_emit_call_finally(State& s, uint32_t index) {
  std::atomic<int32_t>* listeners = &vexa_profiler_state.exception_clause_count;
  if (listeners->load(std::memory_order_acquire) == 0)
    return;
  VexaCompile* cfg = s.cfg;
  VexaBasicBlock* done = new_block(s);
  VexaInst* count = vexa_inst_new(cfg, OP_LOADI4_MEMBASE);
  count->type = STACK_I4;
  count->dreg = vexa_alloc_ireg(cfg);
  count->inst_basereg = pointer_const(s, listeners)->dreg;
  count->inst_offset = 0;
  append(s, count);
  branch_on_imm(s, count->dreg, 0, OP_IBEQ, done);
  VexaInst* args[] = {pointer_const(s, s.method), int_const(s, (int32_t)index),
                      int_const(s, (int32_t)s.header->clauses[index].flags), handled_exception(s)};
  vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_vexa_profiler_raise_exception_clause, args);
  cfg->flags |= VEXA_CFG_FLAG_CALLS;
  start(s, done, true);
}

}  // namespace vexa_front
