// What the launcher calls of the Objective-C bridge that the bridge does not
// provide yet: the string form of an exception. The rest is declared with
// the bridge: its output in runtime/bridge/bridge-log.h, the
// Cocoa thread in runtime/bridge/bridge-classes.h, the exception-catching
// message sends in runtime/bridge/catch-sends.h, assembly registration in
// runtime/bridge/managed-callbacks.h, the memory-warning observer in
// runtime/bridge/gc-support.h and its initialisation in
// runtime/launcher/bridge-init.h. Until the bridge defines these (and, as
// they need exception marshalling, the message sends), programs link the
// launcher's stand-in (library runtime_launcher_bridge_stand_in).
#pragma once

#include <stdint.h>

#include "metadata/objects/object.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "utils/collector-services.h"

extern "C" {

// The string form of the exception a GC handle holds: a heap string the
// caller frees with free().
char* tavrine_exception_handle_text(VexaGCHandle exception_gchandle);
}
