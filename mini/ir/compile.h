// `VexaCompile`, the record of one method's compilation, shared by the compile
// driver, the front end, the optimiser and the code generator.
//
// One name per field. The front end's name is used; where the code generator
// (cg:) or the execution engine (ee:) spell the same field differently, their
// spelling stands in the comment so that a reader of any of them finds it.
// The driver zero-initialises the record; everything it points to lives in
// `mempool` unless the comment says heap-owned.
#pragma once

#include <stdint.h>

#include "eglib/glib.h"
#include "metadata/image/method-header.h"
#include "metadata/image/mempool.h"
#include "metadata/loader/types.h"
#include "mini/ir/compile-records.h"
#include "mini/ir/ir.h"
#include "mini/base/optimization-flags.h"
#include "utils/error.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct VexaMemoryManager VexaMemoryManager;
typedef struct VexaJitInfo VexaJitInfo;
typedef struct MiniDebugMethodInfo MiniDebugMethodInfo;
typedef struct VexaBackend VexaBackend;

// A method the front end inlined: the method, its IL body, the tag of the
// site it was inlined into (1: the compiled method) and the IL offset of the
// call there.
typedef struct VexaInlineSite {
  VexaMethod* method;
  const unsigned char* il_start;
  uint32_t il_length;
  int32_t parent_tag;
  int32_t call_il_offset;
} VexaInlineSite;

// A run of native code made from one site's IL, from `native_offset` to the
// next run's start; `il_offset` is the site's IL offset there (-1: unknown).
typedef struct VexaInlineRange {
  int32_t native_offset;
  int32_t tag;
  int32_t il_offset;
} VexaInlineRange;

// Why a compile failed.
typedef enum {
  VEXA_EXCEPTION_NONE = 0,
  VEXA_EXCEPTION_INVALID_PROGRAM = 3,
  VEXA_EXCEPTION_MISSING_METHOD = 5,
  VEXA_EXCEPTION_MISSING_FIELD = 6,
  VEXA_EXCEPTION_TYPE_LOAD = 7,
  VEXA_EXCEPTION_CLASS_LOAD = VEXA_EXCEPTION_TYPE_LOAD,  // the front end's name: a token's class cannot load
  VEXA_EXCEPTION_FILE_NOT_FOUND = 8,
  VEXA_EXCEPTION_GENERIC_SHARING_FAILED = 11,
  VEXA_EXCEPTION_BAD_IMAGE = 12,
  VEXA_EXCEPTION_INLINE_REFUSED = 15,
  VEXA_EXCEPTION_ERROR_RECORD = 16,  // the unit's `error` holds the failure
} VexaExceptionType;

// Analyses that are current (`comp_done`).
enum {
  VEXA_COMP_DOM = 1,
  VEXA_COMP_IDOM = 2,
  VEXA_COMP_DFRONTIER = 4,
  VEXA_COMP_LIVENESS = 16,
  VEXA_COMP_SSA = 32,
  VEXA_COMP_SSA_DEF_USE = 64,
  VEXA_COMP_LOOPS = 256,
};

// `flags`.
typedef enum {
  VEXA_CFG_FLAG_ALLOCA = 1,
  VEXA_CFG_FLAG_CALLS = 2,
  VEXA_CFG_FLAG_LDELEMA = 4,
  VEXA_CFG_FLAG_HAS_TAILCALL = 0x10,
  VEXA_CFG_FLAG_CHECK_THIS = 0x80,
  VEXA_CFG_FLAG_NEEDS_DECOMPOSE = 0x100,
  VEXA_CFG_FLAG_TYPE_CHECKS = 0x200,
} VexaCompileFlags;

// Optimisation bits of `opt`: mini/base/optimization-flags.h.

// The first vreg number that is not a machine register.
enum { VEXA_MAX_IREGS = 16, VEXA_FIRST_VREG = 16 };

struct VexaCompile {
  // The method and its memory.
  VexaMethod* method;
  VexaMethod* current_method;
  VexaMethod* requested_method;
  VexaMethod* registered_method;
  VexaMethodHeader* header;  // heap-owned
  VexaMemPool* mempool;
  VexaMemoryManager* mem_manager;  // ee: memory_manager
  void* jit_mem_manager;           // ee: jit_memory_manager
  VexaError* error;
  VexaError error_value;

  // Variables. var_table: ee varinfo, cg varinfo; var_count: ee num_vars, cg num_varinfo.
  VexaInst** var_table;
  VexaMethodVar* vars;  // parallel to var_table
  int32_t var_count;
  int32_t vars_capacity;
  int32_t first_local_index;
  VexaInst* ret;
  VexaInst* vret_addr;
  VexaInst** args;
  VexaType** arg_types;
  VexaInst** locals;
  VexaInst* this_var;
  VexaInst* rgctx_var;
  VexaInst* got_var;
  VexaInst* lmf_var;  // ee: lmf_var; fe: lmf_local
  VexaInst* lmf_addr_local;
  VexaInst* sp_check_var;
  VexaInst* dyn_call_var;
  VexaInst* il_state_var;
  VexaInst* gsharedvt_runtime_info_var;
  VexaInst* gsharedvt_area_var;
  VexaInst* gsharedvt_area_alloc;  // the localloc of the gsharedvt locals area
  int32_t* gsharedvt_vreg_slot;    // per vreg: gsharedvt slot (> 0 local, < 0 argument)
  VexaInst* init_method_rgctx_ins;
  VexaInst* init_method_rgctx_arg_load;
  uint16_t* stack_slot_vars;  // fe: 9 variable indices per stack slot; ee: temp_var_cache

  // Virtual registers. vreg_counter: ee next_vreg, cg vreg_count.
  int32_t vreg_counter;
  VexaInst** vreg_to_var;  // ee vreg_table, cg var_of_vreg
  int32_t vreg_to_var_len;
  int32_t* vreg_is_ref;  // ee ref_vregs
  int32_t vreg_is_ref_len;
  int32_t* vreg_is_mp;  // ee mp_vregs
  int32_t vreg_is_mp_len;

  // Blocks. bb_entry: cg entry_bb; bb_exit: cg exit_bb; block_at_il_offset: ee il_offset_to_block, cg bb_at_il_offset.
  VexaBasicBlock* bb_entry;
  VexaBasicBlock* bb_exit;
  VexaBasicBlock* bb_init;
  VexaBasicBlock* cbb;
  VexaBasicBlock** bblocks;  // by depth-first number (cg bb_by_dfn)
  int32_t bblocks_size;
  int32_t num_bblocks;
  VexaBasicBlock** block_at_il_offset;
  int32_t block_at_il_offset_len;
  const unsigned char* il_start;
  const unsigned char* ip;  // the IL position copied into new instructions (ee current_il)
  int32_t effective_il_offset;
  int32_t inline_depth;

  // Failure state.
  int32_t exception_type;      // VexaExceptionType
  char* exception_message;     // heap-owned
  VexaClass* exception_class;  // a class whose load failure is the failure
  void* exception_data;

  // Options.
  uint32_t opt;
  uint32_t flags;
  uint32_t comp_done;
  int32_t verbosity;  // ee verbose_level
  int32_t float32_stack_type;
  VexaBackend* backend;
  int32_t rgctx_access;

  // Exception regions and their variables.
  GHashTable* handler_exception_vars;  // IL offset of a handler -> exception variable
  GHashTable* region_vars;             // ee region_sp_vars: region -> stack-pointer variable
  GHashTable* region_exception_vars;
  struct VexaGraphDump* graph_dump;  // IR graph dump of this compile, null when not dumping
  int32_t* dead_clauses;
  GSList* no_inline_list;
  GSList* headers_to_release;  // ee inlined_headers
  // The methods inlined into this compile (sites; an instruction's
  // `inline_site` is 2 + the index of its site), the tag the front end
  // stamps on the instructions it makes now, and the native runs of each
  // site that emission records (pool memory).
  struct VexaInlineSite* inline_sites;
  int32_t num_inline_sites;
  int32_t inline_tag;
  struct VexaInlineRange* inline_ranges;
  int32_t num_inline_ranges;
  int32_t inline_ranges_capacity;

  // Generic sharing.
  VexaGenericContext* generic_context;
  void* sharing_context;
  void* shared_method_info;
  void* rgctx_template;
  VexaInst* rgctx_template_const;
  void* gsharedvt_template;

  // Patches, sequence points, debug data.
  VexaJumpInfo* patches;
  GHashTable* abs_patches;
  GHashTable* abs_call_patches;
  GPtrArray* seq_points;
  VexaInst* last_seq_point;
  MiniDebugMethodInfo* debug_info;  // mini/ir/debug-lines.h
  GHashTable* token_info_hash;
  GSList* try_block_holes;
  GSList* this_locations;
  GSList* rgctx_locations;
  // Test and trace annotations of instructions (vexa_ir_annotate).
  GHashTable* ir_annotations;

  // Code generation.
  uint8_t* native_code;
  int32_t code_size;
  int32_t code_length;
  int32_t prolog_end;
  int32_t epilog_begin;
  int32_t epilog_end;
  uint64_t used_int_regs;
  int32_t frame_base_reg;
  int32_t stack_offset;
  int32_t param_area;
  int32_t spill_count;
  void* regstate;  // heap-owned
  void* reginfo;
  int32_t reginfo_len;
  int32_t* spill_info[5];
  int32_t spill_info_len[5];
  int32_t thunk_area_size;
  int32_t thunks_offset;
  uint8_t* thunks;
  GSList* unwind_ops;  // VexaUnwindOp, in recording order
  uint8_t* encoded_unwind_ops;
  int32_t encoded_unwind_ops_len;
  int32_t cfa_reg;
  int32_t cfa_offset;
  VexaJitInfo* jit_info;
  void* arch;  // the back end's per-compile record
  int32_t outgoing_arg_area;
  int32_t cast_cache_count;
  void* coverage_record;
  int32_t coverage_profiling;
  uint32_t profiler_call_flags;

  // Statistics.
  int32_t stat_allocate_var;
  int32_t stat_locals_stack_size;
  int32_t stat_basic_blocks;
  int32_t stat_cil_code_size;
  int32_t stat_n_regvars;
  int32_t stat_inlineable_methods;
  int32_t stat_inlined_methods;
  int32_t stat_code_reallocs;

  // One-byte switches.
  uint8_t compile_aot;
  uint8_t full_aot;
  uint8_t llvm_only;
  uint8_t interp;
  uint8_t gshared;
  uint8_t gsharedvt;
  uint8_t r4_float32;  // ee r4fp
  uint8_t compute_gc_maps;
  uint8_t track_vreg_refs;
  uint8_t keep_single_block_vars;
  uint8_t record_live_ranges;
  uint8_t keep_nops;
  uint8_t gen_write_barriers;
  uint8_t explicit_null_checks;
  uint8_t disable_vreg_to_lvreg;
  uint8_t disable_ssa;
  uint8_t disable_reuse_registers;
  uint8_t disable_reuse_stack_slots;
  uint8_t disable_reuse_ref_stack_slots;
  uint8_t disable_ref_noref_stack_slot_share;
  uint8_t disable_initlocals_opt;
  uint8_t disable_deadce_vars;
  uint8_t disable_out_of_line_bblocks;
  uint8_t extend_live_ranges;
  uint8_t allow_inner_branches;
  uint8_t no_out_of_line_moves;
  uint8_t has_calls;
  uint8_t has_emulated_ops;
  uint8_t lmf_in_ir;
  uint8_t create_lmf_var;
  uint8_t gen_seq_points;
  uint8_t after_method_to_ir;
  uint8_t unverifiable;
  uint8_t run_cctors;
  uint8_t skip_visibility;
  uint8_t got_var_allocated;
  uint8_t ret_var_is_local;
  uint8_t uses_rgctx_register;
  // Switches of the compile driver and code emission.
  uint8_t arch_eh_jit_info;
  uint8_t has_unwind_info_for_epilog;
  uint8_t disable_gc_safe_points;
  uint8_t gen_sdb_seq_points;
  uint8_t disable_omit_fp;
  uint8_t disable_direct_icalls;
  uint8_t direct_pinvoke;
  uint8_t soft_breakpoints;
  uint8_t check_pinvoke_callconv;
  uint8_t use_current_cpu;
  uint8_t interp_entry_only;
  uint8_t enable_extended_bblocks;
  // Switches of the front end.
  uint8_t inlining_disabled;  // no call of this translation is inlined
  void* dynamic_method_info;  // the dynamic method's record {JIT info, code manager}
};

#ifdef __cplusplus
static_assert(std::is_trivially_destructible_v<VexaCompile>);
#endif

// Variables and virtual registers.
VexaInst* vexa_compile_create_var(VexaCompile* cfg, VexaType* type, int opcode);
VexaInst* vexa_compile_create_var_for_vreg(VexaCompile* cfg, VexaType* type, int opcode, int vreg);
void vexa_mark_vreg_as_ref(VexaCompile* cfg, int vreg);
void vexa_mark_vreg_as_mp(VexaCompile* cfg, int vreg);

// Instruction lists and edges.
void vexa_bblock_insert_before_ins(VexaBasicBlock* bb, VexaInst* at, VexaInst* ins);
void vexa_bblock_insert_after_ins(VexaBasicBlock* bb, VexaInst* at, VexaInst* ins);
void vexa_add_ins_to_end(VexaBasicBlock* bb, VexaInst* ins);
void vexa_unlink_bblock(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock* to);
int vexa_bblocks_linked(VexaBasicBlock* bb1, VexaBasicBlock* bb2);
void vexa_print_code(VexaCompile* cfg, const char* caption);

// Type to load and store opcodes.
int vexa_type_to_load_membase(VexaCompile* cfg, VexaType* type);
int vexa_type_to_store_membase(VexaCompile* cfg, VexaType* type);

// Failure recording.
void vexa_cfg_set_exception(VexaCompile* cfg, int type);
void vexa_cfg_set_exception_invalid_program(VexaCompile* cfg, const char* msg);

// Regions and branches.
int vexa_get_block_region_notry(VexaCompile* cfg, int region);
VexaInst* vexa_find_spvar_for_region(VexaCompile* cfg, int region);
int vexa_reverse_branch_op(int opcode);

// Records of the unit (compile-unit.cpp).
void vexa_add_patch_info(VexaCompile* cfg, int ip, int type, const void* target);
void vexa_add_seq_point(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, int native_offset);
void vexa_add_var_location(VexaCompile* cfg, VexaInst* var, int is_reg, int reg, int offset, int from, int to);
void vexa_cfg_add_try_hole(VexaCompile* cfg, VexaExceptionClause* clause, uint8_t* start, VexaBasicBlock* bb);
void vexa_emit_unwind_op(VexaCompile* cfg, int when, int tag, int reg, int val);

// The native-code buffer: room for `size` more bytes, growing it when needed.
uint8_t* mini_realloc_code_slow(VexaCompile* cfg, int size);

// Frame offsets of the variables (-1 for those not placed); heap-owned.
int32_t* vexa_allocate_stack_slots(VexaCompile* cfg, int backward, uint32_t* stack_size, uint32_t* stack_align);

// Lifetime.
void vexa_empty_compile(VexaCompile* cfg);
void vexa_destroy_compile(VexaCompile* cfg);

// Small queries.
int mini_get_rgctx_access_for_method(VexaMethod* method);
int vexa_target_pagesize(void);
int mini_class_is_system_array(VexaClass* klass);

#ifdef __cplusplus
}
#endif
