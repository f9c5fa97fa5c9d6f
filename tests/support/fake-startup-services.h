// Recording stand-in for the start-up calls into the layers above metadata
// (metadata/services/startup-services.h): each call appends its name to a log, in
// order; the calling thread's managed object is what a test sets; the
// first entry assembly and the apartment state are recorded; the thread callbacks and the domain the main thread attaches to are
// kept. The start-up calls the thread services define are link-time
// wrappers (`startup_services_wraps`): those of wait handles, events,
// monitors and the thread tables record and forward to the real ones; the
// main thread's attach and current object are this fake's alone.
#pragma once

#include <string>
#include <vector>

#include "metadata/services/startup-services.h"

namespace fake_startup_services {
// Names of the start-up calls made so far, in order.
std::vector<std::string> calls();
VexaThreadStartCB thread_start_cb();
VexaThreadAttachCB thread_attach_cb();
VexaDomain* attached_domain();
// What vexa_thread_current answers (null until set).
void set_thread_object(VexaObject* obj);
VexaAssembly* recorded_entry_assembly();
// The apartment state last set (-1 until one is).
int apartment_state();
}  // namespace fake_startup_services
