// Operations on the IR that every pass uses: making instructions, vreg
// allocation and marking, type-to-opcode and type-to-stack-type mappings,
// block editing and edges, patch records and runtime constants, the opcode
// maps, the global-register passes and the printer.
#pragma once

#include <emmintrin.h>
#include <stddef.h>

#include "mini/ir/engine-services.h"
#include "mini/ir/compile.h"

#ifdef __cplusplus
extern "C" {
#endif

// A new instruction from the unit's pool: links and data cleared, registers
// -1, `cil_code` the unit's current IL position. Instructions are made by the
// hundred thousand, so this is in line: one bump allocation and one aggregate
// store of the whole record, no separate clearing pass.
// The record is written as five 16-byte stores composed in registers (the
// stores bound the cost, not the arithmetic).
static_assert(sizeof(VexaInst) == 80 && offsetof(VexaInst, dreg) == 4 && offsetof(VexaInst, sreg1) == 8 &&
                  offsetof(VexaInst, sreg2) == 12 && offsetof(VexaInst, sreg3) == 16 &&
                  offsetof(VexaInst, inline_site) == 20 && offsetof(VexaInst, next) == 24 &&
                  offsetof(VexaInst, prev) == 32 && offsetof(VexaInst, data0) == 40 &&
                  offsetof(VexaInst, data1) == 48 && offsetof(VexaInst, cil_code) == 56 &&
                  offsetof(VexaInst, backend) == 64 && offsetof(VexaInst, klass) == 72,
              "vexa_inst_new writes the record by offset");
inline VexaInst* vexa_inst_new(VexaCompile* cfg, int opcode) {
  auto* ins = (VexaInst*)vexa_mempool_alloc_inline(cfg->mempool, sizeof(VexaInst));
  auto* words = reinterpret_cast<__m128i*>(ins);
  // opcode (type and flags 0), dreg, sreg1, sreg2 = -1
  _mm_storeu_si128(words, _mm_set_epi32(-1, -1, -1, (int)(uint16_t)opcode));
  // sreg3 = -1, inline_site, next = null
  _mm_storeu_si128(words + 1, _mm_set_epi32(0, 0, cfg->inline_tag, -1));
  // prev, data0
  _mm_storeu_si128(words + 2, _mm_setzero_si128());
  // data1, cil_code
  _mm_storeu_si128(words + 3, _mm_set_epi64x((long long)(uintptr_t)cfg->ip, 0));
  // backend, klass
  _mm_storeu_si128(words + 4, _mm_setzero_si128());
  return ins;
}
// A new call instruction, made the same way.
VexaCallInst* vexa_call_inst_new(VexaCompile* cfg, int opcode);
// Inlined methods. The front end adds a site per inlined body (its parent:
// the tag of the code it is inlined into; 1 for the compiled method) and
// gets its tag; emission notes each instruction's tag and IL position, which
// splits the code into runs of one site.
int32_t vexa_cfg_add_inline_site(VexaCompile* cfg, VexaMethod* method, int32_t parent_tag, int32_t call_il_offset);
void vexa_cfg_set_inline_site_body(VexaCompile* cfg, int32_t tag, const unsigned char* il_start, uint32_t il_length);
void vexa_cfg_note_inline_site(VexaCompile* cfg, const VexaInst* ins, int32_t native_offset);
// Ends the runs of inlined code: what follows belongs to the compiled method.
void vexa_cfg_end_inline_runs(VexaCompile* cfg, int32_t native_offset);
// Walks that skip sequence points: the peephole, folding and branch passes
// match instruction pairs that a sequence point between them must not hide.
// The first instruction at or after `ins` that is not a sequence point:
inline VexaInst* vexa_inst_first_real(VexaInst* ins) {
  while (ins && ins->opcode == OP_IL_SEQ_POINT)
    ins = ins->next;
  return ins;
}
inline VexaInst* vexa_inst_next_real(VexaInst* ins) { return vexa_inst_first_real(ins->next); }
inline VexaInst* vexa_inst_prev_real(VexaInst* ins) {
  VexaInst* p = ins->prev;
  while (p && p->opcode == OP_IL_SEQ_POINT)
    p = p->prev;
  return p;
}
// A new block, numbered from `num_bblocks`, region -1.
VexaBasicBlock* vexa_bblock_new(VexaCompile* cfg);
// Appends at the end of the block.
inline void vexa_bblock_add_inst(VexaBasicBlock* bb, VexaInst* ins) {
  ins->next = nullptr;
  ins->prev = bb->last_ins;
  if (bb->last_ins)
    bb->last_ins->next = ins;
  else
    bb->code = ins;
  bb->last_ins = ins;
}
// Unlinks the instruction from the block's list.
void vexa_bblock_remove_inst(VexaBasicBlock* bb, VexaInst* ins);
// Turns the instruction into `nop` with every register -1.
void vexa_nullify_inst(VexaInst* ins);

// Virtual registers.
// The next vreg of each bank; one counter serves them all.
inline int vexa_alloc_ireg(VexaCompile* cfg) { return cfg->vreg_counter++; }
inline int vexa_alloc_lreg(VexaCompile* cfg) { return cfg->vreg_counter++; }
inline int vexa_alloc_freg(VexaCompile* cfg) { return cfg->vreg_counter++; }
inline int vexa_alloc_preg(VexaCompile* cfg) { return cfg->vreg_counter++; }
int vexa_alloc_dreg(VexaCompile* cfg, int stack_type);
int vexa_alloc_ireg_ref(VexaCompile* cfg);
int vexa_alloc_ireg_copy(VexaCompile* cfg, int vreg);

// Types.
int vexa_type_to_regmove(VexaCompile* cfg, VexaType* type);
void mini_emit_init_rvar(VexaCompile* cfg, int dreg, VexaType* type);
void mini_type_to_eval_stack_type(VexaCompile* cfg, VexaType* type, VexaInst* ins);
int mini_type_to_stack_type(VexaCompile* cfg, VexaType* type);
// The type a temporary gets for a stack value of `ins`'s stack type.
VexaType* mini_stack_type_to_type(VexaCompile* cfg, VexaInst* ins);

// Edges and blocks.
void vexa_link_bblock(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock* to);
// Links `from` to every distinct block of `targets` (a switch's table) in linear time.
void vexa_link_bblock_many(VexaCompile* cfg, VexaBasicBlock* from, VexaBasicBlock** targets, int32_t count);
// Removes every edge out of `from` at once (linear in the edges, where
// unlinking them one by one is quadratic for a wide switch).
void vexa_unlink_bblock_out_edges(VexaCompile* cfg, VexaBasicBlock* from);
void vexa_merge_basic_blocks(VexaCompile* cfg, VexaBasicBlock* bb, VexaBasicBlock* bbn);
// Leaves a block without edges, successor or code (a block merged away or unreachable).
void vexa_nullify_bblock(VexaBasicBlock* bb);
void vexa_replace_ins(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins, VexaInst** prev, VexaBasicBlock* first_bb,
                      VexaBasicBlock* last_bb);
void replace_out_block_in_code(VexaBasicBlock* bb, VexaBasicBlock* orig, VexaBasicBlock* repl);

// Variables.
VexaInst* vexa_find_exvar_for_offset(VexaCompile* cfg, int offset);
VexaInst* vexa_get_got_var(VexaCompile* cfg);

// Patches and runtime constants.
VexaJumpInfo* vexa_patch_info_new(VexaMemPool* mp, int ip, int type, const void* target);
VexaInst* mini_emit_runtime_constant(VexaCompile* cfg, int patch_type, const void* data);
// A pointer constant `value` that stands for patch (`patch_type`, `data`).
VexaInst* mini_emit_pointer_constant(VexaCompile* cfg, int patch_type, const void* data, const void* value);
int mini_class_check_context_used(VexaCompile* cfg, VexaClass* klass);
int mini_method_check_context_used(VexaCompile* cfg, VexaMethod* method);
VexaCallInst* vexa_emit_jit_icall_by_info(VexaCompile* cfg, int il_offset, VexaJitICallInfo* info, VexaInst** args);

// Opcode maps.
int vexa_op_to_op_imm(int opcode);
int vexa_load_membase_to_load_mem(int opcode);
// The register form of an immediate opcode, or -1.
int vexa_op_imm_to_op(int opcode);
// Materialises the immediate of ins into a new constant inserted before it
// and turns ins into its register form.
void vexa_decompose_op_imm(VexaCompile* cfg, VexaBasicBlock* bb, VexaInst* ins);
int vexa_op_no_side_effects(int opcode);
int vexa_ins_no_side_effects(VexaInst* ins);
int op_to_op_dest_membase(int store_opcode, int opcode);
int op_to_op_src1_membase(VexaCompile* cfg, int load_opcode, int opcode);
int op_to_op_src2_membase(VexaCompile* cfg, int load_opcode, int opcode);

// Global virtual registers and spilling.
void vexa_handle_global_vregs(VexaCompile* cfg);
void vexa_spill_global_vars(VexaCompile* cfg, int32_t* need_local_opts);

// Printing.
char* vexa_print_ins_index_strbuf(int i, VexaInst* ins);  // caller frees with vexaeg_g_free
void vexa_print_ins_index(int i, VexaInst* ins);
void vexa_print_ins(VexaInst* ins);
void vexa_print_bb(VexaBasicBlock* bb, const char* msg);

// The IR graph dump. When VEXA_JIT_DUMP_METHOD (read on the first compile)
// names the unit's method, `vexa_cfg_dump_create_context` connects to the
// graph viewer on the loopback interface (port VEXA_JIT_DUMP_PORT, default
// 4445) and sets `graph_dump`; the other calls then send the method's group,
// a graph of the IR under a pass name, and the group's end, which also drops
// the connection. Without a dump every call returns at once.
void vexa_cfg_dump_create_context(VexaCompile* cfg);
void vexa_cfg_dump_begin_group(VexaCompile* cfg);
void vexa_cfg_dump_ir(VexaCompile* cfg, const char* phase);
void vexa_cfg_dump_close_group(VexaCompile* cfg);
// For tests: the next compile reads the two variables again.
void vexa_cfg_dump_reset_settings_for_tests(void);

// Operand codes of an opcode in the machine description (destination, source
// 1 to 3, clobber), or null while the opcode has no description.
const char* vexa_ir_md_spec(int opcode);

#ifdef __cplusplus
}
#endif
