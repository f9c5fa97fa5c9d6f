// Virtual dispatch for the interpreter: resolving the override of a
// declared method for an object's class, directly or through the class's
// interpreter method table.
#pragma once

#include "metadata/objects/runtime-vtable.h"
#include "mini/interp/interp-records.h"
#include "utils/error.h"

extern "C" {

// The InterpMethod that implements `declared` for objects of the vtable's
// class: the declared one itself when it needs no dispatch; null with the
// error set when the class has no implementation.
InterpMethod* get_virtual_method(InterpMethod* declared, VexaVTable* vtable, VexaError* error);

// The same through the cache of the vtable's class: `offset` is the call's
// slot, a vtable slot when >= 0, an interface-method slot in front of the
// vtable when < 0.
InterpMethod* get_virtual_method_fast(InterpMethod* declared, VexaVTable* vtable, int offset, VexaError* error);
}
