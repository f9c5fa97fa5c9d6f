// Tiering: methods start with code transformed without optimisations and
// move to an optimised copy once they have run often. Every word that holds
// a method's first InterpMethod (data items of other methods' code) is
// registered as a patch site and rewritten to the copy when it is made.
#pragma once

#include "eglib/glib.h"
#include "mini/interp/interp-records.h"

extern "C" {

// Entries counted before a method tiers up: the 1001st switches.
enum { INTERP_TIER_UP_THRESHOLD = 1000 };

// Starts tiering (start-up calls it when the tiering bit is on).
void vexa_interp_tiering_init(void);
bool vexa_interp_tiering_enabled(void);
// The data items at `indexes` (a list of item indexes) hold InterpMethods
// the transform put there: each becomes a patch site.
void vexa_interp_register_imethod_data_items(void** data_items, GSList* indexes);
// One word holding an InterpMethod, possibly tagged with its lowest bit.
void vexa_interp_register_imethod_patch_site(void** site);
// The optimised copy of `imethod`, made, transformed and published on the
// first call.
InterpMethod* tier_up_method(InterpMethod* imethod, ThreadContext* context);
// Switches a frame at its method's entry to the optimised copy; returns the
// position to continue at.
const uint16_t* vexa_interp_tier_up_frame_enter(InterpFrame* frame, ThreadContext* context);
// Switches a frame at the patchpoint `key` (a loop head) to the optimised
// copy; returns the position to continue at, the same loop head in the
// copy, or null when the frame cannot move and goes on where it is (the
// execution loop then asks no more for that frame).
const uint16_t* vexa_interp_tier_up_frame_patchpoint(InterpFrame* frame, ThreadContext* context, int key);
}
