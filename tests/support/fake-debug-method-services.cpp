// Stand-in for the debug-information code's method accessors: methods are
// records made by the test, answered by address.
#include "fake-debug-method-services.h"

#include <memory>
#include <vector>

#include "eglib/glib.h"

namespace {

// The address of such a record is what callers hold as a VexaMethod*, so only the accessors below
// may read through it.
struct FakeMethod {
  VexaImage* image;
  uint32_t token;
  bool dynamic;
  VexaMemoryManager* owner;
};

// Each record has a heap block of its own, so growth of the vector moves the owning pointers but
// not the records, and addresses already handed out stay valid. No lock guards the vector.
std::vector<std::unique_ptr<FakeMethod>>& methods() {
  static std::vector<std::unique_ptr<FakeMethod>> all;
  return all;
}

// Undoes the cast made in new_method; a null pointer must not reach it, since the accessors
// dereference the result unchecked.
FakeMethod* of(VexaMethod* m) { return reinterpret_cast<FakeMethod*>(m); }

}  // namespace

namespace fake_debug_methods {

VexaMethod* new_method(VexaImage* image, uint32_t token, bool dynamic, VexaMemoryManager* owner) {
  methods().push_back(std::make_unique<FakeMethod>(FakeMethod{image, token, dynamic, owner}));
  return reinterpret_cast<VexaMethod*>(methods().back().get());
}

}  // namespace fake_debug_methods

extern "C" {
VexaImage* vexa_debug_method_image(VexaMethod* method) { return of(method)->image; }
uint32_t vexa_debug_method_token(VexaMethod* method) { return of(method)->token; }
int vexa_debug_method_is_dynamic(VexaMethod* method) { return of(method)->dynamic; }
VexaMemoryManager* vexa_debug_method_mem_manager(VexaMethod* method) { return of(method)->owner; }
}
