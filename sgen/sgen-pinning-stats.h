// Pinning statistics: which objects each collection pinned, through which
// kind of root address (stack, static, other), the bytes that held in place,
// and which classes of nursery objects entered the global remembered set.
// They feed the "print-pinning" report, the heap dump and the binary
// protocol's per-generation pinned counts. Updated only by the collecting
// thread while the world is stopped.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "sgen/sgen-public.h"

struct GCObject;

extern "C" {
void sgen_pin_stats_enable(void);
bool sgen_pin_stats_enabled(void);
// Records that a pinning address of the kind (PIN_TYPE_*) was found.
void sgen_pin_stats_register_address(char* addr, int pin_type);
// Records a pinned object of the generation (0 nursery, 1 old).
void sgen_pin_stats_register_object(GCObject* obj, int generation);
void sgen_pin_stats_register_global_remset(GCObject* obj);
// Writes the protocol record and, when the statistics are on, the report.
void sgen_pin_stats_report(void);
void sgen_pin_stats_reset(void);
uint64_t sgen_pin_stats_get_pinned_byte_count(int pin_type);
SgenPointerQueue* sgen_pin_stats_get_object_list(void);
}
