// The delegate internal call of the core library that needs no reflection
// objects: an empty delegate of another delegate's class, filled by the
// engine's delegate-init callback (which points its invoke code at the
// class's delegate trampoline), for the library to give an invocation list.
#include "metadata/loader/domain.h"
#include "metadata/objects/icall-raw.h"
#include "metadata/objects/object.h"
#include "metadata/types/class-queries.h"
#include "metadata/types/runtime-callbacks.h"
#include "utils/assert-text.h"

extern "C" VexaObjectHandle ves_icall_System_Delegate_AllocDelegateLike_internal(VexaObjectHandle delegate,
                                                                                 VexaError* error) {
  VexaClass* klass = vexa_object_get_class(*delegate);
  vexa_assert_text(vexa_class_is_subclass_of_internal(klass, vexa_defaults.multicastdelegate_class, 0),
                   "vexa_class_has_parent (klass, vexa_defaults.multicastdelegate_class)");
  VexaObject* like = vexa_object_new_checked(klass, error);
  if (!like) return vexa_handle_new(nullptr, nullptr);
  VexaObjectHandle result = vexa_handle_new(like, nullptr);
  vexa_get_runtime_callbacks()->init_delegate(*result, nullptr, nullptr, nullptr, error);
  return result;
}
