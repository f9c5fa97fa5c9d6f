// The recording stand-in's GC handle of a handle's object (see
// fake-collector-services.h). Programs in which the object model's handle
// operations (metadata/objects/handle-gchandles.cpp) are linked leave this
// file out.
#include "fake-collector-services.h"

extern "C" VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool pinned) {
  return vexa_gchandle_new_internal(handle != nullptr ? *handle : nullptr, pinned);
}
