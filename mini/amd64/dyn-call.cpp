// Dynamic calls over the call plan. A descriptor keeps the plan of its
// signature; starting a call writes each argument into the register or stack
// slot image its placement names, and finishing it reads the result
// registers back by the return type. Only placements the image can express
// are accepted: values in integer or SSE registers, on the stack, value types
// in registers or by address; shared generic values of variable size are not.
#include "mini/amd64/dyn-call.h"

#include <string.h>

#include <algorithm>

#include "eglib/glib.h"
#include "metadata/loader/type-system.h"
#include "mini/ir/engine-services.h"

// The assembly invoker below reads the buffer by literal byte offsets: 88 for the stack slot
// count, 96 to 136 for the six integer registers, 144 for the first stack slot. Reordering or
// resizing a field means changing the assembly as well, and these checks stop the build when the
// two part ways.
static_assert(offsetof(DynCallBuffer, ret_addr) == 8 && offsetof(DynCallBuffer, sse_slots) == 16 &&
                  offsetof(DynCallBuffer, has_sse_args) == 80 && offsetof(DynCallBuffer, stack_slot_count) == 88 &&
                  offsetof(DynCallBuffer, int_slots) == 96 && sizeof(DynCallBuffer) == 144,
              "the invoker addresses the buffer by these offsets");

namespace {

// Integer argument register number -> its slot (RDI, RSI, RDX, RCX, R8, R9).
int int_slot_of_reg(int reg) {
  // The labels are hardware register encodings while the slots follow argument order, so RCX,
  // encoded as 1, lands in slot 3 and RDI, encoded as 7, in slot 0.
  switch (reg) {
    case 7: return 0;
    case 6: return 1;
    case 2: return 2;
    case 1: return 3;
    case 8: return 4;
    case 9: return 5;
    default: vexaeg_g_error("dynamic call: register %d is no argument register", reg);
  }
}

bool return_storage_supported(int storage) {
  switch (storage) {
    case ArgInIReg: case ArgInFloatReg: case ArgInDoubleReg: case ArgValuetypeInReg: case ArgValuetypeAddrInIReg:
    case ArgNone: return true;
    default: return false;
  }
}

bool is_reference_generic_inst(VexaType* type) {
  // Reads the generic_class member of the type's data without checking the type code, so the type
  // must already be known to be a generic instance.
  return !m_class_is_valuetype(type->data.generic_class->container_class);
}

// The reduced code of a value, generic instances resolved into reference
// (OBJECT) or value type (VALUETYPE).
int value_code(VexaType* type) {
  int code = vexa_arch_reduced_type_code(type);
  if (code == VEXA_TYPE_GENERICINST)
    return is_reference_generic_inst(mini_get_underlying_type(type)) ? VEXA_TYPE_OBJECT : VEXA_TYPE_VALUETYPE;
  // A typed reference is moved like any other value type, so from here on its planned placement
  // alone decides how it travels.
  if (code == VEXA_TYPE_TYPEDBYREF)
    return VEXA_TYPE_VALUETYPE;
  return code;
}

struct Image {
  DynCallBuffer* buf;
  // Indexes 0 to 5 are the integer registers; from 6 on the index runs past int_slots into the
  // stack slots that vexa_arch_dyn_call_get_buf_size reserves directly behind the struct.
  uint64_t* slot(int index) { return &buf->int_slots[index]; }
  void sse(int reg, const void* value, size_t size) {
    // The invoker loads 8 bytes per SSE register, so the slot is cleared first: a 4-byte float
    // then leaves zeros in the upper half instead of old contents.
    buf->sse_slots[reg] = 0;
    memcpy(&buf->sse_slots[reg], value, size);
    buf->has_sse_args = 1;
  }
};

// The integer slot an argument's placement starts at.
int first_slot(const ArgInfo* ainfo) {
  switch (ainfo->storage) {
    case ArgOnStack:
    // Offsets count bytes in the outgoing stack area. Offset 16 gives slot 6 + 2 = 8, which is
    // buffer byte 96 + 64 = 160, the third stack slot after byte 144.
    case ArgValuetypeAddrOnStack: return 6 + ainfo->offset / 8;
    // In this placement the register that carries the address is in pair_regs[0], not in reg,
    // hence the separate case.
    case ArgValuetypeAddrInIReg:
      vexa_assertf(ainfo->pair_storage[0] == ArgInIReg && ainfo->pair_storage[1] == ArgNone,
                   "ainfo->pair_storage [0] == ArgInIReg && ainfo->pair_storage [1] == ArgNone");
      return int_slot_of_reg(ainfo->pair_regs[0]);
    default: return int_slot_of_reg(ainfo->reg);
  }
}

void store_value_type(Image& image, const ArgInfo* ainfo, uint8_t* value) {
  switch (ainfo->storage) {
    case ArgValuetypeAddrInIReg:
    // The callee gets the address of the caller's own value, as no copy is made here. That memory
    // must stay valid until the call returns, and writes by the callee show up in it.
    case ArgValuetypeAddrOnStack: *image.slot(first_slot(ainfo)) = (uint64_t)(uintptr_t)value; return;
    case ArgValuetypeInReg:
      // Each half of the value goes where its own eightbyte was classified. A struct of a 64-bit
      // integer and a double puts bytes 0 to 7 in an integer slot and bytes 8 to 15 in an SSE
      // slot; for an 8-byte struct the second half is ArgNone and is skipped.
      for (int q = 0; q < 2; q++) {
        uint8_t* part = value + 8 * q;
        switch (ainfo->pair_storage[q]) {
          case ArgInIReg: memcpy(image.slot(int_slot_of_reg(ainfo->pair_regs[q])), part, 8); break;
          case ArgInFloatReg: image.sse(ainfo->pair_regs[q], part, 4); break;
          case ArgInDoubleReg: image.sse(ainfo->pair_regs[q], part, 8); break;
          case ArgNone: break;
          default: vexaeg_g_error("dynamic call: eightbyte storage %u should not be reached", ainfo->pair_storage[q]);
        }
      }
      return;
    case ArgOnStack: memcpy(image.slot(first_slot(ainfo)), value, (size_t)ainfo->arg_size / 8 * 8); return;
    default: vexaeg_g_error("dynamic call: value-type storage %d should not be reached", ainfo->storage);
  }
}

void store_argument(Image& image, const ArgInfo* ainfo, VexaType* type, void* arg) {
  bool on_stack = ainfo->storage == ArgOnStack;
  // This test comes before the switch because a by-ref parameter is passed as a pointer whatever
  // type it refers to; switching on the type first would copy the referenced type's width instead.
  if (vexa_type_is_byref_internal(type)) {
    *image.slot(first_slot(ainfo)) = (uint64_t)(uintptr_t)*static_cast<void**>(arg);
    return;
  }
  switch (value_code(type)) {
    // Small integers are widened to the full slot by their signedness: an I1 of -1 fills all 64
    // bits with ones, while a U1 of 255 is stored as 255.
    case VEXA_TYPE_I1: *image.slot(first_slot(ainfo)) = (uint64_t)(int64_t)*static_cast<int8_t*>(arg); return;
    case VEXA_TYPE_I2: *image.slot(first_slot(ainfo)) = (uint64_t)(int64_t)*static_cast<int16_t*>(arg); return;
    case VEXA_TYPE_I4: *image.slot(first_slot(ainfo)) = (uint64_t)(int64_t)*static_cast<int32_t*>(arg); return;
    case VEXA_TYPE_U1: *image.slot(first_slot(ainfo)) = *static_cast<uint8_t*>(arg); return;
    case VEXA_TYPE_U2: *image.slot(first_slot(ainfo)) = *static_cast<uint16_t*>(arg); return;
    case VEXA_TYPE_U4: *image.slot(first_slot(ainfo)) = *static_cast<uint32_t*>(arg); return;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT: memcpy(image.slot(first_slot(ainfo)), arg, 8); return;
    case VEXA_TYPE_R4:
      // The same float goes to one of two images: a stack argument uses an ordinary 8-byte slot,
      // cleared first since only 4 bytes are written, and does not set has_sse_args.
      if (on_stack) {
        *image.slot(first_slot(ainfo)) = 0;
        memcpy(image.slot(first_slot(ainfo)), arg, 4);
      } else {
        image.sse(ainfo->reg, arg, 4);
      }
      return;
    case VEXA_TYPE_R8:
      if (on_stack)
        memcpy(image.slot(first_slot(ainfo)), arg, 8);
      else
        image.sse(ainfo->reg, arg, 8);
      return;
    case VEXA_TYPE_VALUETYPE: store_value_type(image, ainfo, static_cast<uint8_t*>(arg)); return;
    default: vexaeg_g_error("dynamic call: argument type 0x%x should not be reached", type->type);
  }
}

void finish_value_type(const ArgInfo* ret, DynCallBuffer* buf, uint8_t* out) {
  switch (ret->storage) {
    case ArgValuetypeAddrInIReg:
    case ArgGsharedvtVariableInReg: return;  // the callee wrote the buffer
    case ArgValuetypeInReg: break;
    default: vexa_assertf(ret->storage == ArgValuetypeInReg, "ainfo->storage == ArgValuetypeInReg");
  }
  // The first eightbyte comes back in RAX or XMM0, which the invoker has stored in result and
  // sse_slots[0].
  switch (ret->pair_storage[0]) {
    case ArgInIReg: memcpy(out, &buf->result, 8); break;
    case ArgInDoubleReg: memcpy(out, &buf->sse_slots[0], 8); break;
    case ArgNone: return;
    default: vexaeg_g_error("dynamic call: return eightbyte storage %u should not be reached", ret->pair_storage[0]);
  }
  switch (ret->pair_storage[1]) {
    case ArgInDoubleReg: memcpy(out + 8, &buf->sse_slots[1], 8); break;
    case ArgNone: break;
    default: vexaeg_g_error("dynamic call: return eightbyte storage %u should not be reached", ret->pair_storage[1]);
  }
}

}  // namespace

extern "C" {

DynCallDescriptor* vexa_arch_dyn_call_prepare(VexaMethodSignature* sig) {
  // The plan belongs to the descriptor once it is returned and is freed with it, or freed right
  // here when unsupported. The signature is only pointed to, so it must outlive the descriptor.
  CallInfo* cinfo = get_call_info(nullptr, sig);
  bool supported = !cinfo->stack_too_large && return_storage_supported(cinfo->ret.storage);
  int32_t slots = 0;
  for (int i = 0; supported && i < cinfo->arg_count; i++) {
    const ArgInfo& a = cinfo->args[i];
    // This relies on the order of the storage enum: every kind numbered after
    // ArgValuetypeAddrOnStack is refused, so a new kind has to be placed in the enum with this
    // test in mind.
    if (a.storage > ArgValuetypeAddrOnStack)
      supported = false;
    else if (a.storage == ArgOnStack || a.storage == ArgValuetypeAddrOnStack)
      slots = std::max(slots, a.offset / 8 + (a.storage == ArgOnStack ? std::max(a.arg_size, 8) : 8) / 8);
  }
  if (!supported) {
    vexaeg_g_free(cinfo);
    return nullptr;
  }
  auto* info = static_cast<DynCallDescriptor*>(vexaeg_malloc0(sizeof(DynCallDescriptor)));
  info->sig = sig;
  info->cinfo = cinfo;
  // The slot count is the end of the furthest stack argument, rounded up to even. A 24-byte struct
  // at offset 8 ends at 1 + 3 = 4 slots and stays 4, while 5 would become 6; an odd count would
  // misalign RSP at the call.
  info->stack_slots = (slots + 1) / 2 * 2;
  return info;
}

void vexa_arch_dyn_call_free(DynCallDescriptor* info) {
  if (!info)
    return;
  vexaeg_g_free(info->cinfo);
  vexaeg_g_free(info);
}

size_t vexa_arch_dyn_call_get_buf_size(DynCallDescriptor* info) {
  // With 4 stack slots this is 144 + 32 = 176 bytes.
  return sizeof(DynCallBuffer) + 8 * (size_t)info->stack_slots;
}

void vexa_arch_start_dyn_call(DynCallDescriptor* info, void** args, uint8_t* ret, uint8_t* buf) {
  Image image{reinterpret_cast<DynCallBuffer*>(buf)};
  CallInfo* cinfo = info->cinfo;
  VexaMethodSignature* sig = info->sig;
  // The SSE slots and has_sse_args are not reset here, which is why the buffer has to arrive
  // zeroed: a flag left from an earlier use would make the invoker load stale XMM values.
  image.buf->result = 0;
  image.buf->ret_addr = (uint64_t)(uintptr_t)ret;
  image.buf->stack_slot_count = (uint64_t)info->stack_slots;
  int a = 0, p = 0;
  // The first argument takes RDI ahead of the hidden return address, either because it is `this`
  // or because the plan puts the return address second. Without `this` that argument is parameter
  // 0, so p starts at 1 and the loop below does not store it again.
  if (sig->hasthis || cinfo->vret_arg_pos == 1) {
    image.buf->int_slots[0] = (uint64_t)(uintptr_t)*static_cast<void**>(args[0]);
    a = 1;
    p = sig->hasthis ? 0 : 1;
  }
  // The hidden address takes the next free integer slot: RSI when the block above filled RDI,
  // otherwise RDI itself. It uses no entry of args, so a is not advanced.
  if (cinfo->ret.storage == ArgValuetypeAddrInIReg || cinfo->ret.storage == ArgGsharedvtVariableInReg)
    image.buf->int_slots[a] = (uint64_t)(uintptr_t)ret;
  // The plan's argument records count `this` as argument 0.
  int base = sig->hasthis ? 1 : 0;
  for (; p < sig->param_count; p++, a++)
    store_argument(image, &cinfo->args[base + p], sig->params[p], args[a]);
}

void vexa_arch_finish_dyn_call(DynCallDescriptor* info, uint8_t* buf) {
  auto* b = reinterpret_cast<DynCallBuffer*>(buf);
  auto* out = reinterpret_cast<uint8_t*>((uintptr_t)b->ret_addr);
  VexaType* ret = info->sig->ret;
  // As with arguments, by-ref is tested first: RAX holds a pointer, and all 8 bytes are stored
  // whatever the referenced type is.
  if (vexa_type_is_byref_internal(ret)) {
    memcpy(out, &b->result, 8);
    return;
  }
  switch (value_code(ret)) {
    // Even a void call writes 8 zero bytes, so ret must point to at least that much writable
    // memory.
    case VEXA_TYPE_VOID: memset(out, 0, 8); return;
    // Little-endian order puts the low byte of RAX first in result, so copying 1, 2 or 4 bytes
    // truncates correctly. Bytes of the destination beyond that width keep their old contents.
    case VEXA_TYPE_I1: case VEXA_TYPE_U1: memcpy(out, &b->result, 1); return;
    case VEXA_TYPE_I2: case VEXA_TYPE_U2: memcpy(out, &b->result, 2); return;
    case VEXA_TYPE_I4: case VEXA_TYPE_U4: memcpy(out, &b->result, 4); return;
    case VEXA_TYPE_I8: case VEXA_TYPE_U8: case VEXA_TYPE_I: case VEXA_TYPE_U: case VEXA_TYPE_PTR:
    case VEXA_TYPE_FNPTR: case VEXA_TYPE_OBJECT: memcpy(out, &b->result, 8); return;
    case VEXA_TYPE_R4: memcpy(out, &b->sse_slots[0], 4); return;
    case VEXA_TYPE_R8: memcpy(out, &b->sse_slots[0], 8); return;
    case VEXA_TYPE_VALUETYPE: finish_value_type(&info->cinfo->ret, b, out); return;
    default: vexaeg_g_error("dynamic call: return type 0x%x should not be reached", ret->type);
  }
}

}  // extern "C"

// The invoker: RBX keeps the buffer across the call; the stack slots are
// copied below the frame (an even count keeps RSP 16-byte aligned at the
// call); XMM0-7 are loaded only when an SSE slot was filled.
asm(R"(
    .text
    .globl vexa_amd64_dyn_call_invoke
    .type vexa_amd64_dyn_call_invoke, @function
vexa_amd64_dyn_call_invoke:
    .cfi_startproc
    pushq %rbp
    .cfi_def_cfa_offset 16
    .cfi_offset %rbp, -16
    movq %rsp, %rbp
    .cfi_def_cfa_register %rbp
    pushq %rbx
    pushq %r12
    .cfi_offset %rbx, -24
    .cfi_offset %r12, -32
    movq %rdi, %rbx
    movq %rsi, %r11
    movq 88(%rbx), %rcx
    leaq (,%rcx,8), %rax
    subq %rax, %rsp
    xorl %edx, %edx
1:  cmpq %rcx, %rdx
    jae 2f
    movq 144(%rbx,%rdx,8), %rax
    movq %rax, (%rsp,%rdx,8)
    incq %rdx
    jmp 1b
2:  cmpq $0, 80(%rbx)
    je 3f
    movsd 16(%rbx), %xmm0
    movsd 24(%rbx), %xmm1
    movsd 32(%rbx), %xmm2
    movsd 40(%rbx), %xmm3
    movsd 48(%rbx), %xmm4
    movsd 56(%rbx), %xmm5
    movsd 64(%rbx), %xmm6
    movsd 72(%rbx), %xmm7
3:  movq 96(%rbx), %rdi
    movq 104(%rbx), %rsi
    movq 112(%rbx), %rdx
    movq 120(%rbx), %rcx
    movq 128(%rbx), %r8
    movq 136(%rbx), %r9
    movl $8, %eax
    call *%r11
    movq %rax, 0(%rbx)
    movsd %xmm0, 16(%rbx)
    movsd %xmm1, 24(%rbx)
    leaq -16(%rbp), %rsp
    popq %r12
    popq %rbx
    popq %rbp
    .cfi_def_cfa %rsp, 8
    ret
    .cfi_endproc
    .size vexa_amd64_dyn_call_invoke, .-vexa_amd64_dyn_call_invoke
)");
