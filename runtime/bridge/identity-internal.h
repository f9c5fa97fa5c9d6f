// What the identity files share: the layout of TavrineAssociatedObject.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "platform/objc/objc-runtime.h"
#include "utils/collector-services.h"

namespace bridge {

struct AssociatedLayout {
  Class cls;
  ptrdiff_t native_object_offset, gc_handle_offset, flags_offset;

  template <typename T>
  static T& field(id object, ptrdiff_t offset) {
    return *reinterpret_cast<T*>(reinterpret_cast<char*>(object) + offset);
  }
  id& native_object(id object) const { return field<id>(object, native_object_offset); }
  VexaGCHandle& gc_handle(id object) const { return field<VexaGCHandle>(object, gc_handle_offset); }
  uint32_t& flags(id object) const { return field<uint32_t>(object, flags_offset); }
};

// Function pointers of any type as implementations and back.
template <typename F>
IMP as_imp(F* function) {
  return reinterpret_cast<IMP>(reinterpret_cast<void (*)(void)>(function));
}
template <typename F>
F* from_imp(IMP imp) {
  return reinterpret_cast<F*>(reinterpret_cast<void (*)(void)>(imp));
}

// Creates the class (or adopts one of that name) and the category getters
// on first use.
const AssociatedLayout& associated_layout();

// The key the associated object is stored under.
inline const char kAssociatedKey[] = "x";

}  // namespace bridge
