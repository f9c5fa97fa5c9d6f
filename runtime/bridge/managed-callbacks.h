// Native wrappers of the managed callbacks the bridge calls (init-record.h):
// each converts managed objects into GC handles for the call, calls its slot,
// turns a returned handle back into an object and hands a caught managed
// exception to its caller as a GC handle in `exception_gchandle` (0 when
// none). None of them throws. A wrapper whose slot may be left empty by the
// managed initialiser reports an empty slot as product exception 8028.
#pragma once

#include <stdint.h>

#include "runtime/bridge/init-record.h"
#include "utils/collector-services.h"

typedef struct VexaObject VexaObject;

extern "C" {

// A normal GC handle of `object` (0 for null), its target and its release;
// freeing handle 0 does nothing.
uint32_t tavrine_gchandle_new(VexaObject* object, bool pinned);
void tavrine_gchandle_free(uint32_t handle);
VexaObject* tavrine_gchandle_get_target(uint32_t handle);

void tavrine_gc_collect(VexaGCHandle* exception_gchandle);
void tavrine_register_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle);
void tavrine_register_entry_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle);
void tavrine_unregister_nsobject(void* native_object, VexaGCHandle gchandle, VexaGCHandle* exception_gchandle);

// A GC handle of product exception `code` with `message` (and the inner
// exception, 0 for none); when creating it threw, the handle of that
// exception instead.
VexaGCHandle tavrine_create_product_exception(int32_t code, const char* message);
VexaGCHandle tavrine_create_product_exception_with_inner_exception(int32_t code, VexaGCHandle inner,
                                                                   const char* message);
}

namespace bridge {
// The failure of an empty slot: when slot `index` is null, stores product
// exception 8028 with the "linked away" message naming `name` in
// `*exception_gchandle` (frees it when that is null) and answers true.
bool slot_linked_away(TavrineDelegateSlot index, const char* name, VexaGCHandle* exception_gchandle);
}  // namespace bridge
