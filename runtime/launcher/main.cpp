// The process entry of the application: the module initialiser installs the
// set-up callback before main; main runs the launcher inside an autorelease
// pool and returns the entry point's result. The runtime is not shut down.
#include "platform/autorelease-pool.h"
#include "runtime/launcher/launcher-settings.h"
#include "runtime/launcher/startup-sequence.h"

__attribute__((constructor)) static void install_launcher_callbacks() { tavrine_initialize_callbacks(); }

int main(int argc, char** argv) {
  VexaAutoreleasePool* pool = vexa_autorelease_pool_push();
  int result = tavrine_main(argc, argv, 0);
  vexa_autorelease_pool_drain(pool);
  return result;
}
