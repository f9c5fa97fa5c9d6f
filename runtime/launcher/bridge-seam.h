// What the launcher calls of the Objective-C bridge beyond its messages and
// assertion printer (runtime/bridge/bridge-log.h): its initialisation, the registration of assemblies with
// the bridge's managed half, its exception hooks, its Objective-C objects and
// the exception-catching message sends the platform-invoke override hands
// out. The bridge defines these; until it is linked, programs link the
// launcher's stand-in (library runtime_launcher_bridge_stand_in).
#pragma once

#include <stdint.h>

#include "metadata/objects/object.h"
#include "runtime/bridge/bridge-log.h"
#include "runtime/bridge/exception-marshalling-seam.h"
#include "utils/collector-services.h"

extern "C" {

// Starts the short-lived Cocoa thread, which runs `func` (when not null)
// inside an autorelease pool.
void* tavrine_initialize_cocoa_threads(void (*func)(void));

// Bridge initialisation: logger handlers, the managed initialiser, the
// platform binding assembly, toggle references.
void tavrine_initialize(void);

// Registers an assembly's reflection object (and the entry assembly's) with
// the bridge's managed half; a caught managed exception's GC handle is
// stored in `*exception_gchandle` (left null when none).
void tavrine_register_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle);
void tavrine_register_entry_assembly(VexaObject* assembly, VexaGCHandle* exception_gchandle);

// The string form of the exception a GC handle holds: a heap string the
// caller frees with free().
char* tavrine_exception_handle_text(VexaGCHandle exception_gchandle);

// Creates the memory-warning observer and autoreleases it into the calling
// thread's innermost pool.
void tavrine_create_gc_support(void);

// Start-up and shut-down steps that do nothing in this executable.
void tavrine_release_static_dictionaries(void);
void tavrine_bridge_shutdown(void);

// The message sends that turn an Objective-C exception into a managed one.
void tavrine_dyn_objc_msgSend(void);
void tavrine_dyn_objc_msgSendSuper(void);
void tavrine_dyn_objc_msgSend_stret(void);
void tavrine_dyn_objc_msgSendSuper_stret(void);
}
