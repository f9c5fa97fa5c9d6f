// The installed back-end table. Programs install the x86-64 back end's table
// at start-up (tests a fake); it never changes while code is emitted.
#include "mini/engine/codegen-backend.h"

namespace {

VexaCodegenBackendOps installed;
VexaCodegenBackendOps previous;

}  // namespace

extern "C" void vexa_codegen_install_backend(const VexaCodegenBackendOps* ops) {
  if (ops) {
    previous = installed;
    installed = *ops;
  } else {
    installed = previous;
  }
}

extern "C" const VexaCodegenBackendOps* vexa_codegen_backend(void) { return &installed; }
