// A managed thread record as a thread object would carry it, for the thread
// tests; its destructor plays the object's finaliser.
#pragma once

#include "metadata/threads/thread-name.h"
#include "metadata/threads/thread-record.h"

struct Record {
  Record() { vexa_thread_init_record(&t); }
  ~Record() { vexa_thread_free_internal(&t); }
  Record(const Record&) = delete;
  Record& operator=(const Record&) = delete;
  VexaInternalThread t{};
};
