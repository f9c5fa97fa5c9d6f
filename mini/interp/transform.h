// The transform's intermediate form: while one method is transformed, its
// CIL becomes basic blocks of instructions whose operands are numbered
// variables (arguments, IL locals, clause variables, evaluation-stack slots
// and temporaries), with a model of the evaluation stack in which every slot
// is a variable. Everything lives in the TransformContext's memory pool and
// goes with it, except what is handed to the InterpMethod.
#pragma once

#include <stdint.h>

#include <string>

#include "eglib/glib.h"
#include "metadata/image/method-header.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/types.h"
#include "mini/interp/interp-internals.h"
#include "mini/interp/interp-records.h"
#include "mini/interp/interp-types.h"
#include "utils/error.h"

extern "C" {

enum {
  INTERP_LOCAL_FLAG_UNREFERENCED = 0x01,
  INTERP_LOCAL_FLAG_EXECUTION_STACK = 0x02,
  INTERP_LOCAL_FLAG_CALL_ARGS = 0x04,
  INTERP_LOCAL_FLAG_METHOD_WIDE = 0x08,
  INTERP_LOCAL_FLAG_NOT_CALL_ARG = 0x10,
  INTERP_LOCAL_FLAG_UNTRACKED_USE = 0x20,
  INTERP_LOCAL_FLAG_SINGLE_BLOCK = 0x40,
  INTERP_LOCAL_FLAG_VECTOR = 0x80,
};

enum {
  INTERP_INST_FLAG_CALL = 0x20,
  INTERP_INST_FLAG_ACTIVE_CALL = 0x40,
  INTERP_INST_FLAG_PROTECTED_NEWOBJ = 0x80,
  // A move that aligns a call's arguments in the stack area, made in an
  // optimised method: optimised code passes them in the call's own area
  // instead, so the passes drop it.
  INTERP_INST_FLAG_UNOPT_ARG_MOVE = 0x100,
  // On sequence points.
  INTERP_INST_FLAG_SEQ_POINT_NONEMPTY_STACK = 0x1,
  INTERP_INST_FLAG_SEQ_POINT_METHOD_ENTRY = 0x2,
  INTERP_INST_FLAG_SEQ_POINT_METHOD_EXIT = 0x4,
  INTERP_INST_FLAG_SEQ_POINT_NESTED_CALL = 0x8,
};

enum {
  INTERP_BB_REACHABLE = 0x01,
  INTERP_BB_EH_BLOCK = 0x02,
  INTERP_BB_DEAD = 0x04,
  INTERP_BB_PATCHPOINT_DATA = 0x08,
  INTERP_BB_EMIT_PATCHPOINT = 0x10,
  // Every predecessor leaves the entry stack in the same variables (the
  // block after an inlined body), so optimised code may keep it.
  INTERP_BB_STACK_IN_SAME_VARS = 0x20,
};

enum {
  TD_FLAG_HAS_LOCALLOC = 1,
  TD_FLAG_INLINING_DISABLED = 2,
  TD_FLAG_AGGRESSIVE_INLINING = 4,
  TD_FLAG_OPTIMIZED = 8,
  TD_FLAG_HAS_INVALID_CODE = 16,
  TD_FLAG_HAS_INLINED_CALL = 32,
  // Tiering is on: optimised code records where its loop heads and finally
  // returns lie, for frames that move to it while running.
  TD_FLAG_TIERING = 64,
};

// The first source of an instruction whose arguments are in its call list.
enum { VINT_CALL_ARGS_SREG = -2 };

typedef enum { RELOC_SHORT_BRANCH = 0, RELOC_LONG_BRANCH = 1, RELOC_SWITCH = 2 } InterpRelocType;

typedef struct InterpIrBlock InterpIrBlock;
typedef struct InterpIrInst InterpIrInst;

// What a stack entry is known to hold beyond its stack type.
enum {
  // A 64-bit integer (int64, uint64), which the I8 stack type shares with
  // native integers and pointers: it may not stand for a native integer.
  INTERP_STACK_FLAG_INT64 = 0x01,
};

typedef struct {
  VexaClass* klass;
  uint8_t type;  // StackType
  uint8_t flags;  // INTERP_STACK_FLAG_*
  int var;
  int offset;  // in the unoptimised stack area
  int size;    // rounded up to 8
} InterpStackEntry;

typedef struct {
  VexaType* type;
  int vint_type;
  uint32_t flags;
  int indirects;
  int offset;
  int size;
  int stack_offset;
  int live_end;
  int bb_index;
  InterpIrInst* def;
} InterpIrVar;

typedef struct {
  int* call_args;  // ended by -1
  int call_offset;
  // Object creation: the area starts with the slot where the instruction
  // puts the new object (or the value's address) for the constructor.
  int this_slot;
} InterpCallInfo;

struct InterpIrInst {
  uint16_t opcode;
  InterpIrInst* next;
  InterpIrInst* prev;
  int il_offset;
  // The IL offset of the sequence point that follows this instruction (the
  // place after a call, where values may be on the stack); -1 for none.
  int seq_point_after;
  uint32_t flags;
  int dreg;
  int sregs[3];
  union {
    InterpIrBlock* target_bb;
    InterpIrBlock** target_bb_table;
    InterpCallInfo* call_info;
  } info;
  // The data words of the final instruction (after its operands).
  uint16_t data[];
};

struct InterpIrBlock {
  int il_offset;
  InterpIrInst* first_ins;
  InterpIrInst* last_ins;
  InterpIrBlock* next_bb;
  int16_t in_count;
  InterpIrBlock** in_bb;
  int16_t out_count;
  InterpIrBlock** out_bb;
  int native_offset;
  int native_offset_estimate;
  int stack_height;
  InterpStackEntry* stack_state;
  int index;
  GSList* pred_seq_points;
  int num_pred_seq_points;
  uint32_t flags;
};

typedef struct {
  int type;
  int skip;
  int offset;
  InterpIrBlock* target_bb;
} InterpReloc;

typedef struct TransformContext {
  VexaMethod* method;
  VexaMethod* inlined_method;
  VexaMethodHeader* header;
  InterpMethod* rtm;
  // IL cursor.
  const unsigned char* il_code;
  const unsigned char* ip;
  const unsigned char* in_start;
  int code_size;
  InterpIrInst* last_ins;
  int* in_offsets;  // IL offset -> native offset, filled at emission
  int current_il_offset;
  uint16_t* new_code;
  uint16_t* new_code_end;
  int top_il_size;
  // Evaluation stack.
  InterpStackEntry* stack;
  InterpStackEntry* sp;
  int max_stack_height;
  int stack_capacity;
  // Frame.
  int unopt_stack_size;
  int total_locals_size;
  int max_stack_size;
  InterpIrVar* vars;
  int scratch_var;   // -1 until needed
  int delegate_var;  // -1 until needed
  // A vararg method's pointer to its copied-out variable arguments: method
  // wide, at the same offset in every version of the method, so that a
  // frame moved to the optimised copy keeps it. -1 for other methods.
  int arglist_var;
  int* local_ref_count;
  int il_locals_offset;
  int args_size;  // the arguments' bytes, before the locals' alignment
  int il_locals_size;
  int vars_size;
  int vars_capacity;
  // Data items.
  int n_data_items;
  int max_data_items;
  void** data_items;
  GHashTable* data_hash;  // item -> index + 1
  GSList* imethod_items;
  // Clauses.
  int* clause_indexes;
  int* clause_vars;
  // Sequence points.
  int gen_seq_points;
  int gen_sdb_seq_points;
  GPtrArray* seq_points;
  // Blocks.
  InterpIrBlock** offset_to_bb;
  InterpIrBlock* entry_bb;
  InterpIrBlock* cbb;
  int bb_count;
  VexaMemPool* mempool;
  VexaMemoryManager* mem_manager;
  GList* relocs;
  int verbose_level;
  GArray* line_numbers;
  int prof_coverage;
  void* coverage_info;
  GList* dont_inline;
  int inline_depth;
  // Unoptimised code: where the evaluation stack's first slot lies. An
  // inlined body's stack starts above its caller's.
  int stack_base_offset;
  // Optimised code: where the call-argument region starts, after every
  // variable of the method. A filter runs on a copy of the
  // frame below it: the region holds the frames of the calls in progress.
  int call_region_offset;
  // The headers of inlined bodies: their types stay in the IR until the
  // context is freed.
  GSList* inlined_headers;
  int patchpoint_data_n;
  int* patchpoint_data;
  uint32_t flags;
  // What this attempt did (folds, fusions, inlined bodies, emitted
  // instructions...): added to the interpreter's statistics only when its
  // code is the one published.
  VexaInterpStats stats;
  // The interpreter record of a called method; direct calls are translated
  // only when the driver supplies it.
  InterpMethod* (*imethod_of)(VexaMethod* method);
  // The managed-to-native wrapper of an internal call; direct calls of
  // internal calls are translated only when the driver supplies it.
  VexaMethod* (*native_wrapper_of)(VexaMethod* method);
  // The wrapper an unmanaged indirect call of the signature runs (the
  // function pointer its first argument); such calls whose arguments need
  // marshalling are translated only when the driver supplies it.
  VexaMethod* (*native_indirect_wrapper_of)(VexaClass* caller, VexaMethodSignature* sig);
  // The wrapper that holds a synchronized method's lock around its body;
  // such methods are called through it when the driver supplies it.
  VexaMethod* (*synchronized_wrapper_of)(VexaMethod* method);
} TransformContext;

// A context over `method` with its pool; free with interp_transform_context_free.
void interp_transform_context_init(TransformContext* td, VexaMethod* method, VexaMethodHeader* header,
                                   InterpMethod* rtm);
void interp_transform_context_free(TransformContext* td);

void* interp_alloc0(TransformContext* td, size_t size);
// Zeroed memory for what the InterpMethod keeps: from the method's memory
// manager, or the heap when the context has none.
void* interp_alloc_method_data(TransformContext* td, size_t size);

// Instructions and blocks.
InterpIrInst* interp_new_ins(TransformContext* td, int opcode, int len);
// Appends a new instruction to the current block (at the current IL offset).
InterpIrInst* interp_add_ins(TransformContext* td, int opcode);
InterpIrInst* interp_add_ins_explicit(TransformContext* td, int opcode, int len);
InterpIrBlock* interp_alloc_bb(TransformContext* td);
void interp_link_bblocks(TransformContext* td, InterpIrBlock* from, InterpIrBlock* to);

// Variables and the stack.
int create_interp_local_explicit(TransformContext* td, VexaType* type, int size);
int create_interp_local(TransformContext* td, VexaType* type);
void push_type_explicit(TransformContext* td, int stack_type, VexaClass* klass, int size);
// Stack type of a value of `type` and its class, pushed with its size.
void push_type(TransformContext* td, int stack_type, VexaClass* klass);
void push_simple_type(TransformContext* td, int stack_type);

// Data items.
int get_data_item_index(TransformContext* td, void* item);
int get_data_item_index_imethod(TransformContext* td, InterpMethod* imethod);
// A data item of its own, never shared with an equal item (a run-time cache).
int get_data_item_new(TransformContext* td, void* item);

// Arguments, IL locals and clause variables with their method-wide offsets.
bool interp_method_compute_offsets(TransformContext* td, InterpMethod* imethod, VexaMethodSignature* sig,
                                   VexaMethodHeader* header, VexaError* error);
}

namespace vint {
// "IL_%04x: %-14s" with variables, operands and data.
std::string dump_interp_inst(TransformContext* td, InterpIrInst* ins);
// "IN (...), OUT (...)".
std::string get_interp_bb_links(InterpIrBlock* bb);
// Every block: "BB%d:" with its links, then its instructions.
std::string dump_interp_bblocks(TransformContext* td);
}  // namespace vint
