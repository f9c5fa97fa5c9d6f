// UIApplicationMain over the installed application main (application-main.h).
#include "platform/foundation/application-main.h"

#include <atomic>
#include <string_view>

#include "platform/foundation-log.h"

namespace {

// Null means no function is installed. Atomic, so installing and launching may happen on different
// threads.
std::atomic<VexaApplicationMain> application_main{nullptr};

}  // namespace

extern "C" int UIApplicationMain(int argc, char** argv, id principal_class_name, id delegate_class_name) {
  // Loaded once, so the pointer tested is the one called even if another thread replaces it
  // meanwhile. Acquire pairs with the release store in vexa_set_application_main.
  if (VexaApplicationMain installed = application_main.load(std::memory_order_acquire))
    return installed(argc, argv, principal_class_name, delegate_class_name);
  constexpr std::string_view message = "UIApplicationMain: this executable has no UIKit application loop";
  vexa_foundation_log(message.data(), message.size());
  return 1;
}

extern "C" void vexa_set_application_main(VexaApplicationMain main_function) {
  application_main.store(main_function, std::memory_order_release);
}
