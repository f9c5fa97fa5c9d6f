// The platform-invoke override (see pinvoke-override.h). It keeps no state:
// it reads the launcher's settings, which are fixed before the runtime starts.
#include "runtime/launcher/pinvoke-override.h"

#include <dlfcn.h>
#include <string.h>

#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/catch-sends.h"
#include "runtime/launcher/launcher-settings.h"

namespace {

// This is the longest library name, in bytes and without its terminator, that the comparison with
// the listed names looks at.
constexpr size_t kMaxLibraryName = 255;

// RTLD_DEFAULT searches the images already loaded into the process, so `library` plays no part in
// the lookup and serves the log line alone.
void* resolve_in_process(const char* library, const char* entry) {
  void* symbol = dlsym(RTLD_DEFAULT, entry);
  if (!symbol && tavrine_log_level > 0)
    tavrine_printf("Brellicor.MacCatalyst: Unable to resolve P/Invoke '%s' in the library '%s'", entry, library);
  return symbol;
}

// In mode 4, or for an entry other than these four, the null answer leaves the binding to the
// runtime's own search.
void* objc_send_variant(const char* entry) {
  if (tavrine_marshal_objectivec_exception_mode == 4) return nullptr;
  if (!strcmp(entry, "objc_msgSend")) return reinterpret_cast<void*>(&tavrine_dyn_objc_msgSend);
  if (!strcmp(entry, "objc_msgSendSuper")) return reinterpret_cast<void*>(&tavrine_dyn_objc_msgSendSuper);
  if (!strcmp(entry, "objc_msgSend_stret")) return reinterpret_cast<void*>(&tavrine_dyn_objc_msgSend_stret);
  if (!strcmp(entry, "objc_msgSendSuper_stret"))
    return reinterpret_cast<void*>(&tavrine_dyn_objc_msgSendSuper_stret);
  return nullptr;
}

// Whether the library names one of the runtime libraries: its name (at most
// 255 bytes, without a ".dylib" suffix) equals a listed name in full.
bool is_runtime_library(const char* library) {
  // Reading stops after 256 bytes, and a longer name is cut to its first 255.
  size_t length = strnlen(library, kMaxLibraryName + 1);
  if (length > kMaxLibraryName) length = kMaxLibraryName;
  // A bare ".dylib" keeps its six bytes, so the length never drops to 0. "libSystem.Native.dylib"
  // goes from 22 to 16.
  if (length >= 7 && !strncmp(library + length - 6, ".dylib", 6)) length -= 6;
  // The terminator test rejects mere prefixes: "libSystem" matches nine bytes of
  // "libSystem.Native", but the next byte is '.', not the end.
  for (const char** listed = tavrine_runtime_libraries; *listed; listed++)
    if (!strncmp(*listed, library, length) && (*listed)[length] == '\0') return true;
  return false;
}

}  // namespace

extern "C" void* tavrine_pinvoke_override(const char* library, const char* entry) {
  if (!library || !entry) return nullptr;
  if (!strcmp(library, "__Internal")) return resolve_in_process(library, entry);
  // This test and the one above come before the null check on the list, so both work before set-up
  // has filled it.
  if (!strcmp(library, "/usr/lib/libobjc.dylib")) return objc_send_variant(entry);
  if (!tavrine_runtime_libraries || !is_runtime_library(library)) return nullptr;
  switch (tavrine_libvexa_native_link_mode) {
    case 0: return resolve_in_process(library, entry);
    case 1: return nullptr;
    default:
      if (tavrine_log_level > 0)
        tavrine_printf("Brellicor.MacCatalyst: Unhandled libvexa link mode: %i when looking up %s in %s",
                       tavrine_libvexa_native_link_mode, entry, library);
      return nullptr;
  }
}
