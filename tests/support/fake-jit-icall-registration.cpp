// Keeps what the marshalling layer registers, under a lock (any thread may
// run start-up in a test).
#include "fake-jit-icall-registration.h"

#include <mutex>

namespace fake_jit_icall_registration {
namespace {

std::mutex lock;
std::vector<Registration>& recorded() {
  static auto* list = new std::vector<Registration>();
  return *list;
}

}  // namespace

std::vector<Registration> registrations() {
  std::lock_guard<std::mutex> guard(lock);
  return recorded();
}

}  // namespace fake_jit_icall_registration

extern "C" void vexa_marshal_register_jit_icall(int id, const void* func, const char* name, int no_wrapper) {
  using namespace fake_jit_icall_registration;
  std::lock_guard<std::mutex> guard(lock);
  recorded().push_back({id, func, name, no_wrapper});
}

// The engine's registry, for programs without the engine: the tests fill the
// records of the internal calls whose wrappers they build.
VexaJitICallInfo vexa_jit_icall_info[VEXA_JIT_ICALL_count];
