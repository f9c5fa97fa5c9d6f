// The records every part of the interpreter shares: the interpreter's record
// of one method (InterpMethod), one activation (InterpFrame), the per-thread
// state (ThreadContext) with its 1 MiB interpreter stack and the allocator of
// frame-scoped blocks, the arguments of a clause run, and the 8-byte stack
// slot with the conversions of managed values into and out of slots.
//
// Every argument, local, temporary and call-area value of a frame lives at a
// byte offset from the frame's `stack`; a value takes its size raised to a
// multiple of 8, value types inline. Small integers sit in a slot widened to
// 32 bits; 32-bit values in its low 4 bytes; 64-bit values, references and
// pointers in all 8.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/loader/types.h"
#include "utils/collector-services.h"

extern "C" {

typedef struct VexaJitInfo VexaJitInfo;

enum {
  VINT_STACK_SLOT_SIZE = 8,
  VINT_STACK_ALIGNMENT = 16,
  INTERP_STACK_SIZE = 1024 * 1024,
  // The top 8 KiB are held back for reporting a stack overflow.
  INTERP_REDZONE_SIZE = 8 * 1024,
  // The first bytes of the stack are a scratch area the collector scans too.
  INTERP_STACK_SCRATCH = 16,
  FRAME_DATA_FIRST_FRAGMENT_SIZE = 8192,
  FRAME_DATA_MIN_FRAGMENT_SIZE = 4096,
  FRAME_DATA_INITIAL_INFOS = 4,
};

enum { IMETHOD_CODE_INTERP = 0, IMETHOD_CODE_COMPILED = 1, IMETHOD_CODE_UNKNOWN = 2 };

// Ends a tiering location map.
#define INTERP_PATCHPOINT_END 2147483647

static inline int vint_align_up(int value, int align) { return (value + align - 1) & ~(align - 1); }

typedef union stackval {
  int32_t i;
  int64_t l;
  struct {
    int32_t lo;
    int32_t hi;
  } pair;
  float f_r4;
  double f;
  void* p;
} stackval;
static_assert(sizeof(stackval) == VINT_STACK_SLOT_SIZE);

typedef struct InterpMethod InterpMethod;

struct InterpMethod {
  VexaMethod* method;
  InterpMethod* hash_next;
  uint16_t* code;
  void* clauses;  // num_clauses copies of the header's clause records, offsets in code slots
  void** data_items;
  uint32_t* local_offsets;
  uint32_t* arg_offsets;  // this, each parameter, then the argument area's size
  uint32_t* clause_data_offsets;
  void* jit_call_info;
  void* jit_entry;
  void* llvmonly_unbox_entry;
  VexaType* rtype;
  VexaType** param_types;
  VexaJitInfo* jinfo;
  void* ftndesc;
  void* ftndesc_unbox;
  void* del_info;
  uint32_t locals_size;
  uint32_t alloca_size;
  // Where a new frame starts being cleared: past the arguments, or at
  // alloca_size (nothing) for a vararg method, whose arguments run past its
  // signature's.
  uint32_t frame_clear_offset;
  int32_t num_clauses;
  int32_t transformed;  // published last, after a full fence
  uint32_t param_count;
  uint32_t hasthis;
  uint32_t prof_flags;  // the profiler's call-instrumentation flags (INTERP_PROF_*)
  int32_t code_type;
  int32_t delegate_local_offset;
  int32_t entry_count;
  InterpMethod* optimized_imethod;
  uint32_t* patchpoint_data;  // pairs, ended by INTERP_PATCHPOINT_END
  uint32_t init_locals : 1;
  uint32_t needs_thread_attach : 1;
  uint32_t is_verbose : 1;
  // Set when the record is made and never by the transform: threads
  // translating callers read them while the record is being published, so
  // publishing leaves these bytes alone.
  uint8_t vararg;
  uint8_t optimized;
  uint8_t is_invoke;
  // What the inliner needs of the method's custom attributes, read once
  // (INTERP_INLINE_ATTRS_*; 0 until then). Read and written atomically: any
  // thread translating a caller may fill it in.
  uint8_t inline_attributes;
};
// The profiler's call-instrumentation flags a method's record keeps: the
// method-enter and method-leave events (each with or without a call
// context) and the tail-call event.
enum {
  INTERP_PROF_ENTER = 2,
  INTERP_PROF_ENTER_CONTEXT = 4,
  INTERP_PROF_LEAVE = 8,
  INTERP_PROF_LEAVE_CONTEXT = 16,
  INTERP_PROF_TAIL_CALL = 32,
};
enum {
  INTERP_INLINE_ATTRS_KNOWN = 1,
  INTERP_INLINE_ATTRS_INTRINSIC = 2,
  INTERP_INLINE_ATTRS_DOES_NOT_RETURN = 4,
};

// One activation. The stack walker and the entry stubs read these six words.
typedef struct InterpFrame InterpFrame;
struct InterpFrame {
  InterpFrame* parent;
  InterpMethod* imethod;
  stackval* retval;
  stackval* stack;
  InterpFrame* next_free;
  // NULL while the frame runs; while it waits for a callee, the position
  // after its call instruction.
  const uint16_t* ip;
};
static_assert(sizeof(InterpFrame) == 6 * sizeof(void*));
static_assert(offsetof(InterpFrame, parent) == 0);
static_assert(offsetof(InterpFrame, imethod) == 8);
static_assert(offsetof(InterpFrame, retval) == 16);
static_assert(offsetof(InterpFrame, stack) == 24);
static_assert(offsetof(InterpFrame, next_free) == 32);
static_assert(offsetof(InterpFrame, ip) == 40);

// A malloc'd block: these three words, then its data.
typedef struct FrameDataFragment FrameDataFragment;
struct FrameDataFragment {
  uint8_t* pos;
  uint8_t* end;
  FrameDataFragment* next;
};

typedef struct {
  InterpFrame* frame;
  FrameDataFragment* frag;
  uint8_t* pos;
} FrameDataInfo;

typedef struct {
  FrameDataFragment* first;
  FrameDataFragment* current;
  FrameDataInfo* infos;
  int32_t infos_len;
  int32_t infos_capacity;
} FrameDataAllocator;

typedef struct ThreadContext {
  int32_t has_resume_state;
  InterpFrame* handler_frame;
  const uint16_t* handler_ip;
  void* handler_ei;
  VexaGCHandle exc_gchandle;
  uint8_t* stack_start;
  uint8_t* stack_end;
  uint8_t* stack_real_end;
  uint8_t* stack_pointer;
  FrameDataAllocator data_stack;
} ThreadContext;

typedef struct {
  const uint16_t* start_with_ip;
  const uint16_t* end_at_ip;
  InterpFrame* exec_frame;
  int32_t run_until_end;
} FrameClauseArgs;

// --- Frame-scoped blocks -------------------------------------------------------

void frame_data_allocator_init(FrameDataAllocator* allocator, size_t first_size);
void frame_data_allocator_free(FrameDataAllocator* allocator);
// A block of `size` bytes (a multiple of 8) valid until `frame` returns.
void* frame_data_allocator_alloc(FrameDataAllocator* allocator, InterpFrame* frame, size_t size);
// Releases what `frame` allocated; called when the frame returns.
void frame_data_allocator_pop(FrameDataAllocator* allocator, InterpFrame* frame);

// --- Thread context ------------------------------------------------------------

// A fresh context: the reserved stack, the first fragment, room for 4 infos.
ThreadContext* interp_context_new(void);
// The calling thread's context, made on first use.
ThreadContext* get_context(void);
// Frees a context, possibly of another (dead) thread.
void interp_free_context(void* context);
// Whether the calling thread's interpreter stack has room for `size` bytes.
int interp_sufficient_stack(size_t size);
// Reports the interpreter stack and fragments conservatively to the collector.
void interp_mark_stack(void* thread_info, void* gc_mark_func, void* gc_data, int precise);
// The context key; created by start-up.
void interp_context_key_init(void);
// What interp_mark_stack reports for one context (also its tests' view).
typedef void (*InterpMarkFunc)(void** addr, void* gc_data);
void interp_mark_context(ThreadContext* context, InterpMarkFunc mark, void* gc_data);

// --- Stack slots ---------------------------------------------------------------

void stackval_from_data(VexaType* type, stackval* result, const void* data, bool pinvoke);
int stackval_to_data(VexaType* type, const stackval* val, void* data, bool pinvoke);

// --- Argument offsets ----------------------------------------------------------

int get_arg_offset_fast(InterpMethod* imethod, VexaMethodSignature* sig, int index);
int get_arg_offset(InterpMethod* imethod, VexaMethodSignature* sig, int index);
}
