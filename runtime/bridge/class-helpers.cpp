// The well-known classes and the class tests (class-helpers.h).
#include "runtime/bridge/class-helpers.h"

#include "metadata/loader/domain.h"
#include "metadata/types/class-queries.h"
#include "runtime/bridge/bridge-log.h"

namespace {

TavrineWellKnownClasses well_known;

// The class `klass` of the binding assembly, or the end of the process when
// the managed linker removed it.
VexaClass* required(VexaClass* klass, const char* full_name) {
  if (!klass)
    tavrine_assertion_message(
        "Internal consistency error, please file a bug (the project's issue tracker). Additional data: can't get "
        "the %s class because it's been linked away.\n",
        full_name);
  return klass;
}

// Whether `klass` is `base` or derives from it (interfaces count when
// `base` is one).
bool is_or_derives(VexaClass* klass, VexaClass* base) {
  return klass && vexa_class_is_assignable_from(base, klass) != 0;
}

}  // namespace

extern "C" {

const TavrineWellKnownClasses* tavrine_well_known_classes(void) { return &well_known; }

void tavrine_set_well_known_classes(const TavrineWellKnownClasses* classes) { well_known = *classes; }

VexaClass* tavrine_get_nsobject_class(void) { return required(well_known.nsobject, "Foundation.NSObject"); }

VexaType* tavrine_get_nsvalue_type(void) {
  return vexa_class_get_type(required(well_known.nsvalue, "Foundation.NSValue"));
}

VexaType* tavrine_get_nsnumber_type(void) {
  return vexa_class_get_type(required(well_known.nsnumber, "Foundation.NSNumber"));
}

bool tavrine_is_class_nsobject(VexaClass* klass) {
  return is_or_derives(klass, required(well_known.nsobject, "Foundation.NSObject"));
}

bool tavrine_is_class_inativeobject(VexaClass* klass) {
  return is_or_derives(klass, required(well_known.inativeobject, "ObjCRuntime.INativeObject"));
}

bool tavrine_is_class_nativehandle(VexaClass* klass) {
  return klass == required(well_known.nativehandle, "ObjCRuntime.NativeHandle");
}

bool tavrine_is_class_nsnumber(VexaClass* klass) {
  return well_known.nsnumber && is_or_derives(klass, well_known.nsnumber);
}

bool tavrine_is_class_nsvalue(VexaClass* klass) {
  return well_known.nsvalue && is_or_derives(klass, well_known.nsvalue);
}

bool tavrine_is_class_nsstring(VexaClass* klass) {
  return is_or_derives(klass, required(well_known.nsstring, "Foundation.NSString"));
}

bool tavrine_is_class_array(VexaClass* klass) { return is_or_derives(klass, vexa_get_array_class()); }

bool tavrine_is_class_intptr(VexaClass* klass) { return klass && klass == vexa_get_intptr_class(); }

bool tavrine_is_class_string(VexaClass* klass) { return klass && klass == vexa_get_string_class(); }

bool tavrine_is_class_nullable(VexaClass* klass, VexaClass** element_class) {
  if (!klass || !vexa_class_is_nullable(klass)) return false;
  if (element_class) *element_class = vexa_class_get_nullable_param(klass);
  return true;
}
}
