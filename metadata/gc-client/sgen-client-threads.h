// Shared by the runtime side of the collector: the walk over the registry's
// thread records, the recording of a stopped thread's stack start, the
// embedder's finalisation-aware classes and what the root report reads.
#pragma once

#include "metadata/gc-client/sgen-runtime.h"
#include "sgen/sgen-public.h"
#include "utils/context.h"
#include "utils/hazard-pointer.h"
#include "utils/linked-list-set.h"

// True when the embedder's finaliser callbacks want to hear of the class's
// objects being queued for finalisation.
extern "C" bool sgen_client_class_is_finalization_aware(VexaClass* klass);

// The root report's view of the ephemerons: func(value, data) for every
// value whose key is alive, in every ephemeron array alive in this collection.
extern "C" void sgen_client_foreach_ephemeron_root(void (*func)(void* value, void* data), void* data);
// Announces the pseudo roots (finaliser queues, ephemerons, toggle
// references) once per process, at the first collection.
void sgen_client_register_pseudo_roots(void);

// The scan starts 128 bytes below the stack pointer (the red zone), or at the
// stack's low limit when that is nearer; null when the stack pointer lies
// outside the stack.
void sgen_client_set_stack_start(SgenThreadInfo* info, char* sp);

// Visits every record of the registry's list not being removed.
template <typename Visit>
void sgen_client_foreach_thread(Visit&& visit) {
  vexa_lls_foreach_safe(vexa_thread_info_list_head(), vexa_hazard_pointer_get(), [&](VexaLinkedListSetNode* node) {
    visit((SgenThreadInfo*)node);
    return true;
  });
}
