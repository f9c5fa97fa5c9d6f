// Thread names and the thread object's finaliser (see thread-name.h).
#include "metadata/threads/thread-name.h"

#include <pthread.h>

#include "eglib/glib.h"
#include "metadata/threads/thread-record.h"
#include "utils/os-event.h"
#include "utils/thread-info.h"
#include "utils/threads-posix.h"

extern "C" {

void vexa_thread_set_name(VexaInternalThread* thread, char* name, int32_t length, uint32_t flags, VexaError* error) {
  // Compares the pointers, not the text. The block already belongs to the record, so going on
  // would free it at the release below and then store it again.
  if ((flags & VEXA_SET_THREAD_NAME_FLAG_REPEAT) && name == thread->name_chars) return;
  const bool constant = (flags & VEXA_SET_THREAD_NAME_FLAG_CONSTANT) != 0;
  vexa_thread_lock_synch(thread->longlived->synch_cs);
  // RESET lifts an earlier permanent mark and also skips the refusal in the other branch, so a
  // name set with it replaces a permanent one.
  if (flags & VEXA_SET_THREAD_NAME_FLAG_RESET) {
    thread->thread_flags &= ~VEXA_THREAD_FLAGS_NAME_PERMANENT;
  } else if (thread->thread_flags & VEXA_THREAD_FLAGS_NAME_PERMANENT) {
    vexa_os_mutex_unlock(thread->longlived->synch_cs);
    if (error) vexa_error_set_invalid_operation(error, "%s", "Thread.Name can only be set once.");
    // Ownership of a non-constant name passed to this call, so a refused one is freed here; the
    // caller must not use it afterwards.
    if (!constant) vexaeg_g_free(name);
    return;
  }
  // The old text is freed only if the record owned it; a constant one is just dropped. With a null
  // name the cleared fields are the final result, and the permanent mark is not set.
  if (thread->name_owned) vexaeg_g_free(thread->name_chars);
  thread->name_chars = nullptr;
  thread->name_length = 0;
  thread->name_owned = 0;
  if (name) {
    thread->name_chars = name;
    thread->name_length = length;
    thread->name_owned = constant ? 0 : 1;
    if (flags & VEXA_SET_THREAD_NAME_FLAG_PERMANENT) thread->thread_flags |= VEXA_THREAD_FLAGS_NAME_PERMANENT;
  }
  // Read under the lock together with the state. A stopped thread yields 0, which skips the native
  // call below, so the id of an ended thread is not used.
  const uint64_t tid = (thread->state_bits & VEXA_THREAD_STATE_STOPPED) ? 0 : thread->native_id;
  vexa_os_mutex_unlock(thread->longlived->synch_cs);
  // Only the calling thread can be named natively; the registry ignores others.
  if (name && tid) vexa_native_thread_set_name((pthread_t)tid, name);
}

void vexa_thread_set_name_utf16(VexaInternalThread* thread, const uint16_t* name, int32_t length, VexaError* error) {
  char* utf8 = nullptr;
  long written = 0;
  // The length handed on counts UTF-8 bytes, not UTF-16 units: a single "é" arrives as length 1
  // and is stored as 2. A null name skips the conversion and clears the record's name with length
  // 0.
  if (name) utf8 = vexaeg_g_utf16_to_utf8(name, length, nullptr, &written, nullptr);
  vexa_thread_set_name(thread, utf8, (int32_t)written, VEXA_SET_THREAD_NAME_FLAG_RESET, error);
}

// Each resource is tested before its release and its field is cleared after it, so a second call
// on the same record releases nothing twice.
void vexa_thread_free_internal(VexaInternalThread* thread) {
  if (thread->thread_handle) {
    vexa_threads_close_thread_handle(thread->thread_handle);
    thread->thread_handle = nullptr;
  }
  thread->os_handle = 0;
  // A thread that never ran (or never detached) still holds its suspend event.
  if (thread->suspended) {
    vexa_os_event_destroy(thread->suspended);
    vexaeg_g_free(thread->suspended);
    thread->suspended = nullptr;
  }
  if (thread->longlived) {
    // A thread object never started never detaches, which drops the other
    // of the record's two references.
    if (thread->state_bits & VEXA_THREAD_STATE_UNSTARTED) vexa_thread_longlived_unref(thread->longlived);
    vexa_thread_longlived_unref(thread->longlived);
    thread->longlived = nullptr;
  }
  if (thread->name_owned) vexaeg_g_free(thread->name_chars);
  thread->name_chars = nullptr;
  thread->name_length = 0;
  thread->name_owned = 0;
}
}
