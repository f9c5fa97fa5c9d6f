// The x86-64 IMT thunk: machine code searching the interface methods that
// share one IMT slot. The caller's interface method arrives in R10; the thunk
// compares it with the keys of the object model's search plan and leaves by a
// jump to the implementation (through its vtable slot, or straight to code),
// or to the fail target when no key matches. It uses only R11 and the flags.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "metadata/objects/imt.h"

extern "C" {

// Sizing pass: adds each item's byte budget to its chunk_size, marks the items
// a comparison branches to (their flags are still valid there) and returns
// the total. The budgets are upper bounds of what emission writes.
int vexa_amd64_imt_thunk_size(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_target);

// Emits the sized plan at code (its final address; size bytes reserved),
// records each item's code_target, points every branch at its item and
// returns the length. An item that would outgrow its budget stops the process.
size_t vexa_amd64_emit_imt_thunk(uint8_t* code, size_t size, VexaVTable* vtable, VexaImtCheckItem** items, int count,
                                 void* fail_target);
}
