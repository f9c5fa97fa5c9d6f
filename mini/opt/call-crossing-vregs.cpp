// One forward walk per block counts the calls met so far; a vreg read when
// the count is higher than at its latest definition lives across a call.
// Only vregs of the integer bank are taken (the candidates of the global
// allocator are register-sized integers); a vreg bound to a call's argument
// register stays as it is, because the call record names it.
#include <vector>

#include "metadata/loader/type-system.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/call-crossing-vregs.h"

namespace {

struct Walk {
  VexaCompile* cfg;
  std::vector<int32_t> def_block;  // block number + 1 of the latest definition
  std::vector<int32_t> def_calls;  // calls met in that block before it
  std::vector<uint8_t> crossing, pinned, is_int;

  explicit Walk(VexaCompile* c)
      : cfg(c),
        def_block((size_t)c->vreg_counter, 0),
        def_calls((size_t)c->vreg_counter, 0),
        crossing((size_t)c->vreg_counter, 0),
        pinned((size_t)c->vreg_counter, 0),
        is_int((size_t)c->vreg_counter, 1) {}

  bool candidate(int vreg) const {
    if (vreg < VEXA_FIRST_VREG || vreg >= cfg->vreg_counter)
      return false;
    return !(vreg < cfg->vreg_to_var_len && cfg->vreg_to_var[vreg]);
  }

  void note_kind(int vreg, char kind) {
    if (candidate(vreg) && kind != 'i')
      is_int[(size_t)vreg] = 0;
  }

  void use(int vreg, char kind, int32_t block, int32_t calls) {
    note_kind(vreg, kind);
    if (!candidate(vreg) || def_block[(size_t)vreg] != block)
      return;
    if (calls > def_calls[(size_t)vreg])
      crossing[(size_t)vreg] = 1;
  }

  void pin_arguments(VexaInst* ins) {
    auto* call = (VexaCallInst*)ins;
    for (VexaCallOutArg* a = call->out_ireg_args; a; a = a->next)
      if (candidate((int)(a->value & 0xffffff)))
        pinned[a->value & 0xffffff] = 1;
  }

  void block(VexaBasicBlock* bb) {
    int32_t here = bb->block_number + 1, calls = 0;
    for (VexaInst* ins = bb->code; ins; ins = ins->next) {
      int op = ins->opcode;
      if (!vexa_ir::is_ir_op(op))
        continue;
      int sregs[3] = {ins->sreg1, ins->sreg2, ins->sreg3};
      for (int k = 1; k <= 3; k++)
        if (vexa_ir::kind(op, k) != ' ')
          use(sregs[k - 1], vexa_ir::kind(op, k), here, calls);
      char dest = vexa_ir::kind(op, 0);
      bool dest_is_base = vexa_ir::is_store_membase(op) || vexa_ir::is_store_memindex(op);
      if (dest != ' ' && dest_is_base)
        use(ins->dreg, dest, here, calls);
      if (vexa_ir::is_call(op)) {
        pin_arguments(ins);
        calls++;
      }
      if (dest != ' ' && !dest_is_base && candidate(ins->dreg)) {
        note_kind(ins->dreg, dest);
        def_block[(size_t)ins->dreg] = here;
        def_calls[(size_t)ins->dreg] = calls;
      }
    }
  }

  VexaType* type_of(int vreg) const {
    bool ref = vreg < cfg->vreg_is_ref_len && cfg->vreg_is_ref[vreg];
    return vexa_metadata_get_builtin_type(ref ? VEXA_TYPE_OBJECT : VEXA_TYPE_I, 0);
  }

  int promote() {
    int count = 0;
    for (int v = VEXA_FIRST_VREG; v < cfg->vreg_counter; v++) {
      if (!crossing[(size_t)v] || pinned[(size_t)v] || !is_int[(size_t)v] || !candidate(v))
        continue;
      if (cfg->verbosity > 2)
        vexaeg_g_printf("VREG R%d lives across a call: made a variable.\n", v);
      vexa_compile_create_var_for_vreg(cfg, type_of(v), OP_LOCAL, v);
      count++;
    }
    return count;
  }
};

}  // namespace

extern "C" int vexa_promote_call_crossing_vregs(VexaCompile* cfg) {
  if (cfg->vreg_counter <= VEXA_FIRST_VREG)
    return 0;
  Walk walk(cfg);
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    walk.block(bb);
  return walk.promote();
}
