// Calls between ordinary code and gsharedvt code on x86-64: the plan that
// maps each argument slot of the caller onto the callee's, and the run-time
// half of the trampoline that carries a plan out (the trampoline itself is
// emitted with the other trampolines, mini/amd64/trampolines-gsharedvt.cpp).
#include "mini/amd64/gsharedvt.h"

#include <string.h>

#include <algorithm>
#include <vector>

#include "eglib/glib.h"
#include "metadata/loader/memory-manager.h"
#include "metadata/loader/type-identity.h"
#include "mini/amd64/encoder.h"
#include "mini/ir/engine-services.h"
#include "utils/assert-text.h"

namespace {

using amd64::Reg;

constexpr int kSlotBytes = 8;
constexpr int kCallerStackSlot = 16;  // first stack argument in the caller's area
constexpr int kCalleeStackSlot = 14;  // first stack argument in the callee's area
// XMM slots follow the six integer registers, so XMM2 is slot 6 + 2 = 8.
constexpr int kFirstXmmSlot = 6;

// Slots follow the argument-passing order, not the hardware numbers of the registers, hence the
// explicit table. Any other register ends in the error, which also catches a placement this file
// can't describe.
int reg_to_slot(int reg) {
  switch ((Reg)reg) {
    case Reg::rdi: return 0;
    case Reg::rsi: return 1;
    case Reg::rdx: return 2;
    case Reg::rcx: return 3;
    case Reg::r8: return 4;
    case Reg::r9: return 5;
    default: vexaeg_g_error("Invalid argument register number %d", reg);
  }
}

// The same byte offset lands on different slots on the two sides: offset 16 is slot 2 + 16 = 18 in
// the caller's area and 2 + 14 = 16 in the callee's.
int stack_slot(const ArgInfo* ainfo, bool source) {
  return ainfo->offset / kSlotBytes + (source ? kCallerStackSlot : kCalleeStackSlot);
}

const char* storage_name(int storage) {
  switch (storage) {
    case ArgOnStack: return "ArgOnStack";
    case ArgValuetypeAddrOnStack: return "ArgValuetypeAddrOnStack";
    case ArgGSharedVtInReg: return "ArgGSharedVtInReg";
    case ArgGSharedVtOnStack: return "ArgGSharedVtOnStack";
    case ArgNone: return "ArgNone";
    default: return "unknown";
  }
}

// The conversion that loads a small integer through an address, by the
// destination's size and signedness.
int narrowed(int conversion, const ArgInfo* dst) {
  // Only a load through an address depends on the width of the value. A plain word copy reading 8
  // bytes would take in whatever lies beside a 1-, 2- or 4-byte variable, so those sizes get their
  // own codes; other sizes keep the word copy and its count.
  if (conversion != GSHAREDVT_ARG_BYREF_TO_BYVAL)
    return conversion;
  switch (dst->small_size) {
    case 1: return dst->is_signed ? GSHAREDVT_ARG_BYREF_TO_BYVAL_I1 : GSHAREDVT_ARG_BYREF_TO_BYVAL_U1;
    case 2: return dst->is_signed ? GSHAREDVT_ARG_BYREF_TO_BYVAL_I2 : GSHAREDVT_ARG_BYREF_TO_BYVAL_U2;
    case 4: return dst->is_signed ? GSHAREDVT_ARG_BYREF_TO_BYVAL_I4 : GSHAREDVT_ARG_BYREF_TO_BYVAL_U4;
    default: return conversion;
  }
}

// Appends the moves of one argument.
void plan_argument(std::vector<int32_t>& moves, const ArgInfo* src, const ArgInfo* dst) {
  int* src_slots = nullptr;
  int* dst_slots = nullptr;
  int nsrc, ndst;
  int conversion = GSHAREDVT_ARG_NONE, count = 0;

  // This test and the `<=` tests below rely on the order of the storage enumerators, so a new
  // storage kind must be placed with them in mind.
  if (src->storage > ArgGSharedVtOnStack)
    vexaeg_g_error("Gsharedvt can't handle source arg type %d", (int)src->storage);
  if (src->storage == ArgGSharedVtInReg || src->storage == ArgGSharedVtOnStack) {
    // A gsharedvt source is a single slot holding the address of the value, however large the
    // value is.
    nsrc = 1;
    src_slots = vexaeg_new0(int, 1);
    src_slots[0] = src->storage == ArgGSharedVtInReg ? reg_to_slot(src->reg) : stack_slot(src, true);
    switch (dst->storage) {
      case ArgInIReg: case ArgInFloatReg: case ArgInDoubleReg:
        conversion = GSHAREDVT_ARG_BYREF_TO_BYVAL;
        count = 1;
        break;
      case ArgOnStack:
        vexa_assert_text(dst->arg_size % kSlotBytes == 0, "dst_info->arg_size % SLOT_BYTE_SIZE == 0");
        conversion = GSHAREDVT_ARG_BYREF_TO_BYVAL;
        // A 24-byte value gives a count of 3: one move then fills three consecutive callee slots,
        // which is why whole slots are required above.
        count = dst->arg_size / kSlotBytes;
        break;
      case ArgValuetypeInReg:
        conversion = GSHAREDVT_ARG_BYREF_TO_BYVAL;
        count = dst->nregs;
        break;
      default:
        break;  // by address on both sides: the address is copied
    }
  } else {
    nsrc = get_arg_slots(const_cast<ArgInfo*>(src), &src_slots, 1);
  }

  if (dst->storage == ArgGSharedVtInReg || dst->storage == ArgGSharedVtOnStack) {
    // A gsharedvt placement on both sides is refused; one side of the pair has to be ordinary.
    vexa_assert_text(src->storage <= ArgValuetypeAddrOnStack, "src_info->storage <= ArgValuetypeAddrOnStack");
    ndst = 1;
    dst_slots = vexaeg_new0(int, 1);
    dst_slots[0] = dst->storage == ArgGSharedVtInReg ? reg_to_slot(dst->reg) : stack_slot(dst, false);
    // A by-value source is passed as the address of its first slot in the caller's area. A source
    // that is already an address is copied as it stands, since taking its slot's address would add
    // a level of indirection.
    conversion = src->storage <= ArgValuetypeInReg ? GSHAREDVT_ARG_BYVAL_TO_BYREF : GSHAREDVT_ARG_NONE;
  } else {
    if (dst->storage > ArgValuetypeAddrOnStack)
      vexaeg_g_error("Gsharedvt can't handle dest arg type %d", (int)dst->storage);
    ndst = get_arg_slots(const_cast<ArgInfo*>(dst), &dst_slots, 0);
    // The conversion is still GSHAREDVT_ARG_NONE here unless the source was gsharedvt, so
    // narrowing leaves moves between two ordinary placements alone.
    conversion = narrowed(conversion, dst);
  }

  // Only the first slot carries the conversion and count; further slots are plain copies. Slot 16
  // with conversion 2 and count 3 becomes 0x03020010. An argument without slots has no word to
  // mark.
  if (nsrc > 0)
    src_slots[0] |= (conversion << 16) | (count << 24);
  // The shorter side decides: two source slots passed by address need one move, and so does an
  // address expanded into three stack slots, because its count covers the rest.
  for (int j = 0; j < std::min(nsrc, ndst); ++j) {
    moves.push_back(src_slots[j]);
    moves.push_back(dst_slots[j]);
  }
  vexaeg_g_free(src_slots);
  vexaeg_g_free(dst_slots);
}

// The conversion of an integer result the gsharedvt side writes to memory.
int integer_ret_conversion(VexaType* ret, bool is_in) {
  // Byref is tested before the type is looked at, so a byref result is treated as a full register
  // and never reaches the size switch.
  if (!is_in || ret->byref__)
    return GSHAREDVT_RET_IREGS_1;
  VexaType* t = mini_get_underlying_type(ret);
  switch (t->type) {
    case VEXA_TYPE_I1: return GSHAREDVT_RET_I1;
    case VEXA_TYPE_U1: return GSHAREDVT_RET_U1;
    case VEXA_TYPE_I2: return GSHAREDVT_RET_I2;
    case VEXA_TYPE_U2: return GSHAREDVT_RET_U2;
    case VEXA_TYPE_I4: return GSHAREDVT_RET_I4;
    case VEXA_TYPE_U4: return GSHAREDVT_RET_U4;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT:
      return GSHAREDVT_RET_IREG;
    case VEXA_TYPE_GENERICINST:
      // A generic instance is accepted here only as a reference, which fills one register.
      vexa_assert_text(!vexa_type_generic_inst_is_valuetype(t), "!vexa_type_generic_inst_is_valuetype (ret)");
      return GSHAREDVT_RET_IREG;
    default:
      vexaeg_g_error("Gsharedvt can't handle dst type [%d]", (int)t->type);
  }
}

}  // namespace

extern "C" {

// Turns one placement into consecutive or per-register slot numbers, in the order of the value's
// words. The source flag matters for stack placements only, as register slots are numbered alike
// in both areas.
int get_arg_slots(ArgInfo* ainfo, int** out_slots, int is_source_argument) {
  int* slots;
  int n;
  switch (ainfo->storage) {
    case ArgInIReg:
    case ArgValuetypeAddrInIReg:
      n = 1;
      slots = vexaeg_new0(int, 1);
      slots[0] = reg_to_slot(ainfo->reg);
      break;
    case ArgInFloatReg:
    case ArgInDoubleReg:
      n = 1;
      slots = vexaeg_new0(int, 1);
      slots[0] = kFirstXmmSlot + ainfo->reg;
      break;
    case ArgOnStack: {
      n = ainfo->arg_size / kSlotBytes;
      // At least one element is allocated, so the caller gets an array to free even when the count
      // is 0.
      slots = vexaeg_new0(int, n > 0 ? n : 1);
      int first = stack_slot(ainfo, is_source_argument != 0);
      for (int i = 0; i < n; ++i)
        slots[i] = first + i;
      break;
    }
    case ArgValuetypeInReg:
      n = ainfo->nregs;
      slots = vexaeg_new0(int, n > 0 ? n : 1);
      // The registers of a split value need not be neighbours, so each is looked up; only integer
      // argument registers are accepted.
      for (int i = 0; i < n; ++i)
        slots[i] = reg_to_slot(ainfo->pair_regs[i]);
      break;
    case ArgValuetypeAddrOnStack:
      n = 1;
      slots = vexaeg_new0(int, 1);
      slots[0] = stack_slot(ainfo, is_source_argument != 0);
      break;
    default:
      vexa_assert_not_reached();
  }
  *out_slots = slots;
  return n;
}

// Lays out both signatures, lets the direction decide which is source and which destination,
// collects the moves in a vector and only then allocates the plan, because its size depends on
// their number.
GSharedVtCallPlan* vexa_arch_get_gsharedvt_call_info(VexaMemoryManager* mem_manager, void* addr,
                                                     VexaMethodSignature* normal_sig,
                                                     VexaMethodSignature* gsharedvt_sig, int gsharedvt_in,
                                                     int32_t vcall_offset, int calli) {
  CallInfo* cinfo = vexa_arch_get_call_info(nullptr, normal_sig);
  CallInfo* gcinfo = vexa_arch_get_call_info(nullptr, gsharedvt_sig);
  CallInfo* src = gsharedvt_in ? cinfo : gcinfo;
  CallInfo* dst = gsharedvt_in ? gcinfo : cinfo;
  vexa_assert_text(cinfo->arg_count == gcinfo->arg_count, "cinfo->nargs == gcinfo->nargs");

  std::vector<int32_t> moves;
  for (int i = 0; i < cinfo->arg_count; ++i)
    plan_argument(moves, &src->args[i], &dst->args[i]);

  // The hidden result address is not among the arguments, so it gets its own move. With no
  // conversion bits set it is copied as a plain word, and the gsharedvt side writes straight into
  // the ordinary caller's buffer.
  if (cinfo->ret.storage == ArgValuetypeAddrInIReg) {
    vexa_assert_text(gcinfo->ret.storage == ArgValuetypeAddrInIReg || gcinfo->ret.storage == ArgGsharedvtVariableInReg,
                     "gcinfo->ret.storage == ArgValuetypeAddrInIReg || gcinfo->ret.storage == ArgGsharedvtVariableInReg");
    moves.push_back(reg_to_slot(src->ret.reg));
    moves.push_back(reg_to_slot(dst->ret.reg));
  }

  int32_t move_count = (int32_t)(moves.size() / 2);
  // The moves sit directly behind the header, two 32-bit words each: three moves add 24 bytes.
  size_t bytes = sizeof(GSharedVtCallPlan) + moves.size() * sizeof(int32_t);
  auto* info = (GSharedVtCallPlan*)(mem_manager ? vexa_mem_manager_alloc0(mem_manager, (uint32_t)bytes)
                                                : vexaeg_malloc0(bytes));
  info->target = addr;
  info->ret_conversion = GSHAREDVT_RET_NONE;
  info->callee_stack_size = (int32_t)dst->stack_usage;
  info->is_in = gsharedvt_in ? 1 : 0;
  info->vret_slot = -1;
  info->is_indirect = calli ? 1 : 0;
  info->virtual_offset = vcall_offset;
  info->move_count = move_count;
  if (!moves.empty())
    memcpy(info->moves, moves.data(), moves.size() * sizeof(int32_t));

  // A result conversion is needed only when the gsharedvt side returns through an address.
  // Otherwise the code stays GSHAREDVT_RET_NONE and vret_reg_slot is set to -1.
  if (gcinfo->ret.storage == ArgGsharedvtVariableInReg) {
    info->vret_reg_slot = reg_to_slot(gcinfo->ret.reg);
    switch (cinfo->ret.storage) {
      case ArgInIReg:
        info->ret_conversion = integer_ret_conversion(normal_sig->ret, gsharedvt_in != 0);
        break;
      case ArgInFloatReg:
      case ArgInDoubleReg:
        info->ret_conversion = GSHAREDVT_RET_R8;
        break;
      case ArgValuetypeInReg:
        vexa_assert_text(cinfo->ret.nregs == 1, "cinfo->ret.nregs == 1");
        // With the single register asserted above this is 7 + 1, GSHAREDVT_RET_IREGS_1.
        info->ret_conversion = GSHAREDVT_RET_IREG + cinfo->ret.nregs;
        break;
      // Both sides use a result address, which the extra move above already passes on.
      case ArgValuetypeAddrInIReg:
        break;
      default:
        vexaeg_g_error("Can't marshal return of storage [%d] %s", (int)cinfo->ret.storage,
                       storage_name(cinfo->ret.storage));
    }
    if (gsharedvt_in && cinfo->ret.storage != ArgValuetypeAddrInIReg) {
      // The ordinary caller has no result buffer: the callee writes into a
      // slot reserved past the outgoing arguments.
      int align;
      // Must be computed before the size grows. With 32 bytes of outgoing arguments, slots 14 to
      // 17 are taken and the result starts at 32 / 8 + 14 = 18.
      info->vret_slot = info->callee_stack_size / kSlotBytes + kCalleeStackSlot;
      info->callee_stack_size += vexa_type_stack_size_internal(normal_sig->ret, &align, 0) + kSlotBytes;
    }
  } else {
    info->vret_reg_slot = -1;
  }
  // Rounds up to the 16-byte stack alignment that x86-64 calls require: 40 becomes 48, while 48
  // stays.
  info->callee_stack_size = (info->callee_stack_size + 15) & ~15;

  // The plan holds copies of numbers only, so both layouts can go.
  vexaeg_g_free(cinfo);
  vexaeg_g_free(gcinfo);
  return info;
}

void* vexa_amd64_start_gsharedvt_call(GSharedVtCallPlan* info, uint64_t* caller, uint64_t* callee,
                                      void* mrgctx_reg) {
  if (info->vret_slot != -1) {
    vexa_assert_text(info->vret_slot, "info->vret_slot");
    // Gives the callee the address of the reserved slot in the register where it expects its
    // result buffer.
    callee[info->vret_reg_slot] = (uint64_t)(uintptr_t)&callee[info->vret_slot];
  }
  for (int32_t i = 0; i < info->move_count; ++i) {
    // Unsigned, so that shifting the count down from the top byte can't bring in sign bits.
    // 0x03020010 splits into slot 16, conversion 2 and count 3.
    uint32_t src = (uint32_t)info->moves[i * 2];
    int dst = info->moves[i * 2 + 1];
    int src_slot = (int)(src & 0xffff);
    int conversion = (int)((src >> 16) & 0xff);
    int count = (int)(src >> 24);
    // Meaningful only for the by-address conversions; in the other cases the slot may hold any
    // value, and this pointer is not followed.
    const void* from = (const void*)(uintptr_t)caller[src_slot];
    switch (conversion) {
      case GSHAREDVT_ARG_NONE: callee[dst] = caller[src_slot]; break;
      // The callee works on the caller's saved slot itself, so that area must stay in place until
      // the call is over.
      case GSHAREDVT_ARG_BYVAL_TO_BYREF: callee[dst] = (uint64_t)(uintptr_t)&caller[src_slot]; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL: memcpy(&callee[dst], from, (size_t)count * kSlotBytes); break;
      // Signed loads fill the whole slot with the sign: a byte 0xFF becomes -1 here, but 255 in
      // the unsigned case below.
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_I1: callee[dst] = (uint64_t)(int64_t)*(const int8_t*)from; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_U1: callee[dst] = *(const uint8_t*)from; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_I2: callee[dst] = (uint64_t)(int64_t)*(const int16_t*)from; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_U2: callee[dst] = *(const uint16_t*)from; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_I4: callee[dst] = (uint64_t)(int64_t)*(const int32_t*)from; break;
      case GSHAREDVT_ARG_BYREF_TO_BYVAL_U4: callee[dst] = *(const uint32_t*)from; break;
      default: vexaeg_g_error("cant handle arg marshal %d\n", conversion);
    }
  }
  // A virtual call is resolved from the receiver on each call, and takes precedence over both the
  // indirect and the fixed target.
  if (info->virtual_offset != -1) {
    auto* obj = (uint8_t*)(uintptr_t)caller[0];
    if (info->virtual_offset == -2)
      return *(void**)(obj + 2 * sizeof(void*) + sizeof(void*));  // the delegate's invoke-code word
    // The first word of the object is its vtable; the offset counts bytes, not entries.
    auto* vtable = *(uint8_t**)obj;
    return *(void**)(vtable + info->virtual_offset);
  }
  return info->is_indirect ? mrgctx_reg : info->target;
}

}  // extern "C"
