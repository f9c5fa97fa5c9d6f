// Thread-static fields: one layout for the whole process, storage per thread.
//
// The layout grows bucket by bucket (8 buckets of 1 KiB … 16 MiB) and is
// never freed. A field's encoded offset is (byte offset << 6) | bucket. Each
// attached thread has a block that is bucket 0 and whose first 8 words point
// to its buckets (word 0 to the block itself), so bucket 0's space starts at
// byte 64. Per bucket a bit set marks the 8-byte words that hold references,
// for the collector's marker. Layout changes and per-thread allocation hold
// `threads_mutex`, so a new thread and a new field never miss each other.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/diagnostics/runtime-services.h"
#include "metadata/threads/internal-thread.h"

enum { VEXA_STATIC_DATA_BUCKETS = 8 };

typedef void (*VexaTlsSlotMarkFunc)(void** slot, void* user_data);

extern "C" {
extern const uint32_t vexa_static_data_size[VEXA_STATIC_DATA_BUCKETS];

// Allocates the buckets of a thread's block up to the bucket of `encoded`
// (the block itself first, when `*slots` is null); `key` names the roots.
void vexa_alloc_static_data(void*** slots, uint32_t encoded, void* key);
void vexa_free_static_data(void** slots);

// A thread gets storage for every field laid out so far when it attaches
// and loses it when it detaches.
void vexa_thread_statics_attach(VexaInternalThread* thread);
void vexa_thread_statics_detach(VexaInternalThread* thread);

// The collector's marker of a thread's block: calls `mark` on every
// non-null reference slot.
void mark_tls_slots(void* block, VexaTlsSlotMarkFunc mark, void* user_data);

}

// A layout of its own (the process has one, used by the entry points above):
// placing a field, attaching and detaching threads, marking a block.
struct VexaThreadStaticLayout;
extern "C" {
VexaThreadStaticLayout* vexa_thread_static_layout_new(void);
void vexa_thread_static_layout_free(VexaThreadStaticLayout* layout);
uint32_t vexa_thread_static_layout_place(VexaThreadStaticLayout* layout, int32_t size, uint32_t align,
                                         uintptr_t* bitmap, int numbits);
void vexa_thread_static_layout_attach(VexaThreadStaticLayout* layout, VexaInternalThread* thread);
void vexa_thread_static_layout_detach(VexaThreadStaticLayout* layout, VexaInternalThread* thread);
void vexa_thread_static_layout_mark(VexaThreadStaticLayout* layout, void* block, VexaTlsSlotMarkFunc mark,
                                    void* user_data);
}
