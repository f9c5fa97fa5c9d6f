// Per-thread handle stacks.
//
// A stack is a doubly linked list of 1024-byte chunks of 125 slots. Pushing
// fills the top chunk and moves to the next one, reusing a chunk left linked
// by an earlier frame before allocating a new one, so a thread that pushes and
// pops repeatedly allocates nothing once warmed up; the push itself is inline
// in handles.h. The collector scans every chunk from the bottom, each up to its
// used count (chunks past the top included: a frame popped across a chunk
// boundary leaves them linked with their counts, and their objects may still
// be in the caller's registers), and pins what it finds.
#include "metadata/objects/handles.h"

#include "eglib/glib.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

HandleChunk* new_chunk(HandleChunk* prev) {
  auto* chunk = static_cast<HandleChunk*>(vexaeg_malloc0(sizeof(HandleChunk)));
  chunk->prev = prev;
  return chunk;
}

}  // namespace

HandleChunk* vexa_handle_stack_advance(HandleStack* stack) {
  HandleChunk* top = stack->top;
  while (top->size >= VEXA_HANDLE_CHUNK_SLOTS) {
    if (top->next) {
      top->next->size = 0;
    } else {
      top->next = new_chunk(top);
    }
    top = top->next;
    stack->top = top;
  }
  return top;
}

extern "C" {

HandleStack* vexa_handle_stack_alloc(void) {
  auto* stack = static_cast<HandleStack*>(vexaeg_malloc0(sizeof(HandleStack)));
  stack->top = stack->bottom = new_chunk(nullptr);
  return stack;
}

void vexa_handle_stack_free(HandleStack* stack) {
  if (!stack) return;
  for (HandleChunk* c = stack->bottom; c;) {
    HandleChunk* next = c->next;
    vexaeg_g_free(c);
    c = next;
  }
  vexaeg_g_free(stack);
}

VexaObjectHandle vexa_stack_mark_pop_value(VexaThreadInfo* info, HandleStackMark* mark, VexaObjectHandle value) {
  VexaObject* obj = vexa_handle_get(value);
  vexa_stack_mark_pop(info, mark);
  return vexa_handle_new(obj, info);
}

bool vexa_handle_stack_is_empty(HandleStack* stack) {
  return stack->top == stack->bottom && stack->top->size == 0;
}

// `check` asks for heap checks the callback makes itself; the walk is the same.
void vexa_handle_stack_scan(HandleStack* stack, VexaHandleScanFunc func, void* gc_data, bool precise, bool) {
  if (precise) return;
  for (HandleChunk* c = stack->bottom; c; c = c->next) {
    uint32_t used = __atomic_load_n(&c->size, __ATOMIC_ACQUIRE);
    for (uint32_t i = 0; i < used && i < VEXA_HANDLE_CHUNK_SLOTS; i++) {
      if (__atomic_load_n(&c->elems[i], __ATOMIC_ACQUIRE)) func(reinterpret_cast<void**>(&c->elems[i]), gc_data);
    }
  }
}

VexaObjectHandle vexa_new_null(void) { return vexa_handle_new(nullptr, nullptr); }

}  // extern "C"
