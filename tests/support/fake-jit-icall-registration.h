// Recording stand-in for the engine's registration of the marshalling
// layer's internal calls (metadata/marshal/jit-icall-registration.h): every
// call is kept, in order.
#pragma once

#include <string>
#include <vector>

#include "metadata/marshal/jit-icall-registration.h"

namespace fake_jit_icall_registration {

struct Registration {
  int id;
  const void* func;
  std::string name;
  int no_wrapper;
};

std::vector<Registration> registrations();

}  // namespace fake_jit_icall_registration
