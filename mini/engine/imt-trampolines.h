// IMT thunks as the execution engine makes them: memory, emission by the
// x86-64 builder, statistics and the stub descriptor that makes a thunk
// visible to stack walks. Installed as the runtime callback the object model
// calls when an IMT slot holds more than one method.
#pragma once

#include "metadata/objects/imt.h"

extern "C" {

// The thunk for a slot's search plan. With a fail target (a slot whose
// methods cannot all be known in advance) it lives in the vtable's
// generic-virtual thunk memory; otherwise in the memory manager of the
// vtable's class.
void* vexa_arch_build_imt_trampoline(VexaVTable* vtable, VexaImtCheckItem** items, int count, void* fail_target);
}
