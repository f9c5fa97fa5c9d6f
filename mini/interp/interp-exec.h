// The interpreter's execution loop: runs interpreter code in a frame its
// caller prepared, switching frames itself for interpreted calls and
// returns, until the frame it started in returns.
#pragma once

#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

typedef struct VexaObject VexaObject;

// What ended a run early: an exception that no frame of the run caught. The
// caller learns what raised it, in which frame and at which instruction (for
// a rethrown exception, where it was first raised), and the exception.
typedef enum {
  INTERP_FAULT_NONE = 0,
  INTERP_FAULT_NULL_REFERENCE,
  INTERP_FAULT_DIVIDE_BY_ZERO,
  INTERP_FAULT_OVERFLOW,
  INTERP_FAULT_ARITHMETIC,
  INTERP_FAULT_STACK_OVERFLOW,
  // The method could not be transformed; `error` holds why.
  INTERP_FAULT_TRANSFORM,
  // An opcode this loop does not execute yet.
  INTERP_FAULT_UNSUPPORTED_OPCODE,
  INTERP_FAULT_INDEX_OUT_OF_RANGE,
  INTERP_FAULT_INVALID_CAST,
  INTERP_FAULT_ARRAY_TYPE_MISMATCH,
  // A runtime service failed (an allocation, a class initialiser); `error`
  // holds the exception it reported.
  INTERP_FAULT_ERROR,
  // An exception thrown by the code (throw, rethrow).
  INTERP_FAULT_EXCEPTION,
} InterpFaultKind;

typedef struct {
  InterpFaultKind kind;
  // The method of the frame the exception was raised in (the frame itself
  // may be a child record that ends with the run).
  InterpMethod* imethod;
  const uint16_t* ip;  // its instruction, or null before the method's code started
  int opcode;       // the unsupported opcode
  VexaError error;  // the transform's or the failed service's error
  // The exception object, or null when none could be made. The run holds no
  // handle of it: the caller keeps it reachable if it keeps it.
  VexaObject* exception;
} InterpRunFault;

// Runs `frame` (imethod, stack with the arguments, retval, parent and a null
// ip already set) to completion. `fault` (may be null) receives what ended
// the run early; it must be cleaned with vexa_error_cleanup after use.
void interp_exec_run(InterpFrame* frame, ThreadContext* context, FrameClauseArgs* clause_args, InterpRunFault* fault);

// The loop's entry for the rest of the runtime.
void vexa_interp_exec_method(InterpFrame* frame, ThreadContext* context, FrameClauseArgs* clause_args);
}
