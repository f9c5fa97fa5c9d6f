// The managed System.Threading.Thread object as the runtime sees it. The
// core library declares the same fields in the same order
// (managed/System.Private.CoreLib/threading.il), and compiled code reads some
// of them directly, so every offset is asserted below. The managed object and
// the internal record are one object: `internal_thread` points to itself.
//
// The long-lived record holds what outlives the native thread: the recursive
// `synch_cs` that guards the state bits, the name and the priority. It is
// shared by the detaching thread and the object's finaliser, each of which
// drops one of its two references.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include <type_traits>

#include "metadata/objects/object-layout.h"
#include "utils/collector-services.h"
#include "utils/os-mutex.h"

struct VexaOSEvent;
struct VexaThreadInfo;
typedef struct VexaThreadHandle VexaThreadHandle;

struct VexaLongLivedThreadData {
  int32_t ref_count;
  void (*destructor)(void* data);
  VexaOSMutex* synch_cs;
};

struct VexaInternalThread {
  VexaObject obj;
  int32_t reserved_16;
  VexaThreadHandle* thread_handle;
  uintptr_t os_handle;
  char* name_chars;
  int32_t name_owned;
  int32_t name_length;
  uint32_t state_bits;
  VexaObject* abort_exc;
  VexaGCHandle abort_state_handle;
  uint64_t native_id;
  uintptr_t debugger_mark;
  void** static_slots;
  VexaThreadInfo* registry_entry;
  int32_t reserved_112;
  VexaLongLivedThreadData* longlived;
  uint8_t pool_worker;
  uint8_t event_loop;
  uint8_t apartment;
  int32_t managed_id;
  int32_t small_id;
  void* reserved_144;
  uintptr_t thread_flags;
  VexaObject* pinning_ref;
  int32_t priority;
  void* owned_locks;
  VexaOSEvent* suspended;
  int32_t self_suspended;
  uintptr_t interruption_word;
  VexaInternalThread* internal_thread;
  VexaObject* pending_exception;
};

static_assert(std::is_standard_layout_v<VexaInternalThread>);
static_assert(offsetof(VexaInternalThread, reserved_16) == 16);
static_assert(offsetof(VexaInternalThread, thread_handle) == 24);
static_assert(offsetof(VexaInternalThread, os_handle) == 32);
static_assert(offsetof(VexaInternalThread, name_chars) == 40);
static_assert(offsetof(VexaInternalThread, name_owned) == 48);
static_assert(offsetof(VexaInternalThread, name_length) == 52);
static_assert(offsetof(VexaInternalThread, state_bits) == 56);
static_assert(offsetof(VexaInternalThread, abort_exc) == 64);
static_assert(offsetof(VexaInternalThread, abort_state_handle) == 72);
static_assert(offsetof(VexaInternalThread, native_id) == 80);
static_assert(offsetof(VexaInternalThread, debugger_mark) == 88);
static_assert(offsetof(VexaInternalThread, static_slots) == 96);
static_assert(offsetof(VexaInternalThread, registry_entry) == 104);
static_assert(offsetof(VexaInternalThread, reserved_112) == 112);
static_assert(offsetof(VexaInternalThread, longlived) == 120);
static_assert(offsetof(VexaInternalThread, pool_worker) == 128);
static_assert(offsetof(VexaInternalThread, event_loop) == 129);
static_assert(offsetof(VexaInternalThread, apartment) == 130);
static_assert(offsetof(VexaInternalThread, managed_id) == 132);
static_assert(offsetof(VexaInternalThread, small_id) == 136);
static_assert(offsetof(VexaInternalThread, reserved_144) == 144);
static_assert(offsetof(VexaInternalThread, thread_flags) == 152);
static_assert(offsetof(VexaInternalThread, pinning_ref) == 160);
static_assert(offsetof(VexaInternalThread, priority) == 168);
static_assert(offsetof(VexaInternalThread, owned_locks) == 176);
static_assert(offsetof(VexaInternalThread, suspended) == 184);
static_assert(offsetof(VexaInternalThread, self_suspended) == 192);
static_assert(offsetof(VexaInternalThread, interruption_word) == 200);
static_assert(offsetof(VexaInternalThread, internal_thread) == 208);
static_assert(offsetof(VexaInternalThread, pending_exception) == 216);
static_assert(sizeof(VexaInternalThread) == 224);

// Values of `state_bits` (the managed thread-state enumeration).
enum : uint32_t {
  VEXA_THREAD_STATE_SUSPEND_REQUESTED = 2,
  VEXA_THREAD_STATE_BACKGROUND = 4,
  VEXA_THREAD_STATE_UNSTARTED = 8,
  VEXA_THREAD_STATE_STOPPED = 16,
  VEXA_THREAD_STATE_WAIT_SLEEP_JOIN = 32,
  VEXA_THREAD_STATE_SUSPENDED = 64,
  VEXA_THREAD_STATE_ABORT_REQUESTED = 128,
  VEXA_THREAD_STATE_START_REFUSED = 256,
};

// Bits of `thread_flags`. The first marks the runtime's own sampler thread
// (nothing in this system reads it).
enum : uintptr_t {
  VEXA_THREAD_FLAGS_DONT_MANAGE = 1,
  VEXA_THREAD_FLAGS_NAME_PERMANENT = 2,
  VEXA_THREAD_FLAGS_AUTORELEASE_POOL = 4
};

// Managed priorities: 0 lowest … 4 highest.
enum { VEXA_THREAD_PRIORITY_NORMAL = 2, VEXA_THREAD_PRIORITY_HIGHEST = 4 };
