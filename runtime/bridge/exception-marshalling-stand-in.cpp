// The stand-in for exception marshalling (exception-marshalling-seam.h): a
// managed exception that reaches native code stops the process with its
// string form, which the managed half gives through its callback when it
// has one.
#include <stdint.h>
#include <stdlib.h>

#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "runtime/bridge/init-record.h"
#include "runtime/bridge/managed-callbacks.h"

extern "C" void tavrine_process_managed_exception_gchandle(VexaGCHandle exception_gchandle) {
  if (!exception_gchandle) return;
  uint32_t handle = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(exception_gchandle));
  char* text = nullptr;
  if (auto string_form = reinterpret_cast<char* (*)(uint32_t, void**)>(
          bridge::delegates.slots[kTavrineGetExceptionMessage])) {
    void* ignored = nullptr;
    text = string_form(handle, &ignored);
    tavrine_gchandle_free(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ignored)));
  }
  tavrine_gchandle_free(handle);
  tavrine_assertion_message("Aborting due to trying to marshal managed exception:\n%s\n", text ? text : "");
}
