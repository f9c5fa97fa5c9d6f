// The canonical IR text for tests (format in ir-tooling.h) and the
// annotations that keep it free of heap addresses.
//
// Vregs are renumbered in order of first appearance (variables first, then
// instructions in chain order) so that two equal shapes print the same text
// whatever vregs the passes handed out. Edge lists print sorted.
#include <inttypes.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "mini/ir/ir-text.h"
#include "mini/ir/ir-tooling.h"
#include "utils/string-join.h"
#include "utils/type-system-names.h"

using vexa_ir_text::class_full_name;

// Does nothing unless the compile has an annotation table. The text is copied into the compile's
// pool, so the caller may pass a temporary buffer, as the patch variant below does. A second
// annotation of the same instruction replaces the first.
extern "C" void vexa_ir_annotate(VexaCompile* cfg, VexaInst* ins, const char* text) {
  if (cfg->ir_annotations)
    vexaeg_g_hash_table_insert(cfg->ir_annotations, ins, vexa_mempool_strdup(cfg->mempool, text));
}

// What `target` means depends on `patch_type`: a class, a method, a C string or a plain number.
// Any kind without a case here contributes just its type name, which keeps raw pointers out of the
// text.
extern "C" void vexa_ir_annotate_patch(VexaCompile* cfg, VexaInst* ins, int patch_type, const void* target) {
  if (!cfg->ir_annotations)
    return;
  std::string text = vexa_patch_info_type_name(patch_type);
  switch (patch_type) {
    case VEXA_PATCH_INFO_CLASS:
    case VEXA_PATCH_INFO_VTABLE:
      text += string_join(" ", class_full_name((VexaClass*)target));
      break;
    case VEXA_PATCH_INFO_METHOD:
    case VEXA_PATCH_INFO_METHODCONST: {
      char* name = vexa_method_full_name((VexaMethod*)target, true);
      text += std::string(" ") + name;
      vexaeg_g_free(name);
      break;
    }
    case VEXA_PATCH_INFO_JIT_ICALL_ID:
    case VEXA_PATCH_INFO_JIT_ICALL_ADDR: {
      // The pointer value is itself the icall id and is not dereferenced. Zero, an id out of range
      // or an icall without a name leaves the type name alone.
      intptr_t id = (intptr_t)target;
      if (id > 0 && id < VEXA_JIT_ICALL_count && vexa_jit_icall_info[id].name)
        text += std::string(" ") + vexa_jit_icall_info[id].name;
      break;
    }
    case VEXA_PATCH_INFO_LDSTR_LIT:
      text += std::string(" \"") + (const char*)target + "\"";
      break;
    default:
      break;
  }
  vexa_ir_annotate(cfg, ins, text.c_str());
}

namespace {

// State of a single dump. `renumber` fills as registers are printed, so the order of the calls
// decides the numbers; printing an operand earlier or later changes the text of everything after
// it.
struct Dumper {
  VexaCompile* cfg;
  std::unordered_map<int, int> renumber;
  std::string out;

  // Hard registers keep their own number. Any other value, -1 included, takes the next free number
  // on first sight: if vreg 97 comes first and 60 second, they print as VEXA_FIRST_VREG and
  // VEXA_FIRST_VREG + 1. Callers that mean "no register" must test for -1 themselves.
  std::string reg(int r) {
    if (r >= 0 && r < VEXA_MAX_IREGS)
      return string_join("H", std::to_string(r));
    auto it = renumber.find(r);
    if (it == renumber.end())
      it = renumber.emplace(r, VEXA_FIRST_VREG + (int)renumber.size()).first;
    return string_join("R", std::to_string(it->second));
  }
  std::string mem(int base, int64_t offset) {
    char buf[32];
    // The sign is always printed and so separates base from offset: hard register 5 with 16 gives
    // "[H5+16]", with -8 "[H5-8]", with 0 "[H5+0]".
    snprintf(buf, sizeof buf, "%+" PRId64, offset);
    return string_join("[", reg(base), buf, "]");
  }
  // Appends each part in turn (no chain of operator+ that starts with a
  // literal: see utils/string-join.h).
  template <class... Parts>
  void add(const Parts&... parts) {
    ((out += parts), ...);
  }
  // The index of a variable (its first data word holds a frame offset once homed).
  std::string var_name(VexaInst* var) {
    for (int32_t i = 0; i < cfg->var_count; i++)
      if (cfg->var_table[i] == var)
        return string_join("V", std::to_string(i));
    // Reached when the instruction is not in the variable table; a fixed text keeps the dump free
    // of its address.
    return "V?";
  }

  void dump_var(int i) {
    VexaInst* var = cfg->var_table[i];
    // Taken from the parallel record rather than the instruction, whose `dreg` is printed
    // separately below as the home of an OP_REGVAR.
    int vreg = cfg->vars[i].vreg;
    add("var V", std::to_string(i) + " " + reg(vreg) + " " + vexa_ir_text::type_name(var->inst_vtype) + " " +
        vexa_inst_name(var->opcode));
    if (var->opcode == OP_REGVAR)
      add(" ", reg(var->dreg));
    else if (var->opcode == OP_REGOFFSET || var->opcode == OP_GSHAREDVT_ARG_REGOFFSET)
      add(" ", mem(var->inst_basereg, var->inst_offset));
    else if (var->opcode == OP_VTARG_ADDR)
      add(" ", var_name((VexaInst*)var->inst_p0));
    if (var->flags)
      add(" flags=0x", hex(var->flags));
    add("\n");
  }

  static std::string hex(unsigned v) {
    char buf[16];
    snprintf(buf, sizeof buf, "%x", v);
    return buf;
  }

  // Sorts a copy of the block numbers, so the order of the graph's own edge arrays stays as the
  // passes left it.
  static std::vector<int> sorted_numbers(VexaBasicBlock** arr, int32_t n) {
    std::vector<int> v;
    for (int32_t i = 0; i < n; i++)
      v.push_back(arr[i]->block_number);
    std::sort(v.begin(), v.end());
    return v;
  }

  void dump_block(VexaBasicBlock* bb) {
    add("BB", std::to_string(bb->block_number) + ": in(");
    auto ins = sorted_numbers(bb->in_bb, bb->in_count);
    for (size_t i = 0; i < ins.size(); i++)
      add((i ? " BB" : "BB") + std::to_string(ins[i]));
    add(") out(");
    auto outs = sorted_numbers(bb->out_bb, bb->out_count);
    for (size_t i = 0; i < outs.size(); i++)
      add((i ? " BB" : "BB") + std::to_string(outs[i]));
    add(")");
    if (bb == cfg->bb_exit)
      add(" exit");
    if (bb->flags)
      add(" flags=0x", hex(bb->flags));
    // -1 is the value a new block starts with, so only blocks given a region show one.
    if (bb->region != -1)
      add(" region=0x", hex((unsigned)bb->region));
    add("\n");
    for (VexaInst* i = bb->code; i; i = i->next)
      dump_ins(i);
  }

  void dump_ins(VexaInst* ins) {
    int op = ins->opcode;
    bool membase = vexa_ir::has(op, IRP_MEMBASE);
    bool store = vexa_ir::is_store_membase(op);
    add("  ");
    // A store to memory has its base register in `dreg`, so the left side is an address there and
    // a result register otherwise. It is printed before the sources and is therefore numbered
    // before them.
    if (ins->dreg != -1)
      add((store && membase ? mem(ins->dreg, ins->inst_offset) : reg(ins->dreg)) + " <- ");
    add(vexa_inst_name(op));
    int regs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
    for (int k = 0; k < 3; k++) {
      if (regs[k] == -1)
        continue;
      // For other memory instructions source 1 is the base and absorbs the offset; the remaining
      // sources print as plain registers.
      if (k == 0 && membase && !store)
        add(string_join(" ", mem(regs[k], ins->inst_offset)));
      else
        add(string_join(" ", reg(regs[k])));
    }
    dump_data(ins, membase);
    // Only these opcodes may be cast: the argument lists lie in VexaCallInst, beyond what a plain
    // instruction holds.
    if (vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL))
      dump_out_args((VexaCallInst*)ins);
    if (ins->flags)
      add(" flags=0x", hex(ins->flags));
    if (ins->backend)
      add(" backend=", std::to_string(ins->backend));
    add("\n");
  }

  // Each value packs the hard register above bit 23 and the vreg in the low 24 bits: 0x07000050
  // splits into H7 and register 80, which then goes through `reg` like any operand.
  void dump_out_args(VexaCallInst* call) {
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
      add(" arg=H", std::to_string(a->value >> 24) + ":" + reg((int)(a->value & 0xffffff)));
    for (VexaCallOutArg* a = call->out_freg_args; a; a = a->next)
      add(" farg=H", std::to_string(a->value >> 24) + ":" + reg((int)(a->value & 0xffffff)));
  }

  // Prints the one operand tail that fits the opcode. An annotation wins over everything, then the
  // print class, then the opcode's properties; the early returns also skip the class suffix at the
  // end.
  void dump_data(VexaInst* ins, bool membase) {
    int op = ins->opcode;
    if (op == OP_NOP)  // a nullified instruction keeps stale data words
      return;
    const char* note =
        cfg->ir_annotations ? (const char*)vexaeg_g_hash_table_lookup(cfg->ir_annotations, ins) : nullptr;
    if (note) {
      add(std::string(" [") + note + "]");
      return;
    }
    char buf[64];
    // `row` indexes the table without a range check, unlike `has`, so the opcode must be an IR
    // opcode by this point.
    switch (vexa_ir::row(op).print) {
      case IRPRINT_TARGET:
        add(" BB", std::to_string(ins->inst_target_bb->block_number));
        return;
      case IRPRINT_ICONST:
      case IRPRINT_I8CONST:
        add(" ", std::to_string((long long)ins->inst_c0));
        return;
      case IRPRINT_RCONST:
        // The constant sits behind a pointer and its width follows the opcode. Seventeen digits
        // tell any two doubles apart: a float 0.1 prints as 0.10000000149011612, a double 0.1 as
        // 0.10000000000000001.
        snprintf(buf, sizeof buf, " %.17g",
                 op == OP_R4CONST ? (double)*(const float*)ins->inst_p0 : *(const double*)ins->inst_p0);
        add(buf);
        return;
      case IRPRINT_VARREF:
        add(" ", var_name((VexaInst*)ins->inst_p0));
        return;
      case IRPRINT_COND_EXC:
        add(std::string(" ") + (const char*)ins->inst_p1);
        return;
      case IRPRINT_LIVE_VREG:
        // Live range markers also carry a variable index in the first data word; the vreg in the
        // second is renumbered like any other.
        if (op == OP_LIVERANGE_START || op == OP_LIVERANGE_END)
          add(" V", std::to_string(ins->inst_c0));
        add(" ", reg((int)ins->inst_c1));
        return;
      default:
        break;
    }
    if (vexa_ir::is_cond_branch(op)) {
      add(" BB", std::to_string(ins->inst_true_bb->block_number));
      // The true target must be set, while a null false target prints as "-", for example "BB4 -".
      add(ins->inst_false_bb ? " BB" + std::to_string(ins->inst_false_bb->block_number) : " -");
    } else if (op == OP_SWITCH || op == OP_JUMP_TABLE) {
      auto* table = (VexaJumpTable*)ins->inst_p0;
      add(" [");
      // A null table gives "[]", and a null entry keeps its place: BB3, null, BB5 prints "[BB3 -
      // BB5]", so positions still match the switch indices.
      for (int32_t i = 0; table && i < table->table_size; i++)
        add(std::string(i ? " " : "") + (table->table[i] ? "BB" + std::to_string(table->table[i]->block_number) : "-"));
      add("]");
    } else if (vexa_ir::has(op, IRP_IMM) || (op == OP_X86_LEA && ins->inst_imm)) {
      // A scaled-index LEA's displacement is shown when it has one.
      add(" imm=", std::to_string((long long)ins->inst_imm));
    } else if (op == OP_SEQ_POINT || op == OP_IL_SEQ_POINT) {
      add(" il=", std::to_string((long long)ins->inst_imm));
    } else if (!membase && ins->inst_c0) {
      // Fallback for a nonzero first data word. Memory instructions are left out, since their
      // offset is already part of the printed address.
      add(" c0=", std::to_string((long long)ins->inst_c0));
    }
    // The class is added where the operands alone do not show the type: for the listed memory
    // moves, for a destination of kind 'v' or 'x', and for opcodes whose print class asks for it.
    if ((op == OP_STOREX_MEMBASE || op == OP_LOADX_MEMBASE || vexa_ir::kind(op, 0) == 'v' ||
         vexa_ir::kind(op, 0) == 'x' || vexa_ir::row(op).print == IRPRINT_CLASS) &&
        ins->klass)
      add(" class=", class_full_name(ins->klass));
  }
};

}  // namespace

// Variables go first so that they claim the lowest register numbers, then blocks follow in
// `next_bb` order. The result is a separate heap copy that the caller owns and releases with
// vexaeg_g_free.
extern "C" char* vexa_ir_dump(VexaCompile* cfg) {
  Dumper d{cfg, {}, {}};
  if (cfg->first_local_index)
    d.add("first_local ", std::to_string(cfg->first_local_index) + "\n");
  for (int32_t i = 0; i < cfg->var_count; i++)
    d.dump_var(i);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    d.dump_block(bb);
  return vexaeg_g_strdup(d.out.c_str());
}
