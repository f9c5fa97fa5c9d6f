// Reference queues: callbacks run after objects die. Each entry holds a weak
// handle (tracking resurrection) to its object and user data; the finaliser
// thread's pass finds the entries whose object is gone, unlinks them and
// calls the queue's callback with their data. Entries are pushed lock-free
// by any thread and removed only by the thread that processes the queues.
// Queues are never deleted, so they live as long as the process.
#pragma once

#include <stdint.h>

#include "utils/collector-services.h"

typedef struct VexaDomain VexaDomain;
typedef void (*VexaReferenceQueueCallback)(void* user_data);

struct VexaReferenceQueueEntry {
  void* reserved;  // left zero
  VexaGCHandle gchandle;
  VexaDomain* domain;
  void* user_data;
  VexaReferenceQueueEntry* next;
};

struct VexaReferenceQueue {
  VexaReferenceQueueEntry* queue;
  VexaReferenceQueueCallback callback;
  VexaReferenceQueue* next;
  int32_t should_be_deleted;
};

extern "C" {
VexaReferenceQueue* vexa_gc_reference_queue_new_internal(VexaReferenceQueueCallback callback);
// False for a queue marked for deletion.
bool vexa_gc_reference_queue_add_internal(VexaReferenceQueue* queue, VexaObject* obj, void* user_data);
// Runs the callbacks of every queue's entries whose object has died.
void vexa_gc_reference_queues_process(void);
}
