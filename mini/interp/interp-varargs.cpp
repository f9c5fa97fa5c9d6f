// The variable argument list of a vararg method run by the interpreter. The
// caller's call.vararg leaves the arguments consecutive in its stack area,
// the variable ones after the fixed ones, and names the call-site signature
// and the size of the whole argument area in its last two operands. On
// entry the callee copies the variable ones, before its locals (which share
// their place) are zeroed, into a block on the thread's data stack: the
// signature first, then each argument in its native form at its type's
// alignment. ArgIterator walks that block.
#include "mini/interp/interp-varargs.h"

#include <string.h>

#include "metadata/loader/type-identity.h"
#include "metadata/types/class-internals.h"
#include "mini/interp/interp-opcodes.h"
#include "mini/interp/interp-types.h"

namespace {

constexpr int kCallVarargLength = 6;

int align_up(int value, int align) { return (value + align - 1) & ~(align - 1); }

// The place an argument of `type` takes in the caller's stack area: whole
// slots, vectors on 16 bytes.
int frame_size_of(VexaType* type, int* align) {
  VexaType* t = vexa_type_get_underlying_type(type);
  int size = vexa_type_is_byref_internal(t) ? VINT_STACK_SLOT_SIZE : vexa_interp_type_size(t, vexa_vint_type(t), align);
  if (vexa_type_is_byref_internal(t)) *align = VINT_STACK_SLOT_SIZE;
  return align_up(size, VINT_STACK_SLOT_SIZE);
}

}  // namespace

extern "C" {

void* interp_build_arglist(FrameDataAllocator* data_stack, InterpFrame* frame, int fixed_end, VexaError* error) {
  InterpFrame* caller = frame->parent;
  const uint16_t* after = caller ? caller->ip : nullptr;
  if (!after || caller->imethod->code + kCallVarargLength > after ||
      after[-kCallVarargLength] != VINT_CALL_VARARG) {
    vexa_error_set_invalid_program(error, "%s", "A vararg method was entered without a variable argument list");
    return nullptr;
  }
  auto* csig = static_cast<VexaMethodSignature*>(caller->imethod->data_items[after[-2]]);
  auto* locals = reinterpret_cast<uint8_t*>(frame->stack);
  // First the block's size: each argument at its native alignment.
  int size = VINT_STACK_SLOT_SIZE;
  for (int i = csig->sentinelpos; i < csig->param_count; i++) {
    int align = 0;
    int native = vexa_type_stack_size(csig->params[i], &align);
    size = align_up(size, align) + native;
  }
  auto* block = static_cast<uint8_t*>(frame_data_allocator_alloc(data_stack, frame, static_cast<size_t>(size)));
  memset(block, 0, static_cast<size_t>(size));
  memcpy(block, &csig, sizeof csig);
  int read = align_up(fixed_end, VINT_STACK_SLOT_SIZE);
  int write = VINT_STACK_SLOT_SIZE;
  for (int i = csig->sentinelpos; i < csig->param_count; i++) {
    VexaType* type = csig->params[i];
    int frame_align = 0;
    int in_frame = frame_size_of(type, &frame_align);
    read = align_up(read, frame_align);
    int align = 0;
    int native = vexa_type_stack_size(type, &align);
    write = align_up(write, align);
    stackval_to_data(type, reinterpret_cast<const stackval*>(locals + read), block + write, false);
    write += native;
    read += in_frame;
  }
  return block;
}
}
