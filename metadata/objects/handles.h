// Handles: slots on the calling thread's handle stack that keep managed
// objects alive and in place while native runtime code holds them across
// calls that may collect, and the GC-handle operations that take handles.
//
// A handle is the address of a slot (`VexaObject**`). Code that creates
// handles holds a frame (`VexaHandleFrame`) for its scope, or records a mark
// on entry and pops it on exit; to hand one object back it pops the mark and
// pushes that object anew in the caller's frame (`VexaHandleFrame::escape`,
// `vexa_stack_mark_pop_value`).
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/object-layout.h"
#include "eglib/glib.h"
#include "utils/collector-services.h"
#include "utils/suspend-policy.h"
#include "utils/thread-info.h"

// A GC-unsafe region around the body of a public entry point (one that
// raises no managed exception).
#define VEXA_ENTER_GC_UNSAFE                                   \
  do {                                                         \
    VEXA_STACKDATA(__gc_unsafe_stackdata);                     \
    void* __gc_unsafe_cookie = vexa_threads_enter_gc_unsafe_region_internal(&__gc_unsafe_stackdata)
#define VEXA_EXIT_GC_UNSAFE                                                                \
  vexa_threads_exit_gc_unsafe_region_internal(__gc_unsafe_cookie, &__gc_unsafe_stackdata); \
  }                                                                                        \
  while (0)

typedef VexaObject** VexaObjectHandle;

// A null handle pointer and a handle holding null both stand for null.
inline bool VEXA_HANDLE_IS_NULL(VexaObjectHandle h) { return h == nullptr || *h == nullptr; }
inline VexaObject* vexa_handle_get(VexaObjectHandle h) { return h ? *h : nullptr; }

// The handle stack of a thread entry (the calling thread's when null, read
// from the thread-local copy of the registration). Inline: every handle frame
// asks for it at least twice.
inline HandleStack* vexa_thread_handle_stack(VexaThreadInfo* info) {
  if (!info) info = vexa_thread_info_current_fast();
  vexa_assert(info && info->handle_stack);
  return static_cast<HandleStack*>(info->handle_stack);
}

inline void vexa_stack_mark_record(VexaThreadInfo* info, HandleStackMark* mark) {
  HandleStack* stack = vexa_thread_handle_stack(info);
  mark->size = (int32_t)stack->top->size;
  mark->chunk = stack->top;
}
inline void vexa_stack_mark_pop(VexaThreadInfo* info, HandleStackMark* mark) {
  HandleStack* stack = vexa_thread_handle_stack(info);
  mark->chunk->size = (uint32_t)mark->size;
  stack->top = mark->chunk;
}

// A handle frame of the calling thread for the length of a scope: the
// handles made inside it are dropped when it ends.
struct VexaHandleFrame {
  HandleStackMark mark;
  VexaHandleFrame() { vexa_stack_mark_record(nullptr, &mark); }
  ~VexaHandleFrame() { vexa_stack_mark_pop(nullptr, &mark); }
  // Drops the frame's handles and returns `value`'s object in a new handle of
  // the caller's frame (a null handle gives a handle holding null). The frame
  // then starts past that handle, so its end keeps it: meant for
  // `return frame.escape(h);`.
  VexaObjectHandle escape(VexaObjectHandle value);
  VexaHandleFrame(const VexaHandleFrame&) = delete;
  VexaHandleFrame& operator=(const VexaHandleFrame&) = delete;
};

// Makes the chunk after a full top chunk the top (allocating it the first
// time) and returns it.
HandleChunk* vexa_handle_stack_advance(HandleStack* stack);

// What the collector's conservative pass calls for every live slot.
typedef void (*VexaHandleScanFunc)(void** slot, void* gc_data);

extern "C" {

HandleStack* vexa_handle_stack_alloc(void);
void vexa_handle_stack_free(HandleStack* stack);

// Pushes a handle holding `obj`. Null into the slot, then the raised used
// count, then the object: a thread stopped between any two stores never
// shows the collector a live slot with a stale value. Inline: the common case
// is those three stores.
inline VexaObjectHandle vexa_handle_new(VexaObject* obj, VexaThreadInfo* info) {
  HandleStack* stack = vexa_thread_handle_stack(info);
  HandleChunk* top = stack->top;
  if (G_UNLIKELY(top->size >= VEXA_HANDLE_CHUNK_SLOTS)) top = vexa_handle_stack_advance(stack);
  VexaObject** slot = &top->elems[top->size];
  __atomic_store_n(slot, nullptr, __ATOMIC_RELAXED);
  __atomic_store_n(&top->size, top->size + 1, __ATOMIC_RELEASE);
  __atomic_store_n(slot, obj, __ATOMIC_RELEASE);
  return slot;
}
VexaObjectHandle vexa_stack_mark_pop_value(VexaThreadInfo* info, HandleStackMark* mark, VexaObjectHandle value);
bool vexa_handle_stack_is_empty(HandleStack* stack);
void vexa_handle_stack_scan(HandleStack* stack, VexaHandleScanFunc func, void* gc_data, bool precise, bool check);
VexaObjectHandle vexa_new_null(void);

// GC handles made from handles.
VexaGCHandle vexa_gchandle_new_weakref_from_handle(VexaObjectHandle handle);
VexaGCHandle vexa_gchandle_new_weakref_from_handle_track_resurrection(VexaObjectHandle handle);
void vexa_gchandle_set_target_handle(VexaGCHandle gchandle, VexaObjectHandle handle);
bool vexa_gchandle_target_equal(VexaGCHandle gchandle, VexaObjectHandle handle);
VexaObjectHandle vexa_gchandle_get_target_handle(VexaGCHandle gchandle);

// Pinning: each stores a new pinned GC handle in `gchandle`, which the caller
// frees with vexa_gchandle_free when done.
void* vexa_array_handle_pin_with_size(VexaObjectHandle array, int size, uintptr_t index, VexaGCHandle* gchandle);
uint16_t* vexa_string_handle_pin_chars(VexaObjectHandle str, VexaGCHandle* gchandle);
void* vexa_object_handle_pin_unbox(VexaObjectHandle obj, VexaGCHandle* gchandle);

// Arrays of references.
void vexa_array_handle_memcpy_refs(VexaObjectHandle dest, uintptr_t dest_idx, VexaObjectHandle src, uintptr_t src_idx,
                                   uintptr_t len);
void vexa_handle_array_getref(VexaObjectHandle dest, VexaObjectHandle array, uintptr_t index);

// Public forms (each inside a GC-unsafe region).
VexaGCHandle vexa_gchandle_new(VexaObject* obj, bool pinned);
VexaGCHandle vexa_gchandle_new_weakref(VexaObject* obj, bool track_resurrection);
VexaObject* vexa_gchandle_get_target(VexaGCHandle gchandle);
void vexa_gchandle_free(VexaGCHandle gchandle);
void vexa_gc_wbarrier_set_arrayref(VexaArray* arr, void* slot_ptr, VexaObject* value);

}  // extern "C"

inline VexaObjectHandle VexaHandleFrame::escape(VexaObjectHandle value) {
  VexaObjectHandle kept = vexa_stack_mark_pop_value(nullptr, &mark, value);
  vexa_stack_mark_record(nullptr, &mark);
  return kept;
}
