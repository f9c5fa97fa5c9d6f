// Stand-in for the collector's GC handles used by the error record: a handle
// is the object pointer itself (nothing is collected before the collector
// exists).
#include "utils/error-externals.h"

extern "C" {
VexaGCHandle vexa_gchandle_new_internal(VexaObject* obj, bool) { return (VexaGCHandle)obj; }
VexaObject* vexa_gchandle_get_target_internal(VexaGCHandle gchandle) { return (VexaObject*)gchandle; }
void vexa_gchandle_free_internal(VexaGCHandle) {}
VexaGCHandle vexa_gchandle_from_handle(VexaObject** handle, bool) { return handle ? (VexaGCHandle)*handle : nullptr; }
}
