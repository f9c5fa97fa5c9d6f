// Toggle references: the embedder registers one callback and adds objects;
// at every stop of the world the collector makes, the callback decides for
// each entry whether the object is dropped, held strongly or held weakly.
#pragma once

#include <stdbool.h>
#include <stdint.h>

#include "metadata/objects/sgen-client.h"

typedef struct VexaObject VexaObject;

enum VexaToggleRefStatus {
  VEXA_TOGGLE_REF_DROP = 0,
  VEXA_TOGGLE_REF_STRONG = 1,
  VEXA_TOGGLE_REF_WEAK = 2,
};
typedef VexaToggleRefStatus (*VexaToggleRefCallback)(VexaObject* obj);

extern "C" {
// Replaces the callback; without one, adds do nothing.
void vexa_gc_toggleref_register_callback(VexaToggleRefCallback callback);
void vexa_gc_toggleref_add(VexaObject* object, bool strong_ref);

// The collector's side (marking and clearing are client operations of
// metadata/objects/sgen-client.h): the decisions at a stop of the world (GC lock
// held, other threads not yet stopped), and the strong entries for root
// reports.
void sgen_process_togglerefs(void);
void sgen_foreach_toggleref_root(void (*func)(void* obj, void* data), void* data);
// The test callback ("toggleref-test" in the collector's parameters): the
// object's "__test" field is the answer. Defined with the type system.
VexaToggleRefStatus test_toggleref_callback(VexaObject* obj);
void sgen_register_test_toggleref_callback(void);
// Entries in use (for tests and diagnostics).
int32_t vexa_sgen_toggleref_count(void);
}
