// Bridge initialisation (bridge-init.cpp): tavrine_initialize, the steps of
// it that have names of their own, and the well-known classes of the
// platform binding assembly it resolves (class-helpers.h). The launcher's
// in-process tests, whose bundles hold no binding assembly, link
// bridge-init-stand-in.cpp instead.
#pragma once

#include "metadata/loader/assembly.h"
#include "platform/objc/objc-runtime.h"
#include "runtime/bridge/class-helpers.h"
#include "runtime/bridge/init-record.h"
#include "utils/collector-services.h"

extern "C" {

// Bridge initialisation: logger handlers, finaliser callbacks, the
// uncaught-exception handler, the managed initialiser, the platform binding
// assembly's registration, the profiler, the framework-peer lock and toggle
// references. A failure stops the process.
void tavrine_initialize(void);

// Opens the platform binding assembly, resolves the well-known classes and
// calls Runtime.Initialize with the record; an exception it throws is
// stored as a new GC handle in `*exception_gchandle`.
void tavrine_bridge_call_runtime_initialize(TavrineInitializationOptions* record, VexaGCHandle* exception_gchandle);
// Registers the platform binding assembly, then forgets it.
void tavrine_bridge_register_product_assembly(VexaGCHandle* exception_gchandle);
// With dynamic registration on, registers the assembly with the managed
// half and answers whether no exception was stored; with it off, says so
// (log level above 0) and answers true.
bool tavrine_register_vexaassembly(VexaAssembly* assembly, VexaGCHandle* exception_gchandle);
}
