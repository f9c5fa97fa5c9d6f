// Templates of collect-test-support.h.
#pragma once

#include "sgen/sgen-scan-object.h"

namespace collect_test {

// Finds the slots through the descriptor of obj's vtable, so obj needs a valid header word first.
template <typename Visit>
void foreach_slot(GCObject* obj, Visit&& visit) {
  GCVTable vt = sgen_object_vtable(obj);
  sgen::walk_descriptor<false>((char*)obj, sgen_client_vtable_get_descriptor(vt), visit);
}

}  // namespace collect_test
