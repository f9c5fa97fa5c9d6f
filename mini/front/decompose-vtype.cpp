// The value-type pass: lowers the instructions that move value types as a
// whole to address arithmetic and memory copies, once the optimiser has run
// over them as single values. A value-type vreg stands for a variable in the
// frame (the variable of the vreg, made on demand); its address is an
// `ldaddr`. Each instruction's replacement is emitted into a scratch block
// and spliced in place of it. An `outarg_vt` asks the back end to expand the
// argument from its variable's address; a call returning a value type in
// RAX becomes a plain call whose result is stored into the variable; any
// other value-type call writes its result through the buffer its arguments
// carry. A value moved into the method's return variable when the method
// returns through the caller's buffer is copied through that buffer. A boxed
// enum becomes the allocation and the store of its value.
#include "mini/front/decompose-vtype.h"

#include <string.h>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "metadata/objects/object-layout.h"
#include "metadata/objects/runtime-vtable.h"
#include "metadata/types/class-record.h"
#include "mini/ir/engine-services.h"
#include "mini/ir/ir-tooling.h"
#include "metadata/services/jit-icall-ids.h"
#include "mini/amd64/arch-services.h"
#include "mini/front/front-internal.h"
#include "mini/front/simd-intrinsics.h"
#include "mini/front/memory-access.h"
#include "mini/ir/ir-services.h"
#include "utils/assert-text.h"

namespace {

VexaInst* emit(VexaCompile* cfg, int opcode, int dreg, int sreg1) {
  VexaInst* ins = vexa_inst_new(cfg, opcode);
  ins->dreg = dreg;
  ins->sreg1 = sreg1;
  vexa_bblock_add_inst(cfg->cbb, ins);
  return ins;
}

VexaInst* variable_of(VexaCompile* cfg, int vreg, VexaClass* klass) {
  if (vreg >= 0 && vreg < cfg->vreg_to_var_len && cfg->vreg_to_var[vreg])
    return cfg->vreg_to_var[vreg];
  return vexa_compile_create_var_for_vreg(cfg, m_class_get_byval_arg(klass), OP_LOCAL, vreg);
}

VexaInst* base_plus(VexaCompile* cfg, int base, int32_t offset) {
  VexaInst* add = emit(cfg, OP_ADD_IMM, vexa_alloc_preg(cfg), base);
  add->inst_imm = offset;
  add->type = STACK_MP;
  return add;
}

// The address a value-type vreg is written at: its variable's, or for the
// method's return variable when the method returns through the caller's
// buffer (`vret_addr` set), that buffer's.
VexaInst* destination(VexaCompile* cfg, int dreg, VexaClass* klass, VexaInst* vret_addr) {
  if (vret_addr && cfg->ret && dreg == cfg->ret->dreg) {
    VexaInst* buffer = emit(cfg, OP_MOVE, vexa_alloc_preg(cfg), vret_addr->dreg);
    buffer->type = STACK_MP;
    return buffer;
  }
  return vexa_front::emit_ldaddr(cfg, variable_of(cfg, dreg, klass));
}

VexaClass* required_class(VexaInst* ins) {
  vexa_assert_text(ins->klass, "ins->klass");
  return ins->klass;
}

int plain_call_opcode(int op, bool fp) {
  switch (op) {
    case OP_VCALL: return fp ? OP_FCALL : OP_CALL;
    case OP_VCALL_REG: return fp ? OP_FCALL_REG : OP_CALL_REG;
    default: return fp ? OP_FCALL_MEMBASE : OP_CALL_MEMBASE;
  }
}

int buffer_call_opcode(int op) {
  switch (op) {
    case OP_VCALL: return OP_VCALL2;
    case OP_VCALL_REG: return OP_VCALL2_REG;
    default: return OP_VCALL2_MEMBASE;
  }
}

// The store of a value of `size` bytes from a register at [addr]: 3 bytes
// go 4 wide and 5 to 7 go 8 wide, which value-type variables (whole 8-byte
// slots) allow.
int store_opcode_for_size(int32_t size) {
  if (size == 1)
    return OP_STOREI1_MEMBASE_REG;
  if (size == 2)
    return OP_STOREI2_MEMBASE_REG;
  if (size <= 4)
    return OP_STOREI4_MEMBASE_REG;
  if (size <= 8)
    return OP_STOREI8_MEMBASE_REG;
  return OP_STORE_MEMBASE_REG;
}

// A call whose value type comes back in RAX: the call into a new vreg, then
// the store into the result's variable.
void call_returning_in_register(VexaCompile* cfg, VexaCallInst* call) {
  VexaCallInst* plain = vexa_call_inst_new(cfg, OP_NOP);
  VexaInst links = plain->inst;
  memcpy(plain, call, sizeof(VexaCallInst));
  plain->inst.next = links.next;
  plain->inst.prev = links.prev;
  plain->inst.opcode = (uint16_t)plain_call_opcode(call->inst.opcode, false);
  plain->inst.dreg = vexa_alloc_ireg(cfg);
  plain->inst.type = STACK_I8;
  vexa_bblock_add_inst(cfg->cbb, &plain->inst);
  VexaInst* var = variable_of(cfg, call->inst.dreg, required_class(&call->inst));
  VexaInst* addr = vexa_front::emit_ldaddr(cfg, var);
  // A native structure larger than its class is stored whole.
  int32_t size = vexa_class_value_size(var->klass, nullptr);
  if (var->backend > size)
    size = var->backend;
  VexaInst* store = emit(cfg, store_opcode_for_size(size), addr->dreg, plain->inst.dreg);
  store->inst_offset = 0;
}

// A box of an enum value (kept whole until here so that the optimiser could
// drop it): a new object of the class with the value stored after its header.
// False, with the compile failed, when the class has no vtable.
bool box_enum(VexaCompile* cfg, VexaInst* ins) {
  VexaClass* klass = required_class(ins);
  VexaVTable* vtable = vexa_class_vtable_checked(klass, cfg->error);
  if (!vtable) {
    cfg->exception_type = VEXA_EXCEPTION_ERROR_RECORD;
    return false;
  }
  VexaInst* value;
  if (ins->opcode == OP_BOX_ICONST) {
    value = emit(cfg, OP_ICONST, vexa_alloc_ireg(cfg), -1);
    value->inst_c0 = ins->inst_c0;
    value->type = STACK_I4;
  } else {
    value = emit(cfg, OP_MOVE, vexa_alloc_ireg(cfg), ins->sreg1);
  }
  VexaInst* address = emit(cfg, OP_I8CONST, vexa_alloc_preg(cfg), -1);
  address->type = STACK_PTR;
  address->inst_p0 = vtable;
  vexa_ir_annotate_patch(cfg, address, VEXA_PATCH_INFO_VTABLE, klass);
  VexaInst* args[1] = {address};
  VexaCallInst* obj = vexa_emit_jit_icall_id(cfg, VEXA_JIT_ICALL_ves_icall_object_new_specific, args);
  obj->inst.dreg = vexa_alloc_ireg_ref(cfg);
  obj->inst.type = STACK_OBJ;
  VexaType* base = vexa_class_enum_basetype_internal(klass);
  VexaInst* store = emit(cfg, vexa_type_to_store_membase(cfg, base), obj->inst.dreg, value->dreg);
  store->inst_offset = VEXA_OBJECT_HEADER_SIZE;
  emit(cfg, OP_MOVE, ins->dreg, obj->inst.dreg)->type = STACK_OBJ;
  return true;
}

// Emits the replacement of ins into the current block; false when ins keeps
// its place (perhaps rewritten in place). *restart asks for another scan of
// the block.
bool lower(VexaCompile* cfg, VexaInst* ins, VexaInst* vret_addr, bool* restart) {
  switch (ins->opcode) {
    case OP_VMOVE: {
      VexaClass* klass = required_class(ins);
      VexaInst* src_var = variable_of(cfg, ins->sreg1, klass);
      VexaInst* src = vexa_front::emit_ldaddr(cfg, src_var);
      if (src_var->backend > 0) {
        // A native structure larger than its class: the copy keeps its size.
        VexaInst* dest_var = variable_of(cfg, ins->dreg, klass);
        dest_var->backend = src_var->backend;
        VexaInst* size = emit(cfg, OP_ICONST, vexa_alloc_ireg(cfg), -1);
        size->type = STACK_I4;
        size->inst_c0 = src_var->backend;
        mini_emit_memory_copy_bytes(cfg, vexa_front::emit_ldaddr(cfg, dest_var), src, size, 0);
        return true;
      }
      mini_emit_memory_copy(cfg, destination(cfg, ins->dreg, klass, vret_addr), src, klass, 0, 0);
      return true;
    }
    case OP_VZERO: {
      VexaClass* klass = required_class(ins);
      mini_emit_initobj(cfg, destination(cfg, ins->dreg, klass, vret_addr), klass);
      if (cfg->compute_gc_maps)
        emit(cfg, OP_GC_LIVENESS_DEF, -1, -1)->inst_c1 = ins->dreg;
      return true;
    }
    case OP_DUMMY_VZERO:
      vexa_nullify_inst(ins);
      return false;
    case OP_STOREV_MEMBASE: {
      VexaClass* klass = required_class(ins);
      vexa_class_value_size(klass, nullptr);
      VexaInst* src = vexa_front::emit_ldaddr(cfg, variable_of(cfg, ins->sreg1, klass));
      mini_emit_memory_copy(cfg, base_plus(cfg, ins->dreg, ins->inst_offset), src, klass, 0, ins->flags);
      return true;
    }
    case OP_LOADV_MEMBASE: {
      VexaClass* klass = required_class(ins);
      VexaInst* dest = destination(cfg, ins->dreg, klass, vret_addr);
      mini_emit_memory_copy(cfg, dest, base_plus(cfg, ins->sreg1, ins->inst_offset), klass, 0, 0);
      return true;
    }
    case OP_OUTARG_VT: {
      VexaClass* klass = required_class(ins);
      VexaInst* src = vexa_front::emit_ldaddr(cfg, variable_of(cfg, ins->sreg1, klass));
      vexa_arch_emit_outarg_vt(cfg, ins, src);
      *restart = true;
      return true;
    }
    case OP_OUTARG_VTRETADDR: {
      auto* call = static_cast<VexaCallInst*>(ins->inst_p1);
      VexaClass* klass = vexa_class_from_vexa_type_internal(call->signature->ret);
      VexaInst* addr = destination(cfg, call->inst.dreg, klass, vret_addr);
      emit(cfg, OP_MOVE, ins->dreg, addr->dreg)->type = STACK_MP;
      return true;
    }
    case OP_VCALL:
    case OP_VCALL_REG:
    case OP_VCALL_MEMBASE: {
      auto* call = reinterpret_cast<VexaCallInst*>(ins);
      if (call->vret_in_reg) {
        call_returning_in_register(cfg, call);
        return true;
      }
      ins->opcode = (uint16_t)buffer_call_opcode(ins->opcode);
      ins->dreg = -1;
      return false;
    }
    case OP_BOX:
    case OP_BOX_ICONST:
      *restart = true;
      return box_enum(cfg, ins);
    case OP_LDTOKEN_FIELD:  // a field handle's load: from here on a plain copy of the handle
      ins->opcode = OP_VMOVE;
      *restart = true;
      return false;
    default: return false;
  }
}

}  // namespace

extern "C" void vexa_decompose_vtype_opts(VexaCompile* cfg) {
  VexaInst* vret_addr = cfg->ret && cfg->ret->type == STACK_VTYPE ? vexa_arch_vret_addr_var(cfg) : nullptr;
  for (VexaBasicBlock* bb = cfg->bb_entry; bb; bb = bb->next_bb) {
    if (cfg->verbosity > 2)
      vexa_print_bb(bb, "BEFORE LOWER-VTYPE-OPTS ");
    auto* scratch = (VexaBasicBlock*)vexa_mempool_alloc0(cfg->mempool, sizeof(VexaBasicBlock));
    scratch->region = bb->region;
    scratch->out_of_line = bb->out_of_line;
    cfg->cbb = scratch;
    for (bool restart = true; restart;) {
      restart = false;
      for (VexaInst *ins = bb->code, *next; ins; ins = next) {
        next = ins->next;
        vexa_simd_decompose_intrinsic(cfg, bb, ins);
        if (!lower(cfg, ins, vret_addr, &restart))
          continue;
        vexa_assert_text(cfg->cbb == scratch, "cfg->cbb == first_bb");
        VexaInst* prev = ins->prev;
        if (scratch->code) {
          vexa_replace_ins(cfg, bb, ins, &prev, scratch, scratch);
        } else {
          vexa_bblock_remove_inst(bb, ins);
        }
        scratch->code = scratch->last_ins = nullptr;
        scratch->out_count = scratch->in_count = 0;
        next = prev ? prev->next : bb->code;
      }
    }
    if (cfg->verbosity > 2)
      vexa_print_bb(bb, "AFTER LOWER-VTYPE-OPTS ");
  }
}
