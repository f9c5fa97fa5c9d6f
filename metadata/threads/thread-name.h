// Thread names: kept on the managed thread record and given to the native
// thread when it is the calling one and still running.
#pragma once

#include <stdint.h>

#include "metadata/threads/internal-thread.h"
#include "utils/error.h"

enum VexaSetThreadNameFlags {
  VEXA_SET_THREAD_NAME_FLAG_NONE = 0,
  VEXA_SET_THREAD_NAME_FLAG_PERMANENT = 1,
  VEXA_SET_THREAD_NAME_FLAG_RESET = 2,
  VEXA_SET_THREAD_NAME_FLAG_CONSTANT = 4,  // the text is not owned and never freed
  VEXA_SET_THREAD_NAME_FLAG_REPEAT = 8,    // nothing when the same text is set again
};

extern "C" {
// `name` is UTF-8 of `length` bytes (null clears the name); an owned name is
// a vexaeg_malloc'd block the record takes over.
void vexa_thread_set_name(VexaInternalThread* thread, char* name, int32_t length, uint32_t flags, VexaError* error);
// The managed setter: a UTF-16 name (null clears it), always resetting permanence.
void vexa_thread_set_name_utf16(VexaInternalThread* thread, const uint16_t* name, int32_t length, VexaError* error);
// Releases what a thread object holds natively when its finaliser runs
// (the thread handle, the long-lived record, the name, a suspend event left).
void vexa_thread_free_internal(VexaInternalThread* thread);
}
