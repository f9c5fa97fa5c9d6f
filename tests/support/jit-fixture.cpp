// The execution fixture (jit-fixture.h).
#include "tests/support/jit-fixture.h"

#include <setjmp.h>
#include <string.h>
#include <sys/mman.h>

#include <iterator>
#include <map>
#include <mutex>

#include "eglib/glib.h"
#include "metadata/types/class-record.h"
#include "metadata/image/mempool.h"
#include "mini/amd64/encoder.h"
#include "mini/amd64/emit-block.h"
#include "mini/amd64/frame-layout.h"
#include "mini/amd64/arch-services.h"
#include "mini/codegen/codegen.h"
#include "mini/codegen/regstate.h"
#include "mini/engine/decompose.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-tooling.h"
#include "mini/engine/seams/jit-icall.h"
#include "mini/opt/dominators.h"
#include "mini/opt/linear-scan.h"
#include "mini/opt/liveness.h"
#include "tests/support/block-numbering.h"
#include "tests/support/test-types.h"

namespace vexa_test {
namespace {

// [rbp-8] ... [rbp-64] are the tests' own; the prolog stores the integer
// argument registers at [rbp-72] ... [rbp-112] and XMM0-XMM7 at [rbp-128] ...
// [rbp-184], all inside the frame (spill slots and variables below).
constexpr int kFrameSlots = 184;
// In the System V order of integer arguments. The prolog stores entry i at [rbp-72-8*i], so RDI
// lands at -72 and R9 at -112.
constexpr amd64::Reg kIntArgs[] = {amd64::Reg::rdi, amd64::Reg::rsi, amd64::Reg::rdx,
                                   amd64::Reg::rcx, amd64::Reg::r8,  amd64::Reg::r9};

// The callee-saved registers linear scan may give variables, in its order.
constexpr amd64::Reg kGlobalRegs[] = {amd64::Reg::r15, amd64::Reg::r14, amd64::Reg::r13, amd64::Reg::r12,
                                      amd64::Reg::rbx};

// The setjmp context of the innermost run_guarded() on this thread, where the fake throw stub
// jumps; run_guarded() puts the outer one back when it ends.
thread_local jmp_buf* t_env;
// Indexed by JIT internal call id and shared by all threads. A unit that calls an id whose entry
// is null fails to compile with "unexpected icall".
const void* icall_targets[VEXA_JIT_ICALL_count];
thread_local ThrowRecord* t_record;

// Takes ownership of the message, which is copied and freed; null becomes the empty string, which
// callers read as success.
std::string take(char* message) {
  std::string s = message ? message : "";
  vexaeg_g_free(message);
  return s;
}

// Gives the unit's variables their homes (jit-fixture.h); new frame slots
// grow cfg->stack_offset.
void home_variables(VexaCompile* cfg, bool global_regs) {
  number_blocks(cfg);
  vexa_compile_dominator_info(cfg, VEXA_COMP_DOM | VEXA_COMP_IDOM);
  vexa_compute_natural_loops(cfg);
  vexa_liveness_handle_exception_clauses(cfg);
  vexa_analyze_liveness(cfg);
  if (global_regs) {
    GList* regs = nullptr;
    for (amd64::Reg r : kGlobalRegs)
      regs = vexaeg_g_list_append(regs, (void*)(intptr_t)r);
    // A variable that gets a register here is marked OP_REGVAR, which is how the loop below knows
    // to give it no frame slot.
    vexa_linear_scan(cfg, vexa_arch_get_allocatable_int_vars(cfg), regs, &cfg->used_int_regs);
  }
  for (int32_t i = 0; i < cfg->var_count; i++) {
    VexaInst* var = cfg->var_table[i];
    if (var->opcode == OP_REGVAR)
      continue;
    // The offset grows before it is used: from the initial 184, the first variable without a
    // register lives at [rbp-192] and the next at [rbp-200].
    cfg->stack_offset += 8;
    var->opcode = OP_REGOFFSET;
    var->inst_basereg = (int)amd64::Reg::rbp;
    var->inst_offset = -cfg->stack_offset;
  }
  int32_t need_local_opts = 0;
  // Must come last, since it rewrites accesses according to the homes chosen above.
  vexa_spill_global_vars(cfg, &need_local_opts);
}

}  // namespace

void set_jit_icall_target(int id, const void* target) { icall_targets[id] = target; }

extern "C" void vexa_test_fake_throw_corlib_exception(uint32_t row, uint32_t distance) {
  uintptr_t ret = (uintptr_t)__builtin_return_address(0);
  if (t_record) {
    t_record->thrown = true;
    t_record->row = row;
    // The caller passes how far its return address lies beyond the instruction to report: a return
    // address of 0x1050 with a distance of 0x10 records 0x1040.
    t_record->ip = ret - distance;
    t_record->entry = ret;
    // Frame pointers are kept: [rbp] saved rbp, [rbp+8] the return address.
    t_record->caller_rsp = (uintptr_t)__builtin_frame_address(0) + 16;
  }
  // The generated frame is abandoned without running its exit, so the callee-saved registers it
  // may have changed come back from the context setjmp saved.
  longjmp(*t_env, 1);
}

uint32_t exception_row(const std::string& name) {
  static std::mutex lock;
  static std::map<std::string, uint32_t> rows;
  std::lock_guard<std::mutex> g(lock);
  auto it = rows.find(name);
  if (it != rows.end())
    return it->second;
  VexaClass* klass = test_types::find("System." + name, true);
  vexa_assert(klass);
  // The low 24 bits of a metadata token are the row and the top byte is the table, so 0x02000007
  // gives row 7.
  uint32_t row = klass->type_token & 0xFFFFFFu;
  rows[name] = row;
  return row;
}

void decompose_all(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    // A snapshot, so that instructions the decomposition adds are not themselves visited.
    std::vector<VexaInst*> original;
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      original.push_back(ins);
    for (VexaInst* ins : original) {
      VexaInst* tail = ins->next;
      VexaInst* old_last = bb->last_ins;
      // Cutting the list here makes ins the block's last instruction, so whatever the hook appends
      // lands directly after it and before the held-back tail.
      ins->next = nullptr;
      bb->last_ins = ins;
      cfg->cbb = bb;
      vexa_decompose_opcode(cfg, ins);
      if (tail) {
        // Rejoins the tail after the last instruction the hook left. With A B C, if decomposing A
        // appends X, the list becomes A X B C and last_ins is C again. Without a tail, last_ins
        // stays as the hook left it.
        tail->prev = bb->last_ins;
        bb->last_ins->next = tail;
        bb->last_ins = old_last;
      }
    }
  }
}

JitUnit::JitUnit() {
  cfg.mempool = vexa_mempool_new();
  cfg.vreg_counter = VEXA_FIRST_VREG;
  cfg.float32_stack_type = STACK_R4;
  cfg.r4_float32 = 1;
  cfg.frame_base_reg = 5;
  // Starting below the fixture's own slots keeps variables, register saves and spill slots from
  // overlapping the argument homes.
  cfg.stack_offset = kFrameSlots;
  cfg.regstate = vexa_regstate_new();
}

JitUnit::~JitUnit() {
  if (code_)
    munmap(code_, mapped_);
  for (void* t : tables_)
    free(t);
  vexaeg_g_free(cfg.native_code);
  vexa_regstate_free((VexaRegState*)cfg.regstate);
  vexaeg_g_free(cfg.var_table);
  vexaeg_g_free(cfg.vars);
  vexaeg_g_free(cfg.exception_message);
  vexa_mempool_destroy(cfg.mempool);
}

std::string JitUnit::parse(const std::string& text) { return take(vexa_ir_parse(&cfg, text.c_str(), nullptr)); }

std::string JitUnit::build(const std::string& text, const JitOptions& options) {
  std::string error = parse(text);
  return error.empty() ? compile(options) : error;
}

VexaBasicBlock* JitUnit::block(int number) const {
  for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
    if (bb->block_number == number)
      return bb;
  return nullptr;
}

// Meaningful only after compile() has emitted the blocks; -1 means there is no such block.
int JitUnit::block_offset(int number) const {
  VexaBasicBlock* bb = block(number);
  return bb ? bb->native_offset : -1;
}

std::string JitUnit::compile(const JitOptions& options) {
  cfg.opt = options.opt;
  int blocks = 0;
  for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
    blocks++;
  cfg.num_bblocks = options.num_bblocks ? options.num_bblocks : blocks;
  if (cfg.var_count > 0 || options.global_regs)
    home_variables(&cfg, options.global_regs);
  int saves_at = 0;  // [rbp + saves_at] ...: RBX, R12-R15 with global registers
  // Reserved after the variables have their slots and before local allocation can add spill slots.
  // With no variables in the frame the offset goes from 184 to 224, so R15 is saved at [rbp-224]
  // and RBX at [rbp-192].
  if (options.global_regs) {
    cfg.stack_offset += 8 * (int)std::size(kGlobalRegs);
    saves_at = -cfg.stack_offset;
  }
  for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb) {
    if (options.lowering)
      vexa_arch_lowering_pass(&cfg, bb);
    if (cfg.opt & 1)
      vexa_arch_peephole_pass_1(&cfg, bb);
    // Taken after lowering, which may have created new vregs.
    bb->max_vreg = cfg.vreg_counter;
    vexa_local_regalloc(&cfg, bb);
    if (cfg.opt & 1)
      vexa_arch_peephole_pass_2(&cfg, bb);
  }
  for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
    bb->max_length = vexa_arch_block_max_length(&cfg, bb);

  cfg.code_size = options.initial_code_size;
  cfg.native_code = (uint8_t*)vexaeg_malloc((size_t)cfg.code_size);
  // Computed once allocation can no longer grow the frame. Rounding to 16 (232 becomes 240) keeps
  // RSP aligned for calls, as it is already aligned after the push of RBP.
  int frame = (cfg.stack_offset + 15) & ~15;
  {
    amd64::Asm a(cfg.native_code, (size_t)cfg.code_size);
    // Growing can move the buffer and changes its size, so the assembler's copies of both are
    // reloaded before the first byte is written.
    vexa_amd64_grow_code(&cfg, 160);
    a.buf = cfg.native_code;
    a.size = (size_t)cfg.code_size;
    a.push(amd64::Reg::rbp);
    a.mov(amd64::W::q, amd64::Reg::rbp, amd64::Reg::rsp);
    a.disp32();
    a.alu(amd64::Alu::sub, amd64::W::q, amd64::Reg::rsp, frame);
    for (int i = 0; i < 6; i++)
      a.mov(amd64::W::q, amd64::mem(amd64::Reg::rbp, -72 - 8 * i), kIntArgs[i]);
    for (int i = 0; i < 8; i++)
      a.sse(amd64::Sse::movsd_st, amd64::mem(amd64::Reg::rbp, -128 - 8 * i), amd64::xmm(i));
    if (options.global_regs)
      for (size_t i = 0; i < std::size(kGlobalRegs); i++)
        a.mov(amd64::W::q, amd64::mem(amd64::Reg::rbp, saves_at + 8 * (int)i), kGlobalRegs[i]);
    cfg.code_length = (int32_t)a.pos;
  }
  for (VexaBasicBlock* bb = cfg.bb_entry; bb; bb = bb->next_bb)
    vexa_arch_output_basic_block(&cfg, bb);
  vexa_amd64_grow_code(&cfg, 64);
  {
    // Built after the growth, so it needs no reload; it continues at code_length, right behind the
    // last block. The saved registers are read relative to RBP and so must be restored before RBP
    // is popped.
    amd64::Asm a(cfg.native_code, (size_t)cfg.code_size, (size_t)cfg.code_length);
    if (options.global_regs)
      for (size_t i = 0; i < std::size(kGlobalRegs); i++)
        a.mov(amd64::W::q, kGlobalRegs[i], amd64::mem(amd64::Reg::rbp, saves_at + 8 * (int)i));
    a.mov(amd64::W::q, amd64::Reg::rsp, amd64::Reg::rbp);
    a.pop(amd64::Reg::rbp);
    a.ret();
    cfg.code_length = (int32_t)a.pos;
  }
  // Called for its effect: the row of each exception name is settled before the throw sequences
  // are emitted.
  for (VexaJumpInfo* ji = cfg.patches; ji; ji = ji->next)
    if (ji->type == VEXA_PATCH_INFO_EXC)
      exception_row(ji->data.name);
  vexa_arch_emit_exceptions(&cfg);

  length_ = (size_t)cfg.code_length;
  // Whole 4096-byte pages: a length of 5000 maps 8192.
  mapped_ = (length_ + 4095) & ~(size_t)4095;
  void* mem = mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mem == MAP_FAILED)
    return "mmap failed";
  // Stored before patching, so that the destructor unmaps the memory even when a patch below
  // returns an error.
  code_ = mem;
  uint8_t* code = (uint8_t*)mem;
  memcpy(code, cfg.native_code, length_);
  // Patches are resolved in the copy and not in native_code, because relative displacements depend
  // on the final address.
  for (VexaJumpInfo* ji = cfg.patches; ji; ji = ji->next) {
    uint8_t* ip = code + ji->ip.i;
    switch (ji->type) {
      case VEXA_PATCH_INFO_NONE: break;
      case VEXA_PATCH_INFO_BB: vexa_amd64_patch(ip, code + ((VexaBasicBlock*)ji->data.target)->native_offset); break;
      case VEXA_PATCH_INFO_LABEL: vexa_amd64_patch(ip, code + ((VexaInst*)ji->data.target)->inst_c0); break;
      case VEXA_PATCH_INFO_JIT_ICALL_ID:
        // Tested first, so a target set for this id is not consulted.
        if (ji->data.index == VEXA_JIT_ICALL_vexa_arch_throw_corlib_exception)
          vexa_amd64_patch(ip, (const void*)&vexa_test_fake_throw_corlib_exception);
        else if (ji->data.index >= 0 && ji->data.index < VEXA_JIT_ICALL_count && icall_targets[ji->data.index])
          vexa_amd64_patch(ip, icall_targets[ji->data.index]);
        else
          return "unexpected icall";
        break;
      case VEXA_PATCH_INFO_SWITCH: {
        auto* jt = (VexaJumpTable*)ji->data.target;
        // Entries are absolute addresses into the mapped code, so the unit must own the table as
        // long as the code. The extra entry keeps the allocation nonzero for an empty table.
        auto** table = (void**)calloc((size_t)jt->table_size + 1, sizeof(void*));
        for (int32_t i = 0; i < jt->table_size; i++)
          table[i] = code + jt->table[i]->native_offset;
        tables_.push_back(table);
        vexa_amd64_patch(ip, table);
        break;
      }
      default: return "unexpected patch kind " + std::to_string(ji->type);
    }
  }
  // The pages give up write access as they become executable, so all patching must be finished by
  // now.
  if (mprotect(mem, mapped_, PROT_READ | PROT_EXEC) != 0)
    return "mprotect failed";
  return "";
}

// Returns true if fn ran to its end and false if a throw cut it short. The outer context and
// record are saved and restored, so guarded runs can nest on one thread.
bool JitUnit::run_guarded(void (*fn)(void*), void* arg, ThrowRecord* thrown) {
  jmp_buf env;
  jmp_buf* volatile saved_env = t_env;
  ThrowRecord* volatile saved_record = t_record;
  ThrowRecord local;
  ThrowRecord* volatile record = thrown ? thrown : &local;
  *record = ThrowRecord{};
  t_env = &env;
  t_record = record;
  // Changed between setjmp and a possible longjmp, so it must be volatile for its value to be
  // defined afterwards.
  volatile bool returned = false;
  if (setjmp(env) == 0) {
    fn(arg);
    returned = true;
  }
  t_env = saved_env;
  t_record = saved_record;
  return returned;
}

}  // namespace vexa_test
