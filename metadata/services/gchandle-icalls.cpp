// The internal calls of the core library's GCHandle: handles of the four
// kinds the managed enumeration names (0 weak, 1 weak tracking
// resurrection, 2 normal, 3 pinned), their targets and their release. Any
// other kind is refused with ArgumentOutOfRangeException rather than
// making a handle of an arbitrary kind.
#include "metadata/objects/exceptions.h"
#include "metadata/objects/icall-raw.h"

namespace {
enum GCHandleType : int32_t { kWeak = 0, kWeakTrackResurrection = 1, kNormal = 2, kPinned = 3 };
}  // namespace

extern "C" {

VexaGCHandle ves_icall_System_GCHandle_InternalAlloc(VexaObjectHandle obj, int32_t type, VexaError* error) {
  switch (type) {
    case kWeak: return vexa_gchandle_new_weakref_from_handle(obj);
    case kWeakTrackResurrection: return vexa_gchandle_new_weakref_from_handle_track_resurrection(obj);
    case kNormal: return vexa_gchandle_from_handle(obj, false);
    case kPinned: return vexa_gchandle_from_handle(obj, true);
    default:
      vexa_error_set_argument_out_of_range(error, "type", "%s", "Specified argument was out of the range of valid values.");
      return nullptr;
  }
}

void ves_icall_System_GCHandle_InternalFree(VexaGCHandle handle, VexaError*) {
  if (handle) vexa_gchandle_free_internal(handle);
}

VexaObjectHandle ves_icall_System_GCHandle_InternalGet(VexaGCHandle handle, VexaError*) {
  return handle ? vexa_gchandle_get_target_handle(handle) : vexa_new_null();
}

void ves_icall_System_GCHandle_InternalSet(VexaGCHandle handle, VexaObjectHandle obj, VexaError*) {
  if (handle) vexa_gchandle_set_target_handle(handle, obj);
}

}  // extern "C"
