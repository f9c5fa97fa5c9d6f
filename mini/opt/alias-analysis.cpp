// Local alias analysis. Taking a local's address (`ldaddr`) forces the local
// into memory, yet the address is often used only for plain loads and stores
// at offset 0 in the same block. Per block, a table maps each register known
// to hold a variable's address (the `ldaddr` result and its copies) to that
// `ldaddr`; loads and stores through such a register of the variable's own
// type become register moves (or a coercion, or a constant for an immediate
// store) of the variable's register, and null checks of it go. Passing the
// address to a call ends its tracking in the block (it escapes there).
//
// When something changed, dead-code elimination removes the `ldaddr`s left
// without uses, and the variables whose addresses no longer appear lose
// their address-taken mark (a few rounds, since each round's clean-up can
// free more).
#include "mini/opt/alias-analysis.h"

#include <stdio.h>

#include <unordered_map>

#include "metadata/types/method.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-services.h"
#include "mini/opt/local-deadce.h"

namespace {

using AddressTable = std::unordered_map<int, VexaInst*>;  // vreg -> its ldaddr

constexpr int kCleanupRounds = 3;

bool is_aliasable_load(int op) { return (op >= OP_LOAD_MEMBASE && op <= OP_LOADR8_MEMBASE) || op == OP_LOADV_MEMBASE; }
bool is_aliasable_store(int op) {
  return (op >= OP_STORE_MEMBASE_REG && op <= OP_STORER8_MEMBASE_REG) || op == OP_STOREV_MEMBASE;
}
bool is_imm_store(int op) {
  return op == OP_STORE_MEMBASE_IMM || op == OP_STOREI8_MEMBASE_IMM || op == OP_STOREI4_MEMBASE_IMM;
}

VexaInst* variable_of(VexaInst* ldaddr) { return (VexaInst*)ldaddr->inst_p0; }

void trace(VexaCompile* cfg, const char* what, VexaInst* ins) {
  if (cfg->verbosity < 3)
    return;
  printf("%s", what);
  vexa_print_ins(ins);
}

// The narrowing a store into a variable of this type implies, or 0.
int store_coercion(VexaType* type) {
  if (vexa_type_is_byref_internal(type))
    return 0;
  switch (mini_get_underlying_type(type)->type) {
    case VEXA_TYPE_I1: return OP_ICONV_TO_I1;
    case VEXA_TYPE_U1: return OP_ICONV_TO_U1;
    case VEXA_TYPE_I2: return OP_ICONV_TO_I2;
    case VEXA_TYPE_U2: return OP_ICONV_TO_U2;
    default: return 0;
  }
}

bool forward_load(VexaCompile* cfg, VexaInst* ins, VexaInst* var) {
  trace(cfg, "Found candidate load:", ins);
  int expected = vexa_type_to_load_membase(cfg, var->inst_vtype);
  if (ins->opcode == OP_LOADV_MEMBASE && ins->klass != var->klass) {
    if (cfg->verbosity >= 3)
      printf("Incompatible load_vtype classes\n");
    return false;
  }
  if (ins->opcode != expected) {
    if (cfg->verbosity >= 3)
      printf("Incompatible load type: expected %s but got %s\n", vexa_inst_name(expected), vexa_inst_name(ins->opcode));
    return false;
  }
  ins->opcode = (uint16_t)vexa_type_to_regmove(cfg, var->inst_vtype);
  mini_type_to_eval_stack_type(cfg, var->inst_vtype, ins);
  ins->sreg1 = var->dreg;
  ins->inst_offset = 0;
  trace(cfg, "mem2reg replacing: ", ins);
  return true;
}

bool forward_store(VexaCompile* cfg, VexaInst* ins, VexaInst* var) {
  trace(cfg, "Found candidate store:", ins);
  int expected = vexa_type_to_store_membase(cfg, var->inst_vtype);
  if (ins->opcode == OP_STOREV_MEMBASE && ins->klass != var->klass) {
    if (cfg->verbosity >= 3)
      printf("Incompatible store_vtype classes\n");
    return false;
  }
  if (ins->opcode != expected) {
    if (cfg->verbosity >= 3)
      printf("Incompatible store_reg type: expected %s but got %s\n", vexa_inst_name(expected),
             vexa_inst_name(ins->opcode));
    return false;
  }
  int coerce = store_coercion(var->inst_vtype);
  ins->opcode = (uint16_t)(coerce ? coerce : vexa_type_to_regmove(cfg, var->inst_vtype));
  mini_type_to_eval_stack_type(cfg, var->inst_vtype, ins);
  ins->dreg = var->dreg;
  ins->inst_offset = 0;
  return true;
}

bool forward_imm_store(VexaCompile* cfg, VexaInst* ins, VexaInst* var) {
  int stack_type = mini_type_to_stack_type(cfg, var->inst_vtype);
  bool wide = ins->opcode != OP_STOREI4_MEMBASE_IMM;
  if (wide && stack_type != STACK_I8 && stack_type != STACK_PTR && stack_type != STACK_MP) {
    if (cfg->verbosity >= 3)
      printf("Incompatible variable of size != 8\n");
    return false;
  }
  if (!wide && stack_type != STACK_I4) {
    if (cfg->verbosity >= 3)
      printf("Incompatible variable of size != 4\n");
    return false;
  }
  trace(cfg, "Found candidate store-imm:", ins);
  int store = vexa_type_to_store_membase(cfg, var->inst_vtype);
  if (store == OP_STOREX_MEMBASE || store == OP_STOREV_MEMBASE)
    return false;
  int64_t value = ins->inst_imm;
  ins->opcode = (uint16_t)(wide ? OP_I8CONST : OP_ICONST);
  ins->type = (uint8_t)(wide ? STACK_I8 : STACK_I4);
  ins->dreg = var->dreg;
  ins->sreg1 = ins->sreg2 = ins->sreg3 = -1;
  ins->inst_c0 = value;
  ins->inst_imm = 0;
  return true;
}

// Forwards the accesses of one block; true when something changed.
bool forward_block(VexaCompile* cfg, VexaBasicBlock* bb, AddressTable& addresses) {
  addresses.clear();
  bool changed = false;
  auto recorded = [&](int vreg) -> VexaInst* {
    auto it = addresses.find(vreg);
    return it == addresses.end() ? nullptr : it->second;
  };
  for (VexaInst* ins = bb->code; ins; ins = ins->next) {
    int op = ins->opcode;
    if (op == OP_LDADDR) {
      VexaInst* var = variable_of(ins);
      if (!var || (var->flags & VEXA_INST_VOLATILE)) {
        trace(cfg, "Found address to volatile var, can't take it: ", ins);
        addresses.erase(ins->dreg);
        continue;
      }
      addresses[ins->dreg] = ins;
      trace(cfg, "New address: ", ins);
    } else if (op == OP_MOVE) {
      if (VexaInst* a = recorded(ins->sreg1)) {
        addresses[ins->dreg] = a;
        trace(cfg, "New alias: ", ins);
      } else if (addresses.erase(ins->dreg)) {
        trace(cfg, "Killed alias: ", ins);
      }
    } else if (op == OP_CHECK_THIS || op == OP_NOT_NULL) {
      if (recorded(ins->sreg1)) {
        trace(cfg, "Found null check over local: ", ins);
        vexa_nullify_inst(ins);
        changed = true;
      }
    } else if (vexa_ir::is_call(op) || vexa_ir::has(op, IRP_TAILCALL)) {
      for (VexaCallOutArg* arg = ((VexaCallInst*)ins)->out_ireg_args; arg; arg = arg->next) {
        int vreg = (int)(arg->value & 0xffffff);
        if (VexaInst* a = recorded(vreg)) {
          if (cfg->verbosity >= 3)
            printf("Killed alias %d\n", variable_of(a)->dreg);
          addresses.erase(vreg);
        }
      }
    } else if (is_aliasable_load(op) && ins->inst_offset == 0) {
      if (VexaInst* a = recorded(ins->sreg1))
        changed |= forward_load(cfg, ins, variable_of(a));
    } else if (is_aliasable_store(op) && ins->inst_offset == 0) {
      if (VexaInst* a = recorded(ins->dreg)) {
        if (op == OP_STOREV_MEMBASE)
          ins->flags |= VEXA_INST_STORE_TO_STACK;
        changed |= forward_store(cfg, ins, variable_of(a));
      }
    } else if (is_imm_store(op) && ins->inst_offset == 0) {
      if (VexaInst* a = recorded(ins->dreg))
        changed |= forward_imm_store(cfg, ins, variable_of(a));
    }
    // A register overwritten by anything else no longer holds the address:
    // accesses through it afterwards are not the variable's.
    if (ins->opcode != OP_LDADDR && ins->opcode != OP_MOVE && ins->dreg != -1 &&
        !vexa_ir::is_store_membase(ins->opcode) && addresses.erase(ins->dreg))
      trace(cfg, "Killed alias: ", ins);
  }
  return changed;
}

// Clears the address-taken marks, then marks again the variables whose
// address is still taken somewhere; repeats while clean-up frees more.
void recount_address_taken(VexaCompile* cfg) {
  for (int round = 0; round < kCleanupRounds; round++) {
    int kills = 0;
    for (int i = 0; i < cfg->var_count; i++) {
      VexaInst* var = cfg->var_table[i];
      if (var && (var->flags & VEXA_INST_ADDRESS_TAKEN)) {
        var->flags &= (uint8_t)~VEXA_INST_ADDRESS_TAKEN;
        kills++;
        trace(cfg, "Killing :", var);
      }
    }
    if (!kills)
      return;
    int adds = 0;
    for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
      for (VexaInst* ins = bb->code; ins; ins = ins->next) {
        if (ins->opcode != OP_LDADDR || !variable_of(ins))
          continue;
        VexaInst* var = variable_of(ins);
        trace(cfg, "Found op :", ins);
        if (!(var->flags & VEXA_INST_ADDRESS_TAKEN)) {
          var->flags |= VEXA_INST_ADDRESS_TAKEN;
          adds++;
          if (cfg->verbosity >= 2) {
            printf("Restoring :");
            vexa_print_ins(var);
          }
        }
      }
    if (kills <= adds)
      return;
    if (cfg->verbosity >= 3)
      printf("Method: %s\nKills %d Adds %d\n", cfg->method ? vexa_method_get_name(cfg->method) : "", kills, adds);
    vexa_handle_global_vregs(cfg);
    if (cfg->opt & VEXA_OPT_DEADCE)
      vexa_local_deadce(cfg);
    if (adds == 0)
      return;
  }
}

// Whether the method takes any variable's address (the front end marks no
// such unit, so the pass looks).
bool takes_an_address(VexaCompile* cfg) {
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    for (VexaInst* ins = bb->code; ins; ins = ins->next)
      if (ins->opcode == OP_LDADDR)
        return true;
  return false;
}

}  // namespace

extern "C" void vexa_local_alias_analysis(VexaCompile* cfg) {
  if (!takes_an_address(cfg))
    return;
  if (cfg->verbosity >= 3)
    vexa_print_code(cfg, "BEFORE ALIAS_ANALYSIS");
  AddressTable addresses;
  bool changed = false;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb)
    changed |= forward_block(cfg, bb, addresses);
  if (changed) {
    if (cfg->opt & VEXA_OPT_DEADCE)
      vexa_local_deadce(cfg);
    recount_address_taken(cfg);
  }
  if (cfg->verbosity >= 3)
    vexa_print_code(cfg, "AFTER ALIAS_ANALYSIS");
}
