// The x86-64 return marshaller: puts a managed method's result where the
// sender of the Objective-C message looks for a result of the method's return
// encoding, in the call state's return slots (rax, rdx, xmm0, xmm1) or, for
// stret kinds, in the sender's result buffer.
//
// Structures of up to 16 bytes are split into eightbytes as the System V
// AMD64 convention does, from the structure's natural layout
// (type-encodings.h): an eightbyte of floating-point members only goes to the
// next of xmm0 and xmm1, any other to the next of rax and rdx. Object-like
// results are turned into native pointers by the managed side.
#include <stdio.h>
#include <string.h>

#include "metadata/objects/object.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/call-state.h"
#include "runtime/bridge/managed-bridge-seam.h"
#include "runtime/bridge/type-encodings.h"

namespace {

// Reports a failure as a managed exception; `format` takes the encoding and
// the size.
void fail(VexaGCHandle* exception_gchandle, const char* format, const char* type, size_t size) {
  char* message = tavrine_strdup_printf(format, type, static_cast<int>(size));
  *exception_gchandle = tavrine_create_pellaro_exception(message);
}

template <typename T>
uint64_t zero_extended(const void* data) {
  T value;
  memcpy(&value, data, sizeof value);
  return static_cast<uint64_t>(value);
}

void place_aggregate(TavrineCallState* state, const char* type, size_t size, const void* data,
                     VexaGCHandle* exception_gchandle) {
  if ((state->type & TAVRINE_TRAMPOLINE_STRET) != 0) {
    memcpy(reinterpret_cast<void*>(state->rdi), data, size);
    // The convention hands the buffer's address back in rax, and callers
    // compiled from C may read the result through it.
    state->rax = state->rdi;
    return;
  }
  if (size > 16) {
    fail(exception_gchandle, "Tavrine.iOS: Cannot marshal struct return type %s (size: %i)\n", type, size);
    return;
  }
  TavrineNaturalLayout layout = tavrine_natural_layout(type);
  if (layout.size > 16) {
    fail(exception_gchandle,
         "Tavrine.iOS: Cannot marshal return type %s (size: %i): more than 2 64-bit values found.\n", type, size);
    return;
  }
  uint8_t value[16] = {};
  memcpy(value, data, size);
  uint64_t* integer_slots[] = {&state->rax, &state->rdx_out};
  uint8_t* vector_slots[] = {state->xmm0, state->xmm1};
  size_t integers = 0, vectors = 0;
  for (size_t i = 0; i < (size + 7) / 8; ++i) {
    if (layout.is_float_eightbyte(i))
      memcpy(vector_slots[vectors++], value + 8 * i, 8);
    else
      memcpy(integer_slots[integers++], value + 8 * i, 8);
  }
}

}  // namespace

extern "C" void marshal_return_value(void* context, const char* type, size_t size, void* value,
                                     VexaType* managed_type, bool retain, VexaMethod* method,
                                     MethodDescription* description, VexaGCHandle* exception_gchandle) {
  TavrineCallState* state = static_cast<TavrineParamIterator*>(context)->state;
  memset(state->xmm0, 0, sizeof state->xmm0);
  memset(state->xmm1, 0, sizeof state->xmm1);
  auto unboxed = [&] { return static_cast<const void*>(vexa_object_unbox(static_cast<VexaObject*>(value))); };
  switch (type[0]) {
  case '#':
  case '*':
  case ':':
  case '@':
  case '^': {
    void* selector = reinterpret_cast<void*>((state->type & TAVRINE_TRAMPOLINE_STRET) != 0 ? state->rdx : state->rsi);
    state->rax = value == nullptr ? 0
                                  : tavrine_marshal_return_value(selector, managed_type, type,
                                                                 static_cast<VexaObject*>(value), retain, method,
                                                                 description, exception_gchandle);
    return;
  }
  case 'c':
  case 'C':
  case 'B':
    state->rax = zero_extended<uint8_t>(unboxed());
    return;
  case 's':
  case 'S':
    state->rax = zero_extended<uint16_t>(unboxed());
    return;
  case 'i':
  case 'I':
    state->rax = zero_extended<uint32_t>(unboxed());
    return;
  case 'l':
  case 'L':
  case 'q':
  case 'Q':
    state->rax = zero_extended<uint64_t>(unboxed());
    return;
  case 'd':
    memcpy(state->xmm0, unboxed(), 8);
    return;
  case 'f':
    memcpy(state->xmm0, unboxed(), 4);
    return;
  case 'v':
    return;
  case '{':
  case '(':
    place_aggregate(state, type, size, unboxed(), exception_gchandle);
    return;
  default:
    if (size == 8)
      state->rax = reinterpret_cast<uintptr_t>(value);
    else
      fail(exception_gchandle, "Tavrine.iOS: Cannot marshal return type %s (size: %i)\n", type, size);
    return;
  }
}
