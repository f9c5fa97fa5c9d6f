// The architecture entry of the x86-64 trampolines and the parameter
// iterator it hands the invoker.
//
// The iterator places each argument as the System V AMD64 convention does,
// from the argument's natural layout (type-encodings.h): an aggregate over 16
// bytes is in memory; otherwise each eightbyte that holds only floating-point
// members takes the next vector register and every other eightbyte the next
// general-purpose register, and when the registers left cannot take all of
// them the whole argument is on the caller's stack. The target receives the
// value laid out as the caller's C type, which is how the managed side lays
// out the matching structure.
#include <string.h>

#include <algorithm>

#include "runtime/bridge/call-state.h"
#include "runtime/bridge/managed-bridge-seam.h"
#include "runtime/bridge/type-encodings.h"

namespace {

constexpr int32_t kGeneralBlockBytes = 48;  // rdi ... r9
constexpr int32_t kVectorBlockUnits = 32;   // xmm0 ... xmm7, 4 units each

uint8_t* general_slot(TavrineCallState* state, int32_t byte_count) {
  return reinterpret_cast<uint8_t*>(&state->rdi) + byte_count;
}

uint8_t* vector_slot(TavrineCallState* state, int32_t float_count) { return state->xmm0 + 4 * float_count; }

void start(TavrineParamIterator* it) {
  TavrineCallState* state = it->state;
  it->byte_count = (state->type & TAVRINE_TRAMPOLINE_STRET) != 0 ? 24 : 16;
  it->float_count = 0;
  it->stack_next = reinterpret_cast<uint8_t*>(state->rbp) + 16;
}

// Reads one argument; `capacity` is how much the target holds.
void next(TavrineParamIterator* it, const char* type, size_t capacity, uint8_t* target) {
  TavrineNaturalLayout layout = tavrine_natural_layout(type);
  if (layout.size == 0)
    return;
  size_t copied = std::min(layout.size, capacity);
  size_t eightbytes = (layout.size + 7) / 8;
  int32_t general_needed = 0, vector_needed = 0;
  for (size_t i = 0; i < eightbytes && layout.size <= 16; ++i) {
    if (layout.is_float_eightbyte(i))
      vector_needed += 4;
    else
      general_needed += 8;
  }
  bool in_registers = layout.size <= 16 && general_needed <= kGeneralBlockBytes - it->byte_count &&
                      vector_needed <= kVectorBlockUnits - it->float_count;
  if (!in_registers) {
    if (target != nullptr)
      memcpy(target, it->stack_next, copied);
    it->stack_next += (layout.size + 7) & ~size_t{7};
    return;
  }
  uint8_t value[16] = {};
  for (size_t i = 0; i < eightbytes; ++i) {
    if (layout.is_float_eightbyte(i)) {
      memcpy(value + 8 * i, vector_slot(it->state, it->float_count), 8);
      it->float_count += 4;
    } else {
      memcpy(value + 8 * i, general_slot(it->state, it->byte_count), 8);
      it->byte_count += 8;
    }
  }
  if (target != nullptr)
    memcpy(target, value, copied);
}

}  // namespace

extern "C" void param_iter_next(IteratorAction action, void* context, const char* type, size_t size, void* target,
                                VexaGCHandle*) {
  auto* it = static_cast<TavrineParamIterator*>(context);
  switch (action) {
  case IteratorStart:
    start(it);
    return;
  case IteratorIterate:
    // The invoker's target holds the parameter's conservative size, and at
    // least the 8 bytes cleared here.
    if (target != nullptr)
      memset(target, 0, 8);
    next(it, type, std::max<size_t>(size, 8), static_cast<uint8_t*>(target));
    return;
  case IteratorEnd:
    return;
  }
}

extern "C" void tavrine_arch_trampoline(TavrineCallState* state) {
  uint32_t kind = static_cast<uint32_t>(state->type);
  bool stret = (kind & TAVRINE_TRAMPOLINE_STRET) != 0;
  void* receiver = reinterpret_cast<void*>(stret ? state->rsi : state->rdi);
  void* selector = reinterpret_cast<void*>(stret ? state->rdx : state->rsi);
  TavrineParamIterator iterator{state, 0, 0, nullptr};
  tavrine_invoke_trampoline(kind, receiver, selector, param_iter_next, marshal_return_value, &iterator);
}
