// Per-thread handle stacks and the GC-handle operations that take handles.
//
// A stack is a doubly linked list of 1024-byte chunks of 125 slots. Pushing
// fills the top chunk and moves to the next one, reusing a chunk left linked
// by an earlier frame before allocating a new one, so a thread that pushes and
// pops repeatedly allocates nothing once warmed up. A push stores null into
// the slot, then raises the used count, then stores the object: a thread
// stopped between any two steps never shows the collector a live slot with a
// stale value. The collector scans every chunk from the bottom, each up to its
// used count (chunks past the top included: a frame popped across a chunk
// boundary leaves them linked with their counts, and their objects may still
// be in the caller's registers), and pins what it finds.
#include "metadata/handles.h"

#include "eglib/glib.h"
#include "metadata/type-system.h"
#include "utils/assert-text.h"
#include "utils/suspend-policy.h"

namespace {

HandleChunk* new_chunk(HandleChunk* prev) {
  auto* chunk = static_cast<HandleChunk*>(vexaeg_malloc0(sizeof(HandleChunk)));
  chunk->prev = prev;
  return chunk;
}

}  // namespace

HandleStack* vexa_thread_handle_stack(VexaThreadInfo* info) {
  if (!info) info = vexa_thread_info_current();
  vexa_assert(info && info->handle_stack);
  return static_cast<HandleStack*>(info->handle_stack);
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

VexaObjectHandle vexa_handle_new(VexaObject* obj, VexaThreadInfo* info) {
  HandleStack* stack = vexa_thread_handle_stack(info);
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
  VexaObject** slot = &top->elems[top->size];
  __atomic_store_n(slot, nullptr, __ATOMIC_RELAXED);
  __atomic_store_n(&top->size, top->size + 1, __ATOMIC_RELEASE);
  __atomic_store_n(slot, obj, __ATOMIC_RELEASE);
  return slot;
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

VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
  return vexa_gchandle_new_internal(vexa_handle_get(handle), pinned);
}

VexaGCHandle vexa_gchandle_new_weakref_from_handle(VexaObjectHandle handle) {
  return vexa_gchandle_new_weakref_internal(vexa_handle_get(handle), false);
}

VexaGCHandle vexa_gchandle_new_weakref_from_handle_track_resurrection(VexaObjectHandle handle) {
  return vexa_gchandle_new_weakref_internal(vexa_handle_get(handle), true);
}

void vexa_gchandle_set_target_handle(VexaGCHandle gchandle, VexaObjectHandle handle) {
  vexa_gchandle_set_target(gchandle, vexa_handle_get(handle));
}

bool vexa_gchandle_target_equal(VexaGCHandle gchandle, VexaObjectHandle handle) {
  return vexa_gchandle_get_target_internal(gchandle) == vexa_handle_get(handle);
}

VexaObjectHandle vexa_gchandle_get_target_handle(VexaGCHandle gchandle) {
  return vexa_handle_new(vexa_gchandle_get_target_internal(gchandle), nullptr);
}

void* vexa_array_handle_pin_with_size(VexaObjectHandle array, int size, uintptr_t index, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  *gchandle = vexa_gchandle_from_handle(array, true);
  return vexa_array_addr_with_size_fast(reinterpret_cast<VexaArray*>(*array), (size_t)size, index);
}

uint16_t* vexa_string_handle_pin_chars(VexaObjectHandle str, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  *gchandle = vexa_gchandle_from_handle(str, true);
  return vexa_string_chars(reinterpret_cast<VexaString*>(*str));
}

void* vexa_object_handle_pin_unbox(VexaObjectHandle obj, VexaGCHandle* gchandle) {
  vexa_assert_text(gchandle != nullptr, "gchandle != NULL");
  vexa_assert_text(!VEXA_HANDLE_IS_NULL(obj), "!VEXA_HANDLE_IS_NULL (obj)");
  VexaClass* klass = *reinterpret_cast<VexaClass**>((*obj)->vtable);
  vexa_assert_text(m_class_is_valuetype(klass), "m_class_is_valuetype (klass)");
  *gchandle = vexa_gchandle_from_handle(obj, true);
  return reinterpret_cast<char*>(*obj) + sizeof(VexaObject);
}

void vexa_array_handle_memcpy_refs(VexaObjectHandle dest, uintptr_t dest_idx, VexaObjectHandle src, uintptr_t src_idx,
                                   uintptr_t len) {
  auto* d = reinterpret_cast<VexaArray*>(*dest);
  auto* s = reinterpret_cast<VexaArray*>(*src);
  vexa_gc_wbarrier_arrayref_copy_internal(vexa_array_addr_with_size_fast(d, sizeof(void*), dest_idx),
                                          vexa_array_addr_with_size_fast(s, sizeof(void*), src_idx), (int)len);
}

void vexa_handle_array_getref(VexaObjectHandle dest, VexaObjectHandle array, uintptr_t index) {
  vexa_assert_text(dest != nullptr, "dest.__raw");
  auto* a = reinterpret_cast<VexaArray*>(*array);
  *dest = *reinterpret_cast<VexaObject**>(vexa_array_addr_with_size_fast(a, sizeof(void*), index));
}

VexaGCHandle vexa_gchandle_new(VexaObject* obj, bool pinned) {
  VexaGCHandle h;
  VEXA_ENTER_GC_UNSAFE;
  h = vexa_gchandle_new_internal(obj, pinned);
  VEXA_EXIT_GC_UNSAFE;
  return h;
}

VexaGCHandle vexa_gchandle_new_weakref(VexaObject* obj, bool track_resurrection) {
  VexaGCHandle h;
  VEXA_ENTER_GC_UNSAFE;
  h = vexa_gchandle_new_weakref_internal(obj, track_resurrection);
  VEXA_EXIT_GC_UNSAFE;
  return h;
}

VexaObject* vexa_gchandle_get_target(VexaGCHandle gchandle) {
  VexaObject* obj;
  VEXA_ENTER_GC_UNSAFE;
  obj = vexa_gchandle_get_target_internal(gchandle);
  VEXA_EXIT_GC_UNSAFE;
  return obj;
}

void vexa_gchandle_free(VexaGCHandle gchandle) {
  VEXA_ENTER_GC_UNSAFE;
  vexa_gchandle_free_internal(gchandle);
  VEXA_EXIT_GC_UNSAFE;
}

void vexa_gc_wbarrier_set_arrayref(VexaArray* arr, void* slot_ptr, VexaObject* value) {
  VEXA_ENTER_GC_UNSAFE;
  vexa_gc_wbarrier_set_arrayref_internal(&arr->obj, slot_ptr, value);
  VEXA_EXIT_GC_UNSAFE;
}

}  // extern "C"
