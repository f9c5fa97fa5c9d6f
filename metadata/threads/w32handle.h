// The runtime's own table of waitable handles.
//
// Each handle is a record with a type (whose operations and capabilities
// are registered once), a reference count changed by compare-and-swap, a
// signalled flag and a mutex and condition on which waiters block. Records
// live in segments of 240 that are never released; a free record has type 0
// and is found again by scanning from where the last allocation ended. Waits
// are alertable: an interruption of the waiting thread (through the
// registry's interrupt token) broadcasts the record's condition.
#pragma once

#include <stdint.h>

#include "metadata/services/startup-services.h"
#include "utils/os-mutex.h"

enum VexaW32Type { VEXA_W32TYPE_UNUSED = 0, VEXA_W32TYPE_EVENT = 1, VEXA_W32TYPE_COUNT = 2 };

// Capabilities of a type.
enum { VEXA_W32HANDLE_CAP_WAIT = 1, VEXA_W32HANDLE_CAP_SIGNAL = 2, VEXA_W32HANDLE_CAP_OWN = 4,
       VEXA_W32HANDLE_CAP_SPECIAL_WAIT = 8 };

// Results of a wait.
enum VexaW32HandleWaitRet {
  VEXA_W32HANDLE_WAIT_RET_SUCCESS_0 = 0,
  VEXA_W32HANDLE_WAIT_RET_ABANDONED_0 = 64,
  VEXA_W32HANDLE_WAIT_RET_ALERTED = -1,
  VEXA_W32HANDLE_WAIT_RET_TIMEOUT = -2,
  VEXA_W32HANDLE_WAIT_RET_FAILED = -3,
};

#define VEXA_W32HANDLE_INVALID ((void*)(intptr_t)-1)
#define VEXA_W32HANDLE_INFINITE ((uint32_t)0xFFFFFFFF)
enum { VEXA_W32HANDLE_SLOTS_PER_SEGMENT = 240 };

struct VexaW32Handle {
  int32_t type;
  int32_t ref;
  int32_t signalled;
  int32_t in_use;
  VexaOSMutex handle_mutex;
  VexaOSCond handle_cond;
  void* type_data;
};

// Per-type operations, in this slot order; all optional unless noted.
struct VexaW32HandleOps {
  void (*close)(void* data);
  int32_t (*signal)(VexaW32Handle* handle);
  bool (*own_handle)(VexaW32Handle* handle, bool* abandoned);
  bool (*is_owned)(VexaW32Handle* handle);
  int32_t (*special_wait)(VexaW32Handle* handle, uint32_t timeout, bool* alerted);
  void (*prewait)(VexaW32Handle* handle);
  void (*details)(VexaW32Handle* handle);
  const char* (*type_name)(void);  // required
  size_t (*typesize)(void);        // required when a handle has type data
};

extern "C" {
void vexa_w32handle_register_ops(VexaW32Type type, const VexaW32HandleOps* ops);
void vexa_w32handle_register_capabilities(VexaW32Type type, uint32_t caps);

// A new live record with one reference; `data` (typesize bytes) is copied.
void* vexa_w32handle_new(VexaW32Type type, const void* data);
void* vexa_w32handle_duplicate(VexaW32Handle* handle);
bool vexa_w32handle_close(void* handle);
bool vexa_w32handle_lookup_and_ref(void* handle, VexaW32Handle** handle_data);
void vexa_w32handle_unref(VexaW32Handle* handle);

void vexa_w32handle_lock(VexaW32Handle* handle);
void vexa_w32handle_unlock(VexaW32Handle* handle);
// Called with the record's mutex held.
void vexa_w32handle_set_signal_state(VexaW32Handle* handle, bool state, bool broadcast);
const char* vexa_w32handle_get_typename(VexaW32Type type);

int32_t vexa_w32handle_wait_one(void* handle, uint32_t timeout, bool alertable);
// One wait on the record's condition with its mutex held: 0, or -1 when the
// time ran out. With `alerted`, an interruption ends the wait and sets it.
int vexa_w32handle_timedwait_signal_handle(VexaW32Handle* handle, uint32_t timeout, bool* alerted);

// A debug-level trace of the handle layer under the category `mask`.
void vexa_w32_trace(uint32_t mask, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The number of segments of the table (it only grows).
int32_t vexa_w32handle_segment_count(void);
}
