// Exceptions in interpreted code: the JIT-info record of a method's
// interpreter code (its clauses as code addresses), throwing with the two
// passes over the interpreter frames, the resume state through which a
// dispatch tells the execution loop where to continue, running finally,
// fault and filter clauses inside a suspended frame, frame inspection and the
// debugger's breakpoints and single stepping.
#pragma once

#include <stddef.h>

#include "mini/amd64/exceptions.h"
#include "mini/interp/interp-exec.h"
#include "mini/interp/interp-records.h"
#include "mini/base/jit-info.h"

extern "C" {

typedef struct VexaObject VexaObject;

// --- JIT info of interpreter code ------------------------------------------------

// Bytes of the record for a method with `num_clauses` clauses.
size_t interp_jit_info_size(int num_clauses);
// Fills a zeroed record for the method's published code (`code_units` 16-bit
// units) and clauses; each clause keeps its exception variable's offset.
void interp_fill_jit_info(VexaJitInfo* ji, InterpMethod* imethod, int code_units);

// --- Throwing -------------------------------------------------------------------

// Dispatches `exception` (null: a NullReferenceException) raised in `frame`
// at instruction `ip` (null when the frame's code has not started: its
// clauses are not searched). The first pass records the trace and finds the
// catching clause, running filters; the second runs the finally and fault
// clauses of the frames it leaves, innermost first. Returns with the
// context's resume state set: handler_frame is the catching frame, or null
// when no interpreter frame of the run takes the exception. A throw (not a
// rethrow) first clears the exception's captured trace.
void interp_throw(ThreadContext* context, VexaObject* exception, InterpFrame* frame, const uint16_t* ip, bool rethrow);
// interp_throw with the exception held in a handle of the thread's handle
// stack for the dispatch: what the execution loop calls.
void interp_throw_ex_general(VexaObject* exception, ThreadContext* context, InterpFrame* frame, const uint16_t* ip,
                             bool rethrow);

// The exception of a pending resume state, or null.
VexaObject* interp_resume_exception(ThreadContext* context);
// Forgets the resume state and releases its exception.
void interp_clear_resume_state(ThreadContext* context);

// Where the exception the execution loop raised last came from: what a run
// reports when it leaves the run's outermost frame. The record owns `error`
// and a weak handle of the exception.
typedef struct {
  InterpFaultKind kind;
  InterpMethod* imethod;
  const uint16_t* ip;
  int opcode;
  VexaError error;
  VexaGCHandle exception;
} InterpRaiseOrigin;
// Replaces the thread's record (the error is moved in).
void interp_set_raise_origin(InterpFaultKind kind, InterpMethod* imethod, const uint16_t* ip, int opcode,
                             VexaError* error, VexaObject* exception);
// Whether the thread's record is that of `exception`.
bool interp_raise_origin_is(VexaObject* exception);
// Moves the thread's record into `out` when it is the record of
// `exception`, and answers whether it was; the record is cleared either way.
bool interp_take_raise_origin(VexaObject* exception, InterpRaiseOrigin* out);
void interp_raise_origin_cleanup(InterpRaiseOrigin* origin);

// --- Clause runs ----------------------------------------------------------------

// Runs finally or fault clause `clause` of `frame` to its endfinally. True
// when an exception left the clause (the resume state is then pending).
bool interp_run_finally_in(ThreadContext* context, InterpFrame* frame, int clause);
// Runs the filter of clause `clause` of `frame` on `exception` in a copy of
// the frame and answers its verdict; a filter that raises an exception it
// does not catch answers false.
bool interp_run_filter_in(ThreadContext* context, InterpFrame* frame, VexaObject* exception, int clause);

// --- Execution-engine operations ---------------------------------------------------

void interp_set_resume_state(void* jit_tls, void* exception, void* clause, void* interp_frame, void* handler_ip);
void interp_get_resume_state(const void* jit_tls, int* has_resume_state, void** interp_frame, void** handler_ip);
int interp_run_finally(void* frame_info, int clause_index);
int interp_run_filter(void* frame_info, void* exception, int clause_index, void* filter_start);
// The iterator is one word: the next frame to visit.
void interp_frame_iter_init(void* iter, void* first_frame);
int interp_frame_iter_next(void* iter, void* frame_info);
VexaJitInfo* interp_frame_get_jit_info(void* frame);
void* interp_frame_get_ip(void* frame);
void* interp_frame_get_arg(void* frame, int pos);
void* interp_frame_get_local(void* frame, int pos);
void* interp_frame_get_this(void* frame);
void* interp_frame_get_parent(void* frame);
// A frame's arguments by signature index (-1: the return value): copied out,
// copied in, or their address.
void interp_frame_arg_to_data(void* frame, VexaMethodSignature* sig, int index, void* data);
void interp_data_to_frame_arg(void* frame, VexaMethodSignature* sig, int index, const void* data);
void* interp_frame_arg_to_storage(void* frame, VexaMethodSignature* sig, int index);
// Debugger support: a breakpoint turns the sequence point at `ip` into a
// breakpoint instruction; single stepping is on while `ss_enabled` is set
// (the loop reads it at sequence points).
void interp_set_breakpoint(VexaJitInfo* jinfo, void* ip);
void interp_clear_breakpoint(VexaJitInfo* jinfo, void* ip);
extern uint8_t ss_enabled;
void interp_start_single_stepping(void);
void interp_stop_single_stepping(void);
}
