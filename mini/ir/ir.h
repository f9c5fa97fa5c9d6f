// The records of the JIT's intermediate representation.
//
// A method is a chain of basic blocks (`VexaBasicBlock`, linked in layout order
// through `next_bb`), each holding a doubly linked list of three-address
// instructions (`VexaInst`) over numbered virtual registers; vregs 0..15 name
// the machine registers. Everything lives in the compile unit's memory pool
// and goes with it, so every record here is trivially destructible and holds
// no owning pointer.
//
// Field names: the front end's names are used; where the optimiser and code
// generator or the execution engine spell a field differently, their name
// stands in a comment beside it.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#include <type_traits>
#endif

#include "metadata/image/method-header.h"
#include "metadata/loader/types.h"
#include "mini/ir/ir-opcodes.h"
#include "mini/ir/patch-kinds.h"
#include "utils/bitset.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaInst VexaInst;
typedef struct VexaCallInst VexaCallInst;
typedef struct VexaBasicBlock VexaBasicBlock;
typedef struct VexaCompile VexaCompile;

// Evaluation-stack type of an IR value.
typedef enum {
  STACK_INV = 0,
  STACK_I4 = 1,
  STACK_I8 = 2,
  STACK_PTR = 3,
  STACK_R8 = 4,
  STACK_MP = 5,
  STACK_OBJ = 6,
  STACK_VTYPE = 7,
  STACK_R4 = 8,
  STACK_MAX = 9,
} VexaStackType;

// Instruction flags. One byte whose meaning depends on the instruction; each
// enum below is one class of instructions, its values distinct within it.
enum {  // on calls
  VEXA_INST_CALL_HAS_METHOD = 0x01,
  VEXA_INST_TAIL_PREFIX = 0x04,
  // Set by emission on every instruction that calls: a GC call site, whose
  // back-end word holds the native offset just after the call.
  VEXA_INST_GC_CALLSITE = 0x08,
};
enum {  // on sequence points
  VEXA_INST_INTERRUPTIBLE = 0x01,
  VEXA_INST_STACK_NOT_EMPTY = 0x04,
  VEXA_INST_BEFORE_NESTED_CALL = 0x08,
};
enum {  // on variables (`local`, `arg` and their homes)
  VEXA_INST_IS_DEAD = 0x02,    // found dead by liveness or stack-slot assignment
  VEXA_INST_DEAD_VAR = 0x02,   // demoted to a plain vreg by the global-vreg pass (same bit)
  VEXA_INST_VOLATILE = 0x04,   // lives in memory
  VEXA_INST_ADDRESS_TAKEN = 0x10,
  VEXA_INST_LMF = 0x20,
  VEXA_INST_GC_TRACKED = 0x80,
};
enum {  // on loads and stores
  VEXA_INST_MEM_VOLATILE = 0x04,  // volatile access (the variable bit's value)
  VEXA_INST_MAY_BE_UNALIGNED = 0x08,
  VEXA_INST_FAULTING_LOAD = 0x20,
  VEXA_INST_INVARIANT_LOAD = 0x40,
  VEXA_INST_STORE_TO_STACK = 0x40,
  VEXA_INST_KNOWN_NON_NULL = 0x80,
};
enum {  // the `no.` prefix bits the translator keeps
  VEXA_INST_SKIP_TYPE_CHECK = 0x04,
  VEXA_INST_SKIP_RANGE_CHECK = 0x10,
};
enum {  // on localloc
  VEXA_INST_INIT = 0x01,  // the block is zeroed
};
enum {  // on conditional branches
  VEXA_INST_FOLDED_TAKEN = 0x08,
  VEXA_INST_FOLDED_NOT_TAKEN = 0x10,
};

// One data word of an instruction.
typedef union {
  int64_t c;
  void* p;
  VexaBasicBlock* bb;
  VexaBasicBlock** many_bb;
  VexaType* vtype;
  int32_t* phi_args;  // count, then the vregs
  const char* name;
} VexaInstData;

struct VexaInst {
  uint16_t opcode;
  uint8_t type;   // VexaStackType of the defined value
  uint8_t flags;
  int32_t dreg;   // -1 when none; the base register of a store to memory
  int32_t sreg1;  // `inst_basereg` of a load
  int32_t sreg2;
  int32_t sreg3;
  // The inline site the front end made it in (vexa_cfg_add_inline_site): 1
  // for the compiled method's own code, 0 for instructions made later.
  int32_t inline_site;
  VexaInst* next;
  VexaInst* prev;
  VexaInstData data0;
  VexaInstData data1;
  const unsigned char* cil_code;
  int32_t backend;  // shift, barrier kind, source opcode or native offset: the code generator's word
  VexaClass* klass;
};

// Data-word aliases.
#define inst_c0 data0.c
#define inst_p0 data0.p
#define inst_offset data0.c
#define inst_target_bb data0.bb
#define inst_many_bb data1.many_bb
#define inst_c1 data1.c
#define inst_p1 data1.p
#define inst_imm data1.c
#define inst_vtype data1.vtype
#define inst_true_bb data1.many_bb[0]
#define inst_false_bb data1.many_bb[1]
#define inst_phi_args data1.phi_args
#define inst_basereg sreg1
#define inst_destbasereg dreg

// The jump table of `switch` and `jump_table` (first data word).
typedef struct {
  VexaBasicBlock** table;
  int32_t table_size;
} VexaJumpTable;

// One clause a `leave` exits: its index in the method header and the clause.
// A leave's clauses form a list in clause order (GList nodes whose data is a
// VexaLeaveClause); call_handler instructions and blocks point into it.
typedef struct VexaLeaveClause {
  uint32_t index;
  VexaExceptionClause* clause;
} VexaLeaveClause;

// One argument register binding of a call: hard register << 24 | vreg.
typedef struct VexaCallOutArg {
  struct VexaCallOutArg* next;
  uint32_t value;
} VexaCallOutArg;

// A call: an instruction followed by what call emission and the code
// generator need.
struct VexaCallInst {
  VexaInst inst;
  VexaMethodSignature* signature;
  VexaMethod* method;
  VexaInst** args;
  VexaInst* vret_var;         // the variable of the result buffer
  void* fptr;                 // direct target, or the VexaJumpInfo when fptr_is_patch
  int32_t jit_icall_id;       // > 0 for a call of a JIT internal call
  int32_t stack_usage;
  int32_t stack_align_amount;
  uint32_t used_iregs;
  uint32_t used_fregs;
  VexaCallOutArg* out_ireg_args;  // out_int_arg_regs
  VexaCallOutArg* out_freg_args;  // out_float_arg_regs
  void* call_info;                // the back end's argument plan
  void* clause_holes;             // a call_handler's leave clauses
  uint8_t tailcall;
  uint8_t is_virtual;
  uint8_t need_unbox_trampoline;
  uint8_t fptr_is_patch;
  uint8_t vret_in_reg;
  uint8_t rgctx_reg;
  uint8_t imt_arg_reg;
  uint8_t dynamic_imt_arg;
};

// Block flags.
enum {
  BB_MARKED = 0x01,
  BB_REACHABLE = 0x02,
  BB_EXCEPTION_OBJECT_UNUSED = 0x04,  // BB_HANDLER_DROPS_EXCEPTION: the handler starts with `pop`
  BB_HANDLER_DROPS_EXCEPTION = 0x04,
  BB_EXCEPTION_OBJECT_USED = 0x08,    // also set on blocks that `rethrow`
  BB_HANDLER_ENTRY = 0x10,
  BB_INDIRECT_TARGET = 0x20,
  BB_SIDE_EFFECTS = 0x40,
  BB_FAULT_HANDLER_ENTRY = 0x80,
};

// Region of a block: -1 outside every clause, else (clause + 1) << 8 | kind | clause flags.
enum {
  VEXA_REGION_TRY = 0x00,
  VEXA_REGION_FINALLY = 0x10,
  VEXA_REGION_CATCH = 0x20,
  VEXA_REGION_FAULT = 0x40,
  VEXA_REGION_FILTER = 0x80,
  VEXA_REGION_KIND_MASK = 0xf0,
  VEXA_REGION_CLAUSE_FLAGS_MASK = 0x0f,
};
#define VEXA_REGION_CLAUSE_INDEX(region) (((region) >> 8) - 1)

struct VexaBasicBlock {
  VexaInst* last_ins;
  VexaBasicBlock* next_bb;
  VexaInst* code;
  int32_t block_number;  // block_num
  int32_t dfn;
  // Edge counts are 32-bit: a valid switch may have more than 32,767 targets.
  int32_t out_count;
  int32_t in_count;
  VexaBasicBlock** in_bb;
  VexaBasicBlock** out_bb;
  // Allocated lengths of the edge arrays (they grow by doubling).
  int32_t out_capacity;
  int32_t in_capacity;
  const unsigned char* cil_code;
  int32_t il_start;
  int32_t il_length;
  int32_t native_offset;
  int32_t native_length;
  int32_t real_offset;
  int32_t max_offset;
  int32_t max_length;
  uint32_t flags;
  // Dominators and loops.
  VexaBitSet* dominators;
  VexaBitSet* dfrontier;
  VexaBasicBlock* idom;
  void* dominated;  // dom_children
  void* loop_blocks;
  VexaBasicBlock* loop_body_start;
  int32_t nesting;
  int32_t loop_body_start_flag;
  // Liveness.
  VexaBitSet* gen_set;
  VexaBitSet* kill_set;
  VexaBitSet* live_in_set;
  VexaBitSet* live_out_set;
  int32_t max_vreg;
  // One-byte flags.
  uint8_t out_of_line;
  uint8_t starts_try;
  uint8_t known_useful;
  uint8_t has_array_access;
  uint8_t inner_branches;
  uint8_t holds_jump_table;
  uint8_t holds_call_handler;
  uint8_t try_entry;
  uint8_t has_call_handler;
  uint8_t extended;
  uint8_t has_decomposable;
  uint8_t try_starts_in_call;
  // Evaluation stack across block boundaries.
  uint16_t out_stack_count;
  uint16_t in_stack_count;
  VexaInst** out_stack_vars;
  VexaInst** in_stack_vars;
  int32_t effective_il_offset;
  // Sequence points, GC maps and exception-clause data.
  VexaInst* last_seq_point;
  void* seq_points;
  void* spill_slot_defs;
  void* clause_holes;
  int32_t region;
};

// The per-variable record beside each variable instruction (the liveness and
// allocation data of the optimiser).
typedef struct {
  int32_t idx;
  int32_t vreg;
  int32_t reg;  // -1 when none
  // Live positions (see mini/opt/liveness.h): 64-bit, so that no block
  // number or instruction count wraps into another block's positions.
  uint64_t first_use;
  uint64_t last_use;
  void* interval;
  int32_t spill_costs;
  VexaInst* def;
  VexaBasicBlock* def_bb;
  void* uses;
  int32_t cpstate;
  // Native offsets where the variable's recorded live range starts and ends.
  int32_t live_range_start;
  int32_t live_range_end;
} VexaMethodVar;

#ifdef __cplusplus
static_assert(offsetof(VexaCallInst, inst) == 0, "a call is an instruction");
static_assert(std::is_trivially_destructible_v<VexaInst> && std::is_trivially_destructible_v<VexaCallInst> &&
              std::is_trivially_destructible_v<VexaBasicBlock> && std::is_trivially_destructible_v<VexaMethodVar>);
static_assert(sizeof(VexaInstData) == 8);
#endif

#ifdef __cplusplus
}
#endif
